#pragma once
// The client's sound: one mixer for the sound and music managers and for every audio source of the
// templates, clips found by name (a recorded file in the sounds folder, else a synthesised
// stand-in), and the audio device the mix plays on. Made before the first template loads and kept
// until every node that plays sound is gone.

#include <filesystem>
#include <memory>

#include "platform/audio/mixer.h"
#include "platform/audio/output.h"

namespace tess::app {

class AudioSetup {
 public:
  // With `openDevice` false (off-screen runs) the mix goes nowhere; a device that cannot be opened
  // is logged and the client runs silent.
  AudioSetup(std::filesystem::path soundsDirectory, bool openDevice);
  ~AudioSetup();
  AudioSetup(const AudioSetup&) = delete;
  AudioSetup& operator=(const AudioSetup&) = delete;

  audio::Mixer& mixer() { return mixer_; }
  bool playing() const { return output_ != nullptr; }

 private:
  audio::Mixer mixer_;
  std::unique_ptr<audio::DeviceOutput> output_;
};

}  // namespace tess::app
