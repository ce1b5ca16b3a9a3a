#pragma once
// Sound effects and music. SoundManager plays short effects by clip name on one source (they
// overlap) and one looping sound on another; MusicManager plays the lobby music. Both live for the
// whole run, obey the stored switches "soundMuted" and "musicMuted", and play on the mixer set with
// setAudioMixer(). Without a mixer they stay silent.
//
// Clips: each name of the clip table is read from <sounds dir>/<name>.wav or .ogg when such a file
// exists, else a short synthesised sound of that name stands in.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/clip.h"
#include "platform/audio/mixer.h"
#include "platform/scene/component.h"
#include "platform/tween/tween.h"
#include "shell/durations.h"

namespace tess::shell {

// The mixer both managers play on and the folder of recorded sounds (assets/sounds by default).
void setAudioMixer(audio::Mixer* mixer);
audio::Mixer* audioMixer();
void setSoundsDirectory(std::filesystem::path dir);
const std::filesystem::path& soundsDirectory();

// The file of that clip name in the sounds folder, else the synthesised stand-in; nullptr (logged)
// when neither exists.
audio::ClipPtr loadNamedClip(std::string_view name);

struct NamedAudioClip {
  std::string name;  // compared exactly
  audio::ClipPtr clip;
  float volume = 1.f;
};

class SoundManager : public scene::Component {
 public:
  static SoundManager* instance();

  // The effect table; entries without a clip are loaded by name when the manager is created.
  std::vector<NamedAudioClip> clips;
  bool sfxEnabled = true;
  bool loopEnabled = true;
  bool loopSourceLoops = true;

  void PlaySingle(std::string_view clipName);
  void PlayLoop(std::string_view clipName);
  void PitchLoopSound(float time);
  void ToggleSfx(bool mute);

  bool muted() const { return muted_; }
  audio::SourceId sfxSource() const { return sfx_; }
  audio::SourceId sourceLoop() const { return loop_; }

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  const NamedAudioClip* find(std::string_view name) const;

  audio::SourceId sfx_ = 0;
  audio::SourceId loop_ = 0;
  bool muted_ = false;
  bool registered_ = false;
  tween::Tween loopVolume_;
  tween::Tween loopPitch_;
};

class MusicManager : public scene::Component {
 public:
  static constexpr const char* kVolumeTweenId = "volumeUp";
  static constexpr float kMusicVolume = 0.75f;
  static constexpr float kFadeInSeconds = durations::kMusicFadeIn;

  static MusicManager* instance();

  std::string musicClipName = "Lobby Music";
  audio::ClipPtr musicClip;
  bool loop = true;

  void PlayMusic();
  void ToggleMusic(bool mute);

  bool muted() const { return muted_; }
  audio::SourceId musicSource() const { return source_; }

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  audio::SourceId source_ = 0;
  bool muted_ = false;
  bool registered_ = false;
};

}  // namespace tess::shell
