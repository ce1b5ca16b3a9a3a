#pragma once
// An audio source on a node: one clip (by name, through the clip library, or set from code) played
// on the mixer with its volume, pitch and loop, plus any number of one-shots over it. With
// playOnEnable the clip starts each time the component becomes active; disabling stops it.
// Without a mixer the source stays silent.

#include <functional>
#include <string>
#include <string_view>

#include "platform/audio/clip.h"
#include "platform/audio/mixer.h"
#include "platform/scene/component.h"

namespace tess::scene {

class ComponentRegistry;

class AudioSource : public Component {
 public:
  using ClipLibrary = std::function<audio::ClipPtr(std::string_view name)>;
  // Where every audio source plays and how it finds clips by name; set at start-up (the mixer
  // must outlive the sources made while it is set).
  static void setMixer(audio::Mixer* mixer);
  static audio::Mixer* mixer();
  static void setClipLibrary(ClipLibrary library);
  static audio::ClipPtr findNamedClip(std::string_view name);

  // By name; false (logged) when no clip of that name can be found. "" clears the clip.
  bool setClipByName(std::string_view name);
  void setClip(audio::ClipPtr clip);
  // Names the clip without looking it up yet: it is found when the source first plays.
  void setClipName(std::string name);
  const audio::ClipPtr& clip() const { return clip_; }
  const std::string& clipName() const { return clipName_; }

  float volume() const { return volume_; }
  void setVolume(float volume);  // clamped to 0..1
  float pitch() const { return pitch_; }
  void setPitch(float pitch);  // negative counts as 0
  bool loop() const { return loop_; }
  void setLoop(bool loop);
  bool playOnEnable = false;

  void play();
  void stop();
  // Plays `clip` once at volume() * volumeScale; by name, false (logged) when it cannot be found.
  void playOneShot(const audio::ClipPtr& clip, float volumeScale = 1.f);
  bool playOneShot(std::string_view clipName, float volumeScale = 1.f);
  bool isPlaying() const;

  // The mixer's source id (0 while there is none).
  audio::SourceId sourceId() const { return source_; }

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  audio::ClipPtr findClip(std::string_view name) const;
  // Makes the mixer source on first need and gives it the settings.
  bool ensureSource();
  // Finds a clip named by setClipName(); true when there is a clip to play.
  bool resolvePending();

  audio::ClipPtr clip_;
  std::string clipName_;
  bool pendingName_ = false;
  float volume_ = 1.f;
  float pitch_ = 1.f;
  bool loop_ = false;
  audio::Mixer* sourceMixer_ = nullptr;
  audio::SourceId source_ = 0;
};

// Registers "AudioSource" (clip, volume, pitch, loop, playOnEnable) for templates. A program that
// uses AudioSource has it in ComponentRegistry::global() already.
void registerSoundComponents(ComponentRegistry& registry);

}  // namespace tess::scene
