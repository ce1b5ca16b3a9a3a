#pragma once
// The reward chest of the level-up and badge popups (ChestController): it comes into view, shakes,
// and on opening bursts and throws out chips of up to three colours, each with its amount text;
// each colour's chips then fly one by one to that colour's counter. A pure view: the caller gives
// the amounts and counts them into the balances (the chips land when the caller's counts start).
//
// Main thread; the sequences are tasks of the chest.

#include <array>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "platform/core/task.h"
#include "platform/scene/animation_player.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"

namespace tess::scene {
class ComponentRegistry;
class ParticleEmitter;
}  // namespace tess::scene

namespace tess::rewards {

class ChestController : public scene::Component {
 public:
  enum Colour { Red = 0, Green = 1, Gold = 2 };
  static constexpr float kColourGap = 2.f;  // seconds between two colours' starts
  static constexpr float kBlowSeconds = 1.25f;  // the chest blows open before the first colour starts

  // Where a colour's chips fly to (world position); the chest's own points when unset or nothing.
  std::function<std::optional<scene::Vec3>(Colour)> collectPoint;
  std::mt19937* random = nullptr;

  void Reset();
  void Show(float delay);
  void Open(int redCount, int greenCount, int goldCount);

  // The colours whose sequence started, in order, with their start delays (for the views' checks).
  const std::vector<std::pair<Colour, float>>& started() const { return started_; }
  std::string amountText(Colour c) const;

 protected:
  void onCreated() override;

 private:
  void record();
  Task colourReward(Colour colour, float delay);

  scene::Handle<scene::AnimationPlayer> chestAnimation;
  scene::Handle<scene::ParticleEmitter> chestParticleSystem;
  std::array<std::vector<scene::NodeHandle>, 3> chips;
  std::array<std::vector<scene::Vec3>, 3> initial;
  std::vector<scene::NodeHandle> destinationRects;
  std::array<scene::Handle<scene::Text>, 3> scoreTexts;
  std::array<scene::NodeHandle, 3> collects;
  bool recorded_ = false;
  std::vector<std::pair<Colour, float>> started_;
};

void registerChest(scene::ComponentRegistry& registry);

}  // namespace tess::rewards
