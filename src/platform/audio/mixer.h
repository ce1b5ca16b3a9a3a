#pragma once
// A small mixer of our own: sources with volume, pitch, loop and mute, each playing one clip and any
// number of overlapping one-shots. The output backend pulls mixed frames from it on its own thread,
// so every method takes the mixer's lock; call them from the main thread.

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio/clip.h"

namespace tess::audio {

using SourceId = uint32_t;  // 0 is never a valid source

class Mixer {
 public:
  Mixer() = default;
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  SourceId createSource();
  // Stops the source's sounds and forgets it; later calls with the id do nothing.
  void destroySource(SourceId id);

  // The source's own clip: play() starts it from the beginning (restarting it if it plays).
  void setClip(SourceId id, ClipPtr clip);
  void play(SourceId id);
  // Stops the clip and every one-shot of the source.
  void stop(SourceId id);
  // Plays `clip` once on the source, over whatever it plays, at volume() * volumeScale.
  void playOneShot(SourceId id, ClipPtr clip, float volumeScale = 1.f);

  void setVolume(SourceId id, float volume);  // 0..1
  void setPitch(SourceId id, float pitch);    // playback speed; 0 holds the sound where it is
  void setLoop(SourceId id, bool loop);
  // A muted source keeps playing silently, so unmuting continues where the sound is.
  void setMute(SourceId id, bool mute);

  float volume(SourceId id) const;
  float pitch(SourceId id) const;
  bool loop(SourceId id) const;
  bool muted(SourceId id) const;
  // True while the clip or a one-shot of the source plays.
  bool isPlaying(SourceId id) const;
  // Playback position of the source's clip in seconds.
  double time(SourceId id) const;

  // Adds `frames` frames of the mix to `out` (interleaved stereo, kMixRate), which the caller zeroes.
  // Called by the output backend.
  void mix(float* out, size_t frames);

 private:
  struct Voice {
    ClipPtr clip;
    double position = 0;  // in frames, fractional when pitched
    float scale = 1.f;
  };
  struct Source {
    SourceId id = 0;
    ClipPtr clip;
    bool playing = false;
    double position = 0;
    float volume = 1.f;
    float pitch = 1.f;
    bool loop = false;
    bool mute = false;
    std::vector<Voice> oneShots;
  };
  Source* find(SourceId id);
  const Source* find(SourceId id) const;

  mutable std::mutex mutex_;
  std::vector<Source> sources_;
  SourceId nextId_ = 1;
};

}  // namespace tess::audio
