/*
 * Keeps a node's sound settings and plays them through a mixer source made on demand. The setters
 * store each value in the component and pass it on only when a source exists; ensureSource() hands
 * over the stored values when it makes one, so settings made before there is a mixer are not lost.
 * A name given to setClipName() waits until play() looks it up in the clip library. The mixer
 * pointer and the library are shared by the whole process. Template properties go through the same
 * setters, by way of the handlers registered at the end.
 */
#include "platform/scene/sound/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"

namespace tess::scene {

namespace {
audio::Mixer* g_mixer = nullptr;
// Templates may name AudioSource as soon as a program uses this library.
[[maybe_unused]] const bool kRegistered = (registerSoundComponents(ComponentRegistry::global()), true);
// A function-local static is built on first call, so the library can be set or read even while
// other globals are still being initialised.
AudioSource::ClipLibrary& clipLibrary() {
  static AudioSource::ClipLibrary library;
  return library;
}
}  // namespace

void AudioSource::setMixer(audio::Mixer* mixer) { g_mixer = mixer; }
audio::Mixer* AudioSource::mixer() { return g_mixer; }
void AudioSource::setClipLibrary(ClipLibrary library) { clipLibrary() = std::move(library); }
audio::ClipPtr AudioSource::findNamedClip(std::string_view name) {
  auto& lib = clipLibrary();
  return lib ? lib(name) : nullptr;
}

audio::ClipPtr AudioSource::findClip(std::string_view name) const {
  if (auto clip = findNamedClip(name)) return clip;
  Log::error("audio source on '{}': no clip named '{}'", node().name(), name);
  return nullptr;
}

bool AudioSource::ensureSource() {
  audio::Mixer* m = mixer();
  if (!m) return false;
  // A source id means something only to the mixer that made it. After setMixer() switches to
  // another one, the old source is destroyed on the old mixer, which must therefore still exist,
  // and a new one gets the settings.
  if (source_ && sourceMixer_ == m) return true;
  if (source_ && sourceMixer_) sourceMixer_->destroySource(source_);
  sourceMixer_ = m;
  source_ = m->createSource();
  m->setClip(source_, clip_);
  m->setVolume(source_, volume_);
  m->setPitch(source_, pitch_);
  m->setLoop(source_, loop_);
  return true;
}

bool AudioSource::setClipByName(std::string_view name) {
  if (name.empty()) {
    setClip(nullptr);
    return true;
  }
  audio::ClipPtr clip = findClip(name);
  if (!clip) return false;
  setClip(std::move(clip));
  // setClip() has just stored the clip's own name. The name asked for replaces it, since a library
  // may file a clip under a different one.
  clipName_ = std::string(name);
  return true;
}

void AudioSource::setClip(audio::ClipPtr clip) {
  pendingName_ = false;
  clip_ = std::move(clip);
  clipName_ = clip_ ? clip_->name : std::string();
  if (source_) sourceMixer_->setClip(source_, clip_);
}

void AudioSource::setVolume(float volume) {
  // std::clamp would let NaN through, so non-finite input is caught first: 1.5 becomes 1, while
  // NaN and infinity become 0.
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
  if (source_) sourceMixer_->setVolume(source_, volume_);
}

void AudioSource::setPitch(float pitch) {
  pitch_ = std::isfinite(pitch) ? std::max(pitch, 0.f) : 1.f;
  if (source_) sourceMixer_->setPitch(source_, pitch_);
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  if (source_) sourceMixer_->setLoop(source_, loop_);
}

void AudioSource::setClipName(std::string name) {
  // The old clip goes at once, so a name that later proves unknown leaves silence and not the
  // previous sound.
  clip_.reset();
  clipName_ = std::move(name);
  pendingName_ = !clipName_.empty();
  if (source_) sourceMixer_->setClip(source_, nullptr);
}

bool AudioSource::resolvePending() {
  if (!pendingName_) return static_cast<bool>(clip_);
  // Outside a world the name stays pending, so a later play() can still find it.
  if (!world()) return false;
  pendingName_ = false;
  // Copied because setClip() overwrites clipName_, which would pull the characters from under a
  // view of it.
  std::string name = clipName_;
  return setClipByName(name);
}

void AudioSource::play() {
  // The clip is settled first, so a source made by ensureSource() starts out with it.
  if (!resolvePending() || !ensureSource()) return;
  sourceMixer_->play(source_);
}

void AudioSource::stop() {
  if (source_) sourceMixer_->stop(source_);
}

void AudioSource::playOneShot(const audio::ClipPtr& clip, float volumeScale) {
  if (!clip || !ensureSource()) return;
  sourceMixer_->playOneShot(source_, clip, volumeScale);
}

bool AudioSource::playOneShot(std::string_view clipName, float volumeScale) {
  audio::ClipPtr clip = findClip(clipName);
  if (!clip) return false;
  playOneShot(clip, volumeScale);
  return true;
}

bool AudioSource::isPlaying() const { return source_ && sourceMixer_->isPlaying(source_); }

void AudioSource::onEnable() {
  if (playOnEnable) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() {
  if (source_) sourceMixer_->destroySource(source_);
  source_ = 0;
  sourceMixer_ = nullptr;
}

void registerSoundComponents(ComponentRegistry& r) {
  r.add<AudioSource>("AudioSource")
      .prop("clip", [](AudioSource& a, PropertyInput& in) {
        std::string name;
        if (!in.string(name)) return false;
        // Checked while loading when a clip library is at hand, so a misspelt clip is a template
        // error rather than silence; the clip itself is found when the source first needs it.
        if (clipLibrary() && !name.empty() && !AudioSource::findNamedClip(name))
          return in.fail(fmt::format("unknown clip '{}'", name));
        a.setClipName(std::move(name));
        return true;
      })
      .prop("volume", [](AudioSource& a, PropertyInput& in) {
        float v;
        if (!in.number(v)) return false;
        // Stricter than setVolume(), which would quietly turn 1.5 into 1; in a template that is an
        // error.
        if (v < 0 || v > 1) return in.fail("must be between 0 and 1");
        a.setVolume(v);
        return true;
      })
      .prop("pitch", [](AudioSource& a, PropertyInput& in) {
        float v;
        if (!in.number(v)) return false;
        if (v < 0) return in.fail("must not be negative");
        a.setPitch(v);
        return true;
      })
      .prop("loop", [](AudioSource& a, PropertyInput& in) {
        bool v;
        if (!in.boolean(v)) return false;
        a.setLoop(v);
        return true;
      })
      .prop("playOnEnable", [](AudioSource& a, PropertyInput& in) { return in.boolean(a.playOnEnable); });
}

}  // namespace tess::scene
