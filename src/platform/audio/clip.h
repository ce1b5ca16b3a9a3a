#pragma once
// Audio clips: decoded PCM in the mixer's format (float, stereo, interleaved).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tess::audio {

inline constexpr int kMixRate = 48000;  // frames per second of every clip and of the mixer
inline constexpr int kChannels = 2;

struct AudioClip {
  std::string name;
  std::vector<float> samples;  // interleaved L, R; -1..1

  size_t frames() const { return samples.size() / kChannels; }
  double seconds() const { return static_cast<double>(frames()) / kMixRate; }
};
using ClipPtr = std::shared_ptr<const AudioClip>;

// Decodes WAV (SDL) or Ogg Vorbis (SDL_mixer) bytes and converts them to the mixer's format.
// nullptr (logged with `name` and the reason) when the bytes are not a clip it can read.
ClipPtr decodeClip(std::string name, std::span<const uint8_t> bytes);
// Reads and decodes a file; the clip is named after the file's stem.
ClipPtr loadClipFile(const std::string& path);

}  // namespace tess::audio
