#include "platform/audio/output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace tess::audio {

std::unique_ptr<DeviceOutput> DeviceOutput::open(Mixer& mixer, std::string* error) {
  auto fail = [&](std::string message) -> std::unique_ptr<DeviceOutput> {
    Log::error("audio: {}", message);
    if (error) *error = message;
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("no audio device: ") + SDL_GetError());
  Mix_Init(MIX_INIT_OGG);
  // SDL_mixer owns the device so it can decode Ogg clips into its format; our mixer fills the
  // whole stream through the music hook, since SDL_mixer's channels have no per-channel pitch.
  if (Mix_OpenAudioDevice(kMixRate, AUDIO_F32SYS, kChannels, 1024, nullptr, 0) != 0) {
    std::string reason = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail("no audio device: " + reason);
  }
  std::unique_ptr<DeviceOutput> out(new DeviceOutput(mixer));
  Mix_HookMusic(&DeviceOutput::callback, out.get());
  return out;
}

DeviceOutput::~DeviceOutput() {
  Mix_HookMusic(nullptr, nullptr);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void DeviceOutput::callback(void* self, uint8_t* stream, int bytes) {
  auto* out = static_cast<DeviceOutput*>(self);
  auto* samples = reinterpret_cast<float*>(stream);
  size_t count = static_cast<size_t>(bytes) / sizeof(float);
  std::fill(samples, samples + count, 0.f);
  out->mixer_.mix(samples, count / kChannels);
  for (size_t i = 0; i < count; ++i) samples[i] = std::clamp(samples[i], -1.f, 1.f);
}

void RecordingOutput::advance(double seconds) {
  if (!(seconds > 0.0)) return;
  advanceFrames(static_cast<size_t>(std::llround(seconds * kMixRate)));
}

void RecordingOutput::advanceFrames(size_t frames) {
  size_t start = samples_.size();
  samples_.resize(start + frames * kChannels, 0.f);
  mixer_.mix(samples_.data() + start, frames);
}

float RecordingOutput::peak(size_t fromFrame, size_t toFrame) const {
  toFrame = std::min(toFrame, frames());
  float p = 0.f;
  for (size_t i = fromFrame * kChannels; i < toFrame * kChannels; ++i) p = std::max(p, std::fabs(samples_[i]));
  return p;
}

}  // namespace tess::audio
