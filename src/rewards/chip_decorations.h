#pragma once
// Two small decorations of the wallet's chips: RedChipBounce, a bounce and shine of the top bar's
// red chip once a minute while it is shown; and GoldChipAnimation, the gold chips that burst from
// the VIP pack just bought in the store and fly to the gold counter.
//
// Main thread; each owns its tasks and tweens.

#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "platform/core/task.h"
#include "platform/render/types.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/math.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::rewards {

// On the red chip's node; its shine is the child "Shine" (an image, transparent at rest).
class RedChipBounce : public scene::Component {
 public:
  static constexpr float kEvery = 60.f;
  static constexpr float kStartSize = 0.4898611f, kEndSize = 0.65f;
  // A bounce: the chip grows and shines, turns once round, then shrinks back and its shine clears.
  static constexpr float kGrowSeconds = 0.25f, kTurnSeconds = 0.5f;
  render::Color endColor{1.f, 1.f, 0.f, 0.3f};

  // The bounce itself (also what the wait of a minute leads to).
  Task Bounce();
  // The chip's scale at rest and at the top of a bounce: the sizes relative to its laid-out scale.
  float restScale() const { return restScale_; }

 protected:
  void onCreated() override;
  void onEnable() override;

 private:
  Task loop();
  scene::Handle<scene::Image> shineImageRaw;
  scene::NodeHandle redChipRect;
  float restScale_ = 1.f;
  TaskHandle loop_;
};

class GoldChipAnimation : public scene::Component {
 public:
  // The amount rises this long, and fades out from this long after it starts.
  static constexpr float kTextRiseSeconds = 1.f, kTextFadeSeconds = 0.8f, kTextFadeDelay = 0.5f;

  static GoldChipAnimation* instance();
  static void ShowChips(int count);

  // Where the chips burst from (world position: the VIP pack's button last pressed in the store)
  // and where they fly to (the gold counter); nothing keeps the layout's own points.
  std::function<std::optional<scene::Vec3>()> startPoint, collectPoint;
  std::mt19937* random = nullptr;

  // Only while its parent (the store) is shown.
  void Show(int count);
  bool playing() const { return playing_; }
  std::string amount() const { return amountText ? amountText->text() : std::string(); }

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  void SetFirstState();
  Task sequence();
  scene::Handle<scene::Text> amountText;
  scene::NodeHandle chipsParentRect, collectPointRect;
  std::vector<scene::NodeHandle> chipRects, destinationRects;
  bool playing_ = false;
  TaskHandle sequence_;
};

void registerChipDecorations(scene::ComponentRegistry& registry);

}  // namespace tess::rewards
