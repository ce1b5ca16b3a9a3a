/*
 * Runs the show and hide animations of views, slides and fades tabs, and fits popups to the
 * screen. Show and Hide build a task and hand it to start, which cancels the earlier animation
 * before it runs the new one. Tweens tagged with animationId can then be killed by that id. A
 * tab's task waits for its slide and switches touches around the wait. The popup layout works
 * apart from this and recomputes its rectangle at each update.
 */
#include "shell/views.h"

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/thread_check.h"
#include "platform/scene/node.h"
#include "platform/scene/while_alive.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"

namespace tess::shell {

// ---- BaseView ---------------------------------------------------------------------------------

const std::string& BaseView::animationId() const {
  // Built on first use and kept, so an empty string means not built yet. Index 12 with generation
  // 3 gives view#12.3.
  if (animationId_.empty()) {
    const auto id = objectId();
    animationId_ = fmt::format("view#{}.{}", id.index, id.generation);
  }
  return animationId_;
}

void BaseView::cancelAnimation() {
  // Both calls are needed: a tab's task awaits only its slide, so the fade running beside it is
  // reached through the shared id.
  animation_.stop();
  tween::kill(animationId());
}

void BaseView::start(Task animation) {
  TESS_ASSERT_MAIN_THREAD(fmt::format("view '{}'", node().name()));
  // Comes before the active check, so a refused start still ends the previous animation.
  cancelAnimation();
  if (!node().activeInHierarchy()) {
    Log::error("view '{}': cannot animate while its parent is inactive", node().name());
    return;
  }
  animation_ = startTask(std::move(animation));
}

void BaseView::Show(Action beforeShow, Action afterShow) {
  if (node().destroying()) return;
  // Raises only the node's own flag; with an inactive parent, start still refuses the animation.
  if (!node().activeSelf()) node().setActive(true);
  start(show(std::move(beforeShow), std::move(afterShow)));
}

void BaseView::Hide(Action beforeHide, Action afterHide) {
  if (node().destroying()) return;
  start(hide(std::move(beforeHide), std::move(afterHide)));
}

void BaseView::onDestroy() { cancelAnimation(); }

scene::Node* BaseView::requireNode(std::string_view path) const {
  scene::Node* n = node().find(path);
  if (!n) Log::error("view '{}': the template has no node '{}'", node().name(), path);
  return n;
}

void BaseView::missingComponent(std::string_view path) const {
  Log::error("view '{}': the node '{}' lacks the component the view needs", node().name(), path);
}

// ---- Tab --------------------------------------------------------------------------------------

scene::Node& Tab::page() const {
  if (auto* n = rectNode.get()) return *n;
  return node();
}

scene::CanvasGroup* Tab::CanvasGroup() const {
  if (auto* g = canvasGroupRef.get()) return g;
  return node().getComponent<scene::CanvasGroup>();
}

namespace {

tween::Tween fadeGroup(scene::CanvasGroup* group, float to, float duration) {
  if (!group) return {};
  // The tween's steps run later, when the group may be gone, so they hold a handle and not the raw
  // pointer.
  scene::Handle<scene::CanvasGroup> h(group);
  return tween::to<float>(
      group->lifetimeToken(), [h] { return h ? h->alpha() : 0.f; },
      scene::whileAlive(h, &scene::CanvasGroup::setAlpha),
      to, duration);
}

tween::Tween moveX(scene::Node& page, float to, float duration) {
  scene::NodeHandle h(&page);
  return tween::to<float>(
      page.lifetimeToken(), [h] { return h ? h->transform().anchoredPosition().x : 0.f; },
      [h](float x) {
        if (auto* n = h.get()) n->transform().setAnchoredPosition({x, n->transform().anchoredPosition().y});
      },
      to, duration);
}

}  // namespace

// The end position is measured from where the page stands now. A page 400 wide at x 0 with sign 1
// goes to 400 on show and from there back to 0 on hide; with sign -1 it goes to -400.
tween::Tween Tab::slide(float direction, float alpha) {
  scene::Node& p = page();
  const float x = p.transform().anchoredPosition().x;
  const float width = p.transform().size().x;
  fadeGroup(CanvasGroup(), alpha, kDuration).setId(animationId());
  return moveX(p, x + width * direction * static_cast<float>(sign), kDuration)
      .setEase(tween::Ease::OutExpo)
      .setId(animationId());
}

// Both run on the tab itself; the page and the group may be other objects, so they are looked up
// again after the wait.
Task Tab::show(Action, Action) {
  tween::Tween move = slide(1.f, 1.f);
  co_await move;
  if (auto* g = CanvasGroup()) g->setBlocksRaycasts(true);
}

Task Tab::hide(Action, Action) {
  // Set before the wait, so the page takes no touches while it slides away.
  if (auto* g = CanvasGroup()) g->setBlocksRaycasts(false);
  tween::Tween move = slide(-1.f, 0.f);
  co_await move;
}

// ---- BasePopupLayout --------------------------------------------------------------------------

scene::Vec2 BasePopupLayout::fittedSize(scene::Vec2 desired, scene::Vec2 margins, scene::Vec2 screen) {
  // Margins are added, so negative ones lower the limit: a screen 800 wide with margin -40 allows
  // 720, and a desired width of 900 becomes 720.
  const float maxW = screen.x + 2.f * margins.x;
  const float maxH = screen.y + 2.f * margins.y;
  return {desired.x < maxW ? desired.x : maxW, desired.y < maxH ? desired.y : maxH};
}

bool BasePopupLayout::placement(scene::Vec2& size, scene::Vec2& position) const {
  scene::World* w = world();
  if (!w) return false;
  scene::Vec2 screen = w->screenSize();
  // The root canvas turns screen pixels into its own units.
  scene::Canvas* root = nullptr;
  // Climbs to the top without stopping at the first hit, so the outermost enabled canvas wins over
  // nested ones.
  for (scene::Node* n = &node(); n; n = n->parent())
    if (auto* c = n->getComponent<scene::Canvas>(); c && c->enabled()) root = c;
  if (root) {
    const float scale = root->scaleFactor();
    // With a scale of zero the division is skipped and the size stays in pixels. At scale 0.5 a
    // screen of 960 pixels is 1920 units wide.
    if (scale > 0.f) screen = {screen.x / scale, screen.y / scale};
  }
  size = fittedSize({desiredWidth, desiredHeight}, {xMargins, yMargins}, screen);
  position = {0.f, yMargins};
  return true;
}

void BasePopupLayout::apply() {
  scene::Vec2 size, position;
  if (!placement(size, position)) return;
  auto& t = node().transform();
  t.setSizeDelta(size);
  t.setAnchoredPosition(position);
}

bool BasePopupLayout::needsUpdate() const {
  scene::Vec2 size, position;
  if (!placement(size, position)) return false;
  const auto& t = node().transform();
  return t.sizeDelta() != size || t.anchoredPosition() != position;
}

void BasePopupLayout::onUpdate(float) { apply(); }

}  // namespace tess::shell
