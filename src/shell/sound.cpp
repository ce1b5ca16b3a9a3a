/*
 * Two managers create their own sources on a mixer that is set from outside and may be null, so
 * each use asks audioMixer() again. setAudioMixer() must run before a manager is created, because
 * sources are made only then. Creation registers the manager, loads absent clips, makes the
 * sources and applies the stored mute, in that order; destruction gives the sources back. Mute is
 * kept apart from volume and pitch, so fades run on while silent.
 */
#include "shell/sound.h"

#include <system_error>

#include "link/settings.h"
#include "platform/audio/synth.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"

namespace tess::shell {
namespace {

audio::Mixer* g_mixer = nullptr;
std::filesystem::path g_soundsDir = std::filesystem::path(TESSARINE_SOURCE_DIR) / "assets" / "sounds";
scene::Handle<SoundManager> g_sound;
scene::Handle<MusicManager> g_music;

// A tween of one mixer value of one source, bound to `owner`.
tween::Tween tweenSource(const scene::Component& owner, audio::SourceId id, bool pitch, float to, float seconds) {
  // The mixer is looked up on each tween step instead of being captured: once it is unset, reads
  // give 0 and writes do nothing.
  auto get = [id, pitch] {
    audio::Mixer* m = audioMixer();
    return m ? (pitch ? m->pitch(id) : m->volume(id)) : 0.f;
  };
  auto set = [id, pitch](float v) {
    if (audio::Mixer* m = audioMixer()) pitch ? m->setPitch(id, v) : m->setVolume(id, v);
  };
  return tween::to<float>(owner.lifetimeToken(), get, set, to, seconds);
}

}  // namespace

void setAudioMixer(audio::Mixer* mixer) { g_mixer = mixer; }
audio::Mixer* audioMixer() { return g_mixer; }
void setSoundsDirectory(std::filesystem::path dir) { g_soundsDir = std::move(dir); }
const std::filesystem::path& soundsDirectory() { return g_soundsDir; }

audio::ClipPtr loadNamedClip(std::string_view name) {
  // A .wav is preferred to an .ogg of the same name. A file that exists but fails to load falls
  // through to the next extension, then to the synthesised clip.
  for (const char* ext : {".wav", ".ogg"}) {
    std::filesystem::path file = g_soundsDir / (std::string(name) + ext);
    // With an error code the check does not throw; a path that can't be examined counts as absent.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    if (audio::ClipPtr clip = audio::loadClipFile(file.string())) {
      // The file's stem is the clip name already; keep the table's exact spelling.
      return clip;
    }
  }
  if (audio::ClipPtr clip = audio::synthesiseClip(name)) return clip;
  Log::error("sound '{}': no file in {} and no synthesised stand-in", name, g_soundsDir.string());
  return nullptr;
}

// ---- SoundManager -----------------------------------------------------------------------------

SoundManager* SoundManager::instance() { return g_sound.get(); }

void SoundManager::onCreated() {
  // The first manager wins, unlike in Singleton<T>. The newcomer destroys its whole node, and its
  // registered_ stays false, so its onDestroy leaves sources and registration alone.
  if (g_sound) {
    node().destroy();
    return;
  }
  g_sound = this;
  registered_ = true;
  node().setSurvivesSceneLoad(true);
  // Clips set beforehand are kept. An entry whose load fails stays empty, and find() then treats
  // it as unknown.
  for (auto& entry : clips)
    if (!entry.clip) entry.clip = loadNamedClip(entry.name);
  if (audio::Mixer* m = audioMixer()) {
    sfx_ = m->createSource();
    loop_ = m->createSource();
    m->setLoop(loop_, loopSourceLoops);
  }
  link::Settings* settings = link::Settings::instance();
  // Must follow the creation of the sources, since it mutes them. It also writes the value back to
  // the settings.
  ToggleSfx(settings ? settings->isSoundMuted : false);
}

void SoundManager::onDestroy() {
  if (!registered_) return;
  // The tweens end before their source is destroyed, so neither can write to a dead id.
  loopVolume_.kill();
  loopPitch_.kill();
  if (audio::Mixer* m = audioMixer()) {
    m->destroySource(sfx_);
    m->destroySource(loop_);
  }
  if (g_sound.get() == this) g_sound.reset();
}

