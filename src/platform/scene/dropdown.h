#pragma once
// A drop-down list: shows the chosen option in its caption; a click opens the list of options over
// everything else (a canvas of its own drawn on top, and a screen-wide blocker under it that
// closes the list when the press lands outside). Choosing an option closes the list and raises
// onValueChanged with its index.

#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/render/sprites.h"
#include "platform/render/types.h"
#include "platform/scene/selectable.h"

namespace tess::scene {

class Text;

class Dropdown : public Selectable, public PointerClickHandler {
 public:
  // Sorting order of the open list's canvas (its blocker sits one below).
  static constexpr int kListSortingOrder = 30000;

  Handle<Text> caption;
  // The look of the list; items are as high as the drop-down unless itemHeight is set.
  float itemHeight = 0;
  render::SpriteHandle listSprite;
  render::Color listColor = render::Color::white();
  render::Color itemColor = render::Color::white();
  render::Color selectedItemColor{0.85f, 0.9f, 1.f, 1.f};
  render::Color itemTextColor = render::Color::black();

  const std::vector<std::string>& options() const { return options_; }
  // Replaces the options; the value is kept when it still names one, else becomes 0.
  void setOptions(std::vector<std::string> options);
  int value() const { return value_; }
  // Clamped to the options; raises onValueChanged when it changes (unless `notify` is false).
  void setValue(int value, bool notify = true);
  Event<int> onValueChanged;

  bool isExpanded() const { return static_cast<bool>(list_); }
  void show();
  void hide();
  // The open list's node (nullptr when closed); its children are the items in order.
  Node* listNode() const { return list_.get(); }

  void onPointerClick(PointerEvent& e) override;

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void refreshCaption();
  void choose(int index);

  std::vector<std::string> options_;
  int value_ = 0;
  NodeHandle list_;
  NodeHandle blocker_;
  SubscriptionBag itemClicks_;
};

}  // namespace tess::scene
