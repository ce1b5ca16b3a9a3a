/*
 * Keeps a list of sound sources and adds them into a buffer on request. Setters change a source's
 * state under the lock, and mix reads that state, advances each playing position and drops what
 * has ended, so a change is heard from the next mix on. The sum is not clamped here. Calls with an
 * unknown id change nothing, and queries then return a neutral value.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace tess::audio {

namespace {

// Adds a clip from `position` on, advancing by `step` frames per output frame. Returns false when
// the clip has ended (never when it loops).
bool render(const AudioClip& clip, double& position, double step, bool loop, float gain, bool audible, float* out,
            size_t frames) {
  const size_t length = clip.frames();
  // An empty clip counts as ended, which also keeps the fmod below from dividing by zero.
  if (length == 0) return false;
  const float* s = clip.samples.data();
  for (size_t i = 0; i < frames; ++i) {
    if (position >= static_cast<double>(length)) {
      if (!loop) return false;
      // fmod rather than one subtraction, because a fast step can pass a very short clip more than
      // once: with 2 frames, 1.5 plus a step of 3 is 4.5, which wraps to 0.5.
      position = std::fmod(position, static_cast<double>(length));
    }
    if (audible) {
      size_t a = static_cast<size_t>(position);
      // The last frame blends into the first when looping, so the seam is smooth; otherwise it
      // blends with itself.
      size_t b = a + 1 < length ? a + 1 : (loop ? 0 : a);
      float t = static_cast<float>(position - static_cast<double>(a));
      out[i * 2] += gain * (s[a * 2] + (s[b * 2] - s[a * 2]) * t);
      out[i * 2 + 1] += gain * (s[a * 2 + 1] + (s[b * 2 + 1] - s[a * 2 + 1]) * t);
    }
    // Outside the audible test, so a silent source keeps moving.
    position += step;
  }
  // Reports the end as soon as the last frame is used, not one call later. A looping position may
  // stay at or past the length until the next call wraps it.
  return loop || position < static_cast<double>(length);
}

}  // namespace

// Callers must hold mutex_, which is not recursive, so locking here would deadlock. The pointer is
// good only until sources_ changes.
Mixer::Source* Mixer::find(SourceId id) {
  auto it = std::find_if(sources_.begin(), sources_.end(), [id](const Source& s) { return s.id == id; });
  return it == sources_.end() ? nullptr : &*it;
}

const Mixer::Source* Mixer::find(SourceId id) const {
  auto it = std::find_if(sources_.begin(), sources_.end(), [id](const Source& s) { return s.id == id; });
  return it == sources_.end() ? nullptr : &*it;
}

SourceId Mixer::createSource() {
  std::lock_guard lock(mutex_);
  Source s;
  s.id = nextId_++;
  sources_.push_back(std::move(s));
  return sources_.back().id;
}

void Mixer::destroySource(SourceId id) {
  std::lock_guard lock(mutex_);
  std::erase_if(sources_, [id](const Source& s) { return s.id == id; });
}

void Mixer::setClip(SourceId id, ClipPtr clip) {
  std::lock_guard lock(mutex_);
  if (Source* s = find(id)) {
    s->clip = std::move(clip);
    // A new clip does not start by itself; one-shots already sounding go on.
    s->playing = false;
    s->position = 0;
  }
}

void Mixer::play(SourceId id) {
  std::lock_guard lock(mutex_);
  if (Source* s = find(id); s && s->clip) {
    s->playing = true;
    s->position = 0;
  }
}

void Mixer::stop(SourceId id) {
  std::lock_guard lock(mutex_);
  if (Source* s = find(id)) {
    s->playing = false;
    s->position = 0;
    s->oneShots.clear();
  }
}

void Mixer::playOneShot(SourceId id, ClipPtr clip, float volumeScale) {
  // mix dereferences a one-shot's clip without a test, so null must not get into the list.
  if (!clip) return;
  std::lock_guard lock(mutex_);
  if (Source* s = find(id)) s->oneShots.push_back({std::move(clip), 0.0, std::max(volumeScale, 0.f)});
}

void Mixer::setVolume(SourceId id, float volume) {
  std::lock_guard lock(mutex_);
  // clamp lets NaN through, hence the test before it. Infinity also becomes 0, not 1.
  if (Source* s = find(id)) s->volume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
}

void Mixer::setPitch(SourceId id, float pitch) {
  std::lock_guard lock(mutex_);
  if (Source* s = find(id)) s->pitch = std::isfinite(pitch) ? std::clamp(pitch, 0.f, 3.f) : 1.f;
}

void Mixer::setLoop(SourceId id, bool loop) {
  std::lock_guard lock(mutex_);
  if (Source* s = find(id)) s->loop = loop;
}

void Mixer::setMute(SourceId id, bool mute) {
  std::lock_guard lock(mutex_);
  if (Source* s = find(id)) s->mute = mute;
}

float Mixer::volume(SourceId id) const {
  std::lock_guard lock(mutex_);
  const Source* s = find(id);
  return s ? s->volume : 0.f;
}

float Mixer::pitch(SourceId id) const {
  std::lock_guard lock(mutex_);
  const Source* s = find(id);
  return s ? s->pitch : 1.f;
}

bool Mixer::loop(SourceId id) const {
  std::lock_guard lock(mutex_);
  const Source* s = find(id);
  return s && s->loop;
}

bool Mixer::muted(SourceId id) const {
  std::lock_guard lock(mutex_);
  const Source* s = find(id);
  return s && s->mute;
}

bool Mixer::isPlaying(SourceId id) const {
  std::lock_guard lock(mutex_);
  const Source* s = find(id);
  return s && (s->playing || !s->oneShots.empty());
}

double Mixer::time(SourceId id) const {
  std::lock_guard lock(mutex_);
  const Source* s = find(id);
  // Counts clip frames, so this is the place within the clip, not the time elapsed at another
  // pitch.
  return s ? s->position / kMixRate : 0.0;
}

void Mixer::mix(float* out, size_t frames) {
  std::lock_guard lock(mutex_);
  for (Source& s : sources_) {
    bool audible = !s.mute && s.volume > 0.f;
    if (s.playing && s.clip) {
      s.playing = render(*s.clip, s.position, s.pitch, s.loop, s.volume, audible, out, frames);
      if (!s.playing) s.position = 0;
    }
    // Renders and removes in one pass. One-shots follow the source's current volume and pitch but
    // never its loop flag.
    std::erase_if(s.oneShots, [&](Voice& v) {
      return !render(*v.clip, v.position, s.pitch, false, s.volume * v.scale, audible, out, frames);
    });
  }
}

}  // namespace tess::audio
