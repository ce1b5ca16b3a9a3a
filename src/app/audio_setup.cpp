/*
 * Installs one mixer for the shell's sounds and the templates' audio sources, and opens a device
 * for it on request.
 */
#include "app/audio_setup.h"

#include <string>

#include "platform/core/log.h"
#include "platform/scene/sound/audio_source.h"
#include "shell/sound.h"

namespace tess::app {

AudioSetup::AudioSetup(std::filesystem::path soundsDirectory, bool openDevice) {
  shell::setSoundsDirectory(std::move(soundsDirectory));
  shell::setAudioMixer(&mixer_);
  scene::AudioSource::setMixer(&mixer_);
  scene::AudioSource::setClipLibrary([](std::string_view name) { return shell::loadNamedClip(name); });
  if (openDevice) {
    std::string error;
    output_ = audio::DeviceOutput::open(mixer_, &error);
    if (!output_) Log::warning("audio: {}; the client goes on without sound", error);
  }
}

AudioSetup::~AudioSetup() {
  // The device was opened on mixer_, so it closes first; the global pointers are then cleared
  // before the mixer itself is destroyed.
  output_.reset();
  scene::AudioSource::setClipLibrary({});
  scene::AudioSource::setMixer(nullptr);
  shell::setAudioMixer(nullptr);
}

}  // namespace tess::app
