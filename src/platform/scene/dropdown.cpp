/*
 * Builds the open list from scratch on each show() and tears it down in hide(), so the nodes exist
 * only while it is expanded. The list's handle doubles as the expanded flag, and itemClicks_ holds
 * the click subscriptions of the blocker and the items. An item click goes through choose() to
 * setValue(), which updates the caption and raises the event; a blocker click, disabling or
 * destruction goes straight to hide().
 */
#include "platform/scene/dropdown.h"

#include <algorithm>

#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"
#include "platform/scene/while_alive.h"

namespace tess::scene {

// A value past the new end falls back to 0 without raising onValueChanged: value 4 with three new
// options becomes 0.
void Dropdown::setOptions(std::vector<std::string> options) {
  options_ = std::move(options);
  if (value_ >= static_cast<int>(options_.size())) value_ = 0;
  refreshCaption();
}

// With no options the range collapses to 0..0. Choosing the current option again returns early, so
// listeners hear real changes only.
void Dropdown::setValue(int value, bool notify) {
  int last = std::max(0, static_cast<int>(options_.size()) - 1);
  value = std::clamp(value, 0, last);
  if (value == value_) return;
  value_ = value;
  refreshCaption();
  if (notify) onValueChanged.raise(value_);
}

void Dropdown::refreshCaption() {
  if (Text* t = caption.get())
    t->setText(value_ < static_cast<int>(options_.size()) ? options_[static_cast<std::size_t>(value_)] : std::string());
}

void Dropdown::onEnable() {
  Selectable::onEnable();
  refreshCaption();
}

void Dropdown::onDisable() { hide(); }
void Dropdown::onDestroy() { hide(); }

void Dropdown::onPointerClick(PointerEvent&) {
  if (!isActiveAndEnabled() || !isInteractable()) return;
  if (isExpanded())
    hide();
  else
    show();
}

void Dropdown::show() {
  if (isExpanded() || !isActiveAndEnabled() || options_.empty()) return;
  Handle<Dropdown> self(this);

  // The blocker covers the outermost canvas, so a press anywhere outside the list closes it.
  Node* top = nullptr;
  // The walk goes on to the root without stopping at a match, so the last canvas found is the
  // outermost. With no canvas above, the list opens without a blocker.
  for (Node* n = &node(); n; n = n->parent())
    if (n->getComponent<Canvas>()) top = n;
  if (top) {
    Node* b = top->createChild("Dropdown Blocker");
    b->transform().stretchToParent();
    b->addComponent<Canvas>()->setSortingOrder(kListSortingOrder - 1);
    b->addComponent<HitArea>();
    itemClicks_ += b->addComponent<Button>()->onClick.subscribe(whileAlive(self, &Dropdown::hide));
    blocker_ = b;
  }

  float h = itemHeight > 0 ? itemHeight : node().transform().size().y;
  Node* list = node().createChild("Dropdown List");
  // Anchored to the bottom edge with its pivot at its own top, the list hangs below the drop-down
  // at the same width.
  list->transform().setAnchors({0, 0}, {1, 0});
  list->transform().setPivot({0.5f, 1});
  list->transform().setAnchoredPosition({0, 0});
  list->transform().setSizeDelta({0, h * static_cast<float>(options_.size())});
  list->addComponent<Canvas>()->setSortingOrder(kListSortingOrder);
  auto* bg = list->addComponent<Image>();
  bg->setSprite(listSprite);
  if (listSprite && listSprite->borders.any()) bg->mode = Image::Mode::Sliced;
  bg->setColor(listColor);
  list_ = list;

  Text* captionText = caption.get();
  for (std::size_t i = 0; i < options_.size(); ++i) {
    Node* item = list->createChild("Item " + std::to_string(i));
    item->transform().setAnchors({0, 1}, {1, 1});
    item->transform().setPivot({0.5f, 1});
    // Items stack downwards from the list's top: with h = 30, item 2 sits at -60.
    item->transform().setAnchoredPosition({0, -h * static_cast<float>(i)});
    item->transform().setSizeDelta({0, h});
    auto* img = item->addComponent<Image>();
    render::Color c = static_cast<int>(i) == value_ ? selectedItemColor : itemColor;
    img->setColor(c);
    auto* button = item->addComponent<Button>();
    button->colors.normal = c;
    int index = static_cast<int>(i);
    // Captures a handle rather than `this`, so a click after the drop-down is gone does nothing.
    itemClicks_ += button->onClick.subscribe([self, index] {
      if (Dropdown* d = self.get()) d->choose(index);
    });
    Node* label = item->createChild("Label");
    label->transform().stretchToParent();
    label->transform().setSizeDelta({-h * 0.5f, 0});
    auto* text = label->addComponent<Text>();
    text->setRaycastTarget(false);
    text->setText(options_[i]);
    text->setColor(itemTextColor);
    text->setAlignment(Alignment::MiddleLeft);
    if (captionText) {
      text->setFont(captionText->font());
      text->setFontSize(captionText->fontSize());
    }
  }
}

// Does nothing harmful when already closed. Resetting the handles makes isExpanded() false at
// once, without waiting for the nodes to go.
void Dropdown::hide() {
  itemClicks_.clear();
  if (Node* l = list_.get()) l->destroy();
  if (Node* b = blocker_.get()) b->destroy();
  list_.reset();
  blocker_.reset();
}

// Closes first, so listeners of onValueChanged see a collapsed drop-down.
void Dropdown::choose(int index) {
  hide();
  setValue(index);
}

}  // namespace tess::scene
