#include "platform/audio/output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

#include "platform/core/log.h"

namespace tess::audio {
namespace {

// ALSA's library prints its own errors on standard error (a machine without a sound card gets a
// screenful at every start). Its lines go to the debug log instead; the device's failure itself is
// reported once by the caller.
extern "C" void alsaErrorToDebugLog(const char* file, int line, const char* function, int err, const char* format,
                                    ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  Log::debug("audio: ALSA {}:{} ({}): {}{}", file ? file : "?", line, function ? function : "?", text,
             err ? " (error " + std::to_string(err) + ")" : std::string());
}

void quietAlsa() {
  static const bool done = [] {
    // The same library SDL loads for its ALSA driver; it stays loaded for the process.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return true;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&alsaErrorToDebugLog);
    return true;
  }();
  (void)done;
}

}  // namespace

std::unique_ptr<DeviceOutput> DeviceOutput::open(Mixer& mixer, std::string* error) {
  auto fail = [&](std::string message) -> std::unique_ptr<DeviceOutput> {
    if (error) *error = message;
    return nullptr;
  };
  quietAlsa();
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
