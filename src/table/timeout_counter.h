#pragma once
// The turn timer of a seat (`TimeoutCounter`): a ring around the avatar that empties while the seat
// is to bid or play, the two circles around an ordinary avatar that take the turn's colour, and the
// avatar that grows while the seat is to move. On the local player's seat the warning sound plays in
// the last 2.016 s of the turn. The timer decides nothing: when it runs out only the drawing ends;
// what follows a missed turn comes from the server.
//
// The countdown is a task of this component, stepped once per frame: each step sets the fill to
// 1 - elapsed / (time - 0.03 s), clamped to 0..1; a turn of 0.03 s or less shows an empty ring and
// ends at the next frame. Every tween of a timer carries the id "timeout" + `id`.
//
// `TimeoutAudioSource` holds the warning sound; only a countdown plays it, and only the controller
// stops it (when a bid or a card arrives). Main thread.

#include <string>

#include "platform/render/types.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/sound/audio_source.h"
#include "platform/tween/ease.h"
#include "shell/singleton.h"
#include "table/durations.h"

namespace tess::table {

class TimeoutAudioSource : public Singleton<TimeoutAudioSource> {
 public:
  // The source of the warning clip; the source on this node when not set.
  scene::Handle<scene::AudioSource> _audioSource;
  // The clip the source plays when it has none of its own, looked up when it first plays.
  std::string clipName = "Turn Warning";

  static void Play();
  static void Stop();
  // Whether the warning is sounding now.
  static bool playing();

 protected:
  void onCreated() override;

 private:
  scene::AudioSource* source() const;
};

class TimeoutCounter : public scene::Component {
 public:
  static constexpr float kEndMargin = durations::kCountdownEndMargin;      // the countdown's usable time is `time` minus this
  static constexpr float kWarningSeconds = durations::kCountdownWarning;
  static constexpr float kColourSeconds = durations::kCountdownColour;
  static constexpr float kStopColourSeconds = durations::kCountdownStopColour;
  static constexpr float kGrownScale = 1.2f;

  // ---- from the seat's template ----
  scene::Handle<scene::Image> timeoutSimpleImage;
  scene::Handle<scene::Image> timeoutVIPImage;
  scene::NodeHandle vipTimeoutBackgroundGameobject;
  scene::Handle<scene::Image> outerCircleImage, innerCircleImage;
  scene::NodeHandle vipAvatarRect, avatarRect, botAvatarRect;
  render::Color endColor = render::Color::rgb(0xF2CD4B);
  render::Color outerColor = render::Color::white();
  render::Color innerColor = render::Color::white();
  bool _isPlayer = false;
  int id = 0;
  float timer = 0.3f;
  tween::Ease ease = tween::Ease::OutBack;

  // ---- state ----
  bool Stop = false;
  bool isAvatarMenuOpen = false;
  bool isVIP = false;
  bool isTimerActive = false;

  // Starts a countdown of `time` seconds, restarting from a full ring if one runs.
  void Timeout(float time, bool isBot, bool isVIP);
  // Ends the countdown (its end steps run at its next frame) and returns the seat to rest.
  void StopTimer();
  void ScaleUpAvatar();
  // Back to scale 1, unless the countdown runs or the avatar menu is open.
  void ScaleDownAvatar();

  // "timeout" + id.
  std::string tweenId() const { return "timeout" + std::to_string(id); }
  // The ring the current countdown draws.
  scene::Image* currentRing() const { return (isVIP ? timeoutVIPImage : timeoutSimpleImage).get(); }

 protected:
  void onCreated() override;
  void onDisable() override;

 private:
  Task countdown(float time);
  void endSteps();
  void setFills(float fill);
  void setVipBackground(bool shown);
  void circlesTo(render::Color outer, render::Color inner, float seconds);
  void grow(const scene::NodeHandle& avatar);

  TaskHandle countdown_;
};

}  // namespace tess::table
