#pragma once
// Where the mix goes: the SDL audio device, or a recording that tests read.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"

namespace tess::audio {

// Opens the default SDL audio device (the dummy driver in CI) and plays the mixer on it.
class DeviceOutput {
 public:
  // nullptr (the reason in `error`; the caller says it once) when no audio device can be opened;
  // the game then runs silent. ALSA's own messages go to the debug log, not to standard error.
  static std::unique_ptr<DeviceOutput> open(Mixer& mixer, std::string* error = nullptr);
  ~DeviceOutput();
  DeviceOutput(const DeviceOutput&) = delete;
  DeviceOutput& operator=(const DeviceOutput&) = delete;

 private:
  explicit DeviceOutput(Mixer& mixer) : mixer_(mixer) {}
  static void callback(void* self, uint8_t* stream, int bytes);
  Mixer& mixer_;
  uint32_t device_ = 0;
};

// Pulls the mix on demand and keeps it (tests: step the mix, then read the samples).
class RecordingOutput {
 public:
  explicit RecordingOutput(Mixer& mixer) : mixer_(mixer) {}
  // Mixes `seconds` of audio (rounded to whole frames) and appends it to samples().
  void advance(double seconds);
  void advanceFrames(size_t frames);
  const std::vector<float>& samples() const { return samples_; }  // interleaved stereo
  size_t frames() const { return samples_.size() / kChannels; }
  void clear() { samples_.clear(); }
  // Largest absolute sample in frames [from, to) (to clipped to frames()).
  float peak(size_t fromFrame, size_t toFrame) const;

 private:
  Mixer& mixer_;
  std::vector<float> samples_;
};

}  // namespace tess::audio
