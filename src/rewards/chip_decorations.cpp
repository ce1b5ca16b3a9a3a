/*
 * Runs two chip effects as component tasks. The red chip repeats a cycle of growing with a shine,
 * turning once and shrinking back for as long as its loop runs. The gold chips play once per
 * request: a static call reaches the current instance through a file-wide handle, the parts are
 * reset, and a sequence spreads the chips out and then sends them one after another to a collect
 * point. Either effect stops its earlier task before starting a new one.
 */
#include "rewards/chip_decorations.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/graphic.h"
#include "platform/scene/node.h"
#include "platform/tween/tween.h"
#include "rewards/chip_flight.h"
#include "shell/node_tweens.h"

namespace tess::rewards {
namespace {

using shell::moveLocal;
using shell::moveWorld;
using shell::fadeTo;

// The instance ShowChips goes to. Being a handle and not a raw pointer, it can be tested for an
// object that has gone.
scene::Handle<GoldChipAnimation> g_gold;

}  // namespace

// ---- the red chip's bounce -----------------------------------------------------------------------

void RedChipBounce::onCreated() {
  redChipRect = &node();
  // Its shine: a soft disc over the chip, transparent at rest (made when the chip has none).
  scene::Node* shine = node().find("Shine");
  if (!shine) {
    shine = node().createChild("Shine");
    // Anchored to the chip's full area and 16 units larger on each axis, so the disc follows the
    // chip's size and shows around its edge.
    shine->transform().setAnchors({0.f, 0.f}, {1.f, 1.f});
    shine->transform().setSizeDelta({16.f, 16.f});
    auto* image = shine->addComponent<scene::Image>();
    image->setSpriteByName("circle");
    image->setColor({1.f, 1.f, 0.f, 0.f});
    // The disc covers the chip, so as a raycast target it could take the touches meant for what
    // lies beneath.
    image->setRaycastTarget(false);
  }
  shineImageRaw = scene::Handle<scene::Image>(shine->getComponent<scene::Image>());
  // Only x is kept, and Bounce writes it to both axes, so the chip's scale is expected to be
  // uniform.
  restScale_ = node().transform().localScale().x;
}

void RedChipBounce::onEnable() {
  // Enabling again must not leave two loops running, as both would scale and turn the same chip.
  stopTask(loop_);
  loop_ = startTask(loop());
}

// The wait comes first, so a newly enabled chip rests for kEvery seconds before it moves. Awaiting
// Bounce means that pause is counted from the end of one bounce to the start of the next.
Task RedChipBounce::loop() {
  for (;;) {
    co_await WaitSeconds(kEvery);
    co_await Bounce();
  }
}

Task RedChipBounce::Bounce() {
  scene::Node* chip = redChipRect.get();
  if (!chip) co_return;
  // The sizes are the chip's scale as the first layout had it: here relative to the laid-out scale.
  const float up = restScale_ * kEndSize / kStartSize;
  // Growth is relative to the rest scale: at a rest scale of 0.5, an end size 1.2 times the start
  // size would give 0.6.
  shell::scaleTo(chip, {up, up, 1.f}, kGrowSeconds);
  if (scene::Image* s = shineImageRaw.get()) shell::colorTo(s, endColor, kGrowSeconds);
  co_await WaitSeconds(kGrowSeconds);
  if (scene::Node* c = redChipRect.get()) {
    const float z = c->transform().localEulerAngles().z;
    // A full turn ends 360 degrees below its start, so the angle is set back to 0 to keep it from
    // growing with every bounce. The handle covers a chip destroyed during the turn.
    shell::rotateZTo(c, z - 360.f, kTurnSeconds).onComplete([h = scene::NodeHandle(c)] {
      if (scene::Node* n = h.get()) n->transform().setLocalEulerAngles({0.f, 0.f, 0.f});
    });
  }
  co_await WaitSeconds(kTurnSeconds);
  if (scene::Node* c = redChipRect.get()) shell::scaleTo(c, {restScale_, restScale_, 1.f}, kGrowSeconds);
  if (scene::Image* s = shineImageRaw.get()) {
    // Fades to the same colour with zero alpha, so the shine keeps its hue while it disappears.
    render::Color clear = endColor;
    clear.a = 0.f;
    shell::colorTo(s, clear, kGrowSeconds);
  }
  // Tweens run on their own; without this wait Bounce would return while the chip is still
  // shrinking.
  co_await WaitSeconds(kGrowSeconds);
}

// ---- the VIP pack's gold chips -------------------------------------------------------------------

GoldChipAnimation* GoldChipAnimation::instance() { return g_gold.get(); }

// Does nothing when no instance exists, so callers needn't check for one.
void GoldChipAnimation::ShowChips(int count) {
  if (GoldChipAnimation* g = instance()) g->Show(count);
}

void GoldChipAnimation::onCreated() {
  // The newest instance takes over from an earlier one.
  g_gold = scene::Handle<GoldChipAnimation>(this);
  scene::Node& root = node();
  chipsParentRect = root.find("Chips");
  collectPointRect = root.find("Collect");
  if (scene::Node* t = root.find("Chips/Amount")) amountText = scene::Handle<scene::Text>(t->getComponent<scene::Text>());
  if (scene::Node* list = root.find("Chips/Gold"))
    for (scene::Node* c : list->children()) chipRects.emplace_back(c);
  if (scene::Node* list = root.find("Chips/Spots"))
    for (scene::Node* d : list->children()) destinationRects.emplace_back(d);
  // Spots and the collect node are not required here: without spots the chips stay where they are
  // during the spread, and the collect point has fallbacks.
  if (!chipsParentRect || !amountText || chipRects.empty()) Log::error("gold chips: the template \"{}\" lacks its parts", root.name());
}

void GoldChipAnimation::onDestroy() {
  // Clears the handle only if it still refers to this object, so destroying an old instance leaves
  // its successor registered.
  if (g_gold.get() == this) g_gold.reset();
}

// A request is dropped, not queued, while the node or its parent is inactive in the hierarchy. A
// request during a running show restarts it from the first state.
void GoldChipAnimation::Show(int count) {
  scene::Node* parent = node().parent();
  if (!parent || !parent->activeInHierarchy() || !node().activeInHierarchy()) return;
  SetFirstState();
  stopTask(sequence_);
  sequence_ = startTask(sequence());
  if (scene::Text* t = amountText.get()) t->setText(std::to_string(count));
}

void GoldChipAnimation::SetFirstState() {
  if (scene::Node* p = chipsParentRect.get()) {
    if (auto at = startPoint ? startPoint() : std::nullopt) p->transform().setWorldPosition(*at);
    auto pos = p->transform().anchoredPosition();
    p->transform().setAnchoredPosition({pos.x, pos.y + 50.f});
  }
  if (scene::Text* t = amountText.get()) {
    // The last show's fade may still be waiting out its delay; left alive, it would make the new
    // amount transparent.
    tween::killTarget(t->node().lifetimeToken());
    t->node().setActive(false);
    t->node().transform().setAnchoredPosition({0.f, -10.f});
    t->setColor(render::Color{140.f / 255.f, 21.f / 255.f, 23.f / 255.f, 1.f});
  }
  for (const scene::NodeHandle& h : chipRects)
    if (scene::Node* c = h.get()) {
      tween::killTarget(c->lifetimeToken());
      if (auto* g = c->getComponent<scene::Graphic>()) g->setColor(render::Color::white());
      c->transform().setAnchoredPosition({0.f, 0.f});
      c->setActive(false);
    }
}

Task GoldChipAnimation::sequence() {
  playing_ = true;
  // Used when no generator was supplied. It lives in the coroutine's frame, so the reference below
  // stays valid across the waits.
  std::mt19937 fallback{std::random_device{}()};
  std::mt19937& rng = random ? *random : fallback;
  if (scene::Text* t = amountText.get()) {
    t->node().setActive(true);
    shell::moveAnchoredY(&t->node(), 200.f, kTextRiseSeconds).setEase(tween::Ease::OutQuart);
    fadeTo(t, 0.f, kTextFadeSeconds).setDelay(kTextFadeDelay);
  }
  // The random value is a duration, not a distance: each chip reaches its spot in its own time.
  std::uniform_real_distribution<float> spread(ChipFlight::kSpreadMin, ChipFlight::kSpreadMax);
  for (std::size_t j = 0; j < chipRects.size(); ++j) {
    scene::Node* c = chipRects[j].get();
    if (!c) continue;
    c->setActive(true);
    // Surplus chips share the last spot: with 5 chips and 3 spots, the chips at indices 3 and 4
    // both go to spot 2.
    scene::Node* spot = destinationRects.empty() ? nullptr : destinationRects[std::min(j, destinationRects.size() - 1)].get();
    if (spot) moveLocal(c, spot->transform().localPosition(), spread(rng)).setEase(tween::Ease::OutExpo);
  }
  co_await WaitSeconds(ChipFlight::kSpreadWait);
  // Drawn once per show, so the chips leave at an even rhythm that differs from show to show.
  const float pause = std::uniform_real_distribution<float>(ChipFlight::kPauseMin, ChipFlight::kPauseMax)(rng);
  // Resolved once, before the first chip leaves, so all chips head for the same point: the
  // caller's, else the collect node's, else the world origin.
  std::optional<scene::Vec3> to = collectPoint ? collectPoint() : std::nullopt;
  if (!to) {
    const scene::Node* p = collectPointRect.get();
    to = p ? p->transform().worldPosition() : scene::Vec3{};
  }
  for (const scene::NodeHandle& h : chipRects) {
    scene::Node* c = h.get();
    if (!c) continue;
    // Ends a spread move that may still be running, since two moves would compete for the chip's
    // position.
    tween::killTarget(c->lifetimeToken());
    moveWorld(c, *to, ChipFlight::kFlySeconds).setEase(tween::Ease::OutCubic);
    if (auto* g = c->getComponent<scene::Graphic>()) fadeTo(g, 0.f, ChipFlight::kFadeSeconds).setDelay(ChipFlight::kFadeDelay);
    co_await WaitSeconds(pause);
  }
  // The last chip has already had its pause, so this covers its flight. With n chips, the
  // collecting part lasts n pauses plus kFlySeconds.
  co_await WaitSeconds(ChipFlight::kFlySeconds);
  playing_ = false;
}

void registerChipDecorations(scene::ComponentRegistry& registry) {
  registry.add<RedChipBounce>("RedChipBounce");
  registry.add<GoldChipAnimation>("GoldChipAnimation");
}

}  // namespace tess::rewards