const NamedAudioClip* SoundManager::find(std::string_view name) const {
  for (const auto& c : clips)
    if (c.name == name) return c.clip ? &c : nullptr;
  return nullptr;
}

void SoundManager::PlaySingle(std::string_view clipName) {
  // This switch is separate from mute. A muted effect is still handed to the mixer, on a muted
  // source.
  if (!sfxEnabled) return;
  const NamedAudioClip* entry = find(clipName);
  audio::Mixer* m = audioMixer();
  if (!entry || !m) return;
  m->playOneShot(sfx_, entry->clip, entry->volume);
}

void SoundManager::PlayLoop(std::string_view clipName) {
  if (!loopEnabled) return;
  const NamedAudioClip* entry = find(clipName);
  audio::Mixer* m = audioMixer();
  if (!entry || !m) return;
  // A wind-down still running would otherwise stop the new loop when it ends.
  loopPitch_.kill();
  loopVolume_.kill();
  // A wind-down leaves the pitch at 0 or part-way there, so it is reset before the loop plays
  // again.
  m->setPitch(loop_, 1.f);
  m->setVolume(loop_, 0.f);
  loopVolume_ = tweenSource(*this, loop_, false, 1.f, 1.f);
  m->setClip(loop_, entry->clip);
  m->play(loop_);
}

void SoundManager::PitchLoopSound(float time) {
  if (!audioMixer()) return;
  loopPitch_.kill();
  const audio::SourceId id = loop_;
  // The fall is linear: from pitch 1 with time 2, the pitch is 0.5 after one second. The source is
  // stopped at the end, as pitch 0 alone would leave it playing.
  loopPitch_ = tweenSource(*this, loop_, true, 0.f, time).setEase(tween::Ease::Linear).onComplete([id] {
    if (audio::Mixer* m = audioMixer()) m->stop(id);
  });
}

void SoundManager::ToggleSfx(bool mute) {
  muted_ = mute;
  if (audio::Mixer* m = audioMixer()) {
    m->setMute(sfx_, mute);
    m->setMute(loop_, mute);
  }
  if (link::Settings* s = link::Settings::instance()) s->SetSoundMute(mute);
}

// ---- MusicManager -----------------------------------------------------------------------------

MusicManager* MusicManager::instance() { return g_music.get(); }

void MusicManager::onCreated() {
  if (g_music) {
    node().destroy();
    return;
  }
  g_music = this;
  registered_ = true;
  node().setSurvivesSceneLoad(true);
  // A clip set beforehand wins; an empty name means nothing is loaded.
  if (!musicClip && !musicClipName.empty()) musicClip = loadNamedClip(musicClipName);
  if (audio::Mixer* m = audioMixer()) {
    source_ = m->createSource();
    m->setLoop(source_, loop);
  }
  link::Settings* settings = link::Settings::instance();
  ToggleMusic(settings ? settings->isMusicMuted : false);
}

void MusicManager::onDestroy() {
  if (!registered_) return;
  if (audio::Mixer* m = audioMixer()) m->destroySource(source_);
  if (g_music.get() == this) g_music.reset();
}

void MusicManager::PlayMusic() {
  audio::Mixer* m = audioMixer();
  // A repeated call returns here while the music plays, muted or not, so the running fade isn't
  // restarted from 0.
  if (!m || m->isPlaying(source_)) return;
  m->setVolume(source_, 0.f);
  // Ends any earlier fade under this id, so two tweens never pull at the volume together.
  tween::kill(kVolumeTweenId);
  tweenSource(*this, source_, false, kMusicVolume, kFadeInSeconds).setId(kVolumeTweenId);
  m->setClip(source_, musicClip);
  m->play(source_);
}

void MusicManager::ToggleMusic(bool mute) {
  muted_ = mute;
  if (audio::Mixer* m = audioMixer()) m->setMute(source_, mute);
  if (link::Settings* s = link::Settings::instance()) s->SetMusicMute(mute);
}

}  // namespace tess::shell
