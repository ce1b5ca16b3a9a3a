#pragma once
// Keyframe animation of node properties. A clip is a set of curves, each driving one property of
// a node found by its path from the player's node ("" the player's node itself) over the clip's
// length in seconds.
//
// play() runs the current clip from where it stands at `speed` (negative plays backwards). A
// looping clip wraps around; one that does not stops at its end (or, backwards, at its start),
// holds that pose and raises onFinished. Setting the normalized time (0..1 of the length) poses
// the nodes at once, playing or not.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/tween/ease.h"

namespace tess::scene {

enum class AnimatedProperty {
  PositionX,  // anchored position
  PositionY,
  ScaleX,
  ScaleY,
  Rotation,  // degrees about z
  Alpha,     // the node's canvas group, else its graphic
  ColorR,    // the node's graphic
  ColorG,
  ColorB,
  ColorA,
};

// "position.x", "position.y", "scale.x", "scale.y", "rotation", "alpha", "color.r", "color.g",
// "color.b", "color.a", in the order of AnimatedProperty.
const std::vector<std::string_view>& animatedPropertyNames();

struct AnimationCurve {
  std::string path;
  AnimatedProperty property = AnimatedProperty::PositionX;
  tween::Curve curve;
};

struct AnimationClip {
  std::string name;
  float length = 1.f;  // seconds
  bool loop = false;
  std::vector<AnimationCurve> curves;
};

class AnimationPlayer : public Component {
 public:
  // Replaces a clip of the same name.
  void addClip(AnimationClip clip);
  const AnimationClip* findClip(std::string_view name) const;
  const std::vector<AnimationClip>& clips() const { return clips_; }

  // The clip play() runs (the first added until one is chosen).
  const AnimationClip* currentClip() const;
  // Makes `name` current, from its start (its end when the speed is negative), and plays it.
  // False (logged) when there is no such clip.
  bool play(std::string_view name);
  // Plays the current clip from where it stands.
  void play();
  void stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }

  float speed() const { return speed_; }
  void setSpeed(float speed) { speed_ = speed; }
  // 0..1 of the current clip's length.
  float normalizedTime() const;
  void setNormalizedTime(float t);

  bool playOnEnable = false;

  // The clip that stopped at its end or start.
  Event<const std::string&> onFinished;

  void onUpdate(float dt) override;
  bool needsUpdate() const override { return playing_; }

 protected:
  void onEnable() override;

 private:
  void sample();
  void resolveTargets();

  std::vector<AnimationClip> clips_;
  std::size_t current_ = 0;
  float time_ = 0;  // seconds into the current clip
  float speed_ = 1.f;
  bool playing_ = false;
  std::vector<NodeHandle> targets_;  // per curve of the current clip
  bool targetsResolved_ = false;
};

}  // namespace tess::scene
