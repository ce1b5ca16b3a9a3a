/*
 * Turns WAV or Ogg Vorbis bytes into clips of one fixed format, so that the mixer can add samples
 * without converting them. The leading bytes choose the decoder, the decoder produces PCM with a
 * description of its format, and a shared last step converts and copies it. The Ogg path needs the
 * audio device to be open first; the WAV path does not. Failures are logged and give a null clip,
 * which callers have to check for.
 */
#include "platform/audio/clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/log.h"

namespace tess::audio {

namespace {

// Converts PCM of any SDL format to float stereo at the mix rate, in one pass (a converter, not a
// stream, so no resampler tail is held back).
ClipPtr convert(std::string name, const SDL_AudioSpec& spec, const uint8_t* data, size_t bytes) {
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, kChannels, kMixRate) < 0) {
    Log::error("audio: cannot convert clip '{}': {}", name, SDL_GetError());
    return nullptr;
  }
  // SDL keeps the length in an int, so the limit of 1 GiB keeps the cast below in range.
  if (bytes == 0 || bytes > (1u << 30)) {
    Log::error("audio: clip '{}' holds no sound or is too long ({} bytes)", name, bytes);
    return nullptr;
  }
  cvt.len = static_cast<int>(bytes);
  // SDL converts in place, so the buffer needs room for the largest intermediate result, len_mult
  // times the input. For example, 24000 bytes of 16-bit mono at 24 kHz grow to about 192000: twice
  // the frames, twice the channels, twice the sample size.
  std::vector<uint8_t> buffer(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(buffer.data(), data, bytes);
  cvt.buf = buffer.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    Log::error("audio: cannot convert clip '{}': {}", name, SDL_GetError());
    return nullptr;
  }
  // len_cvt is filled in by the conversion; when none was needed the input length still holds.
  size_t converted = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes;
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  // Rounds down to whole stereo frames: 20 bytes are 5 floats, of which 4 are kept.
  clip->samples.resize(converted / sizeof(float) / kChannels * kChannels);
  std::memcpy(clip->samples.data(), buffer.data(), clip->samples.size() * sizeof(float));
  // Reached when less than one whole frame came out. The name has been moved into the clip by now,
  // so the log reads it from there.
  if (clip->samples.empty()) {
    Log::error("audio: clip '{}' holds no sound", clip->name);
    return nullptr;
  }
  return clip;
}

ClipPtr decodeWav(std::string name, std::span<const uint8_t> bytes) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close `rw` itself, on failure too.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &data, &length)) {
    Log::error("audio: cannot read WAV clip '{}': {}", name, SDL_GetError());
    return nullptr;
  }
  ClipPtr clip = convert(std::move(name), spec, data, length);
  // The clip holds its own copy of the samples, so SDL's buffer is released whether or not the
  // conversion succeeded.
  SDL_FreeWAV(data);
  return clip;
}

// Ogg Vorbis through SDL_mixer, which decodes into the format of the open audio device.
ClipPtr decodeOgg(std::string name, std::span<const uint8_t> bytes) {
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&freq, &format, &channels) == 0) {
    Log::error("audio: cannot read Ogg clip '{}': the audio device is not open", name);
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    Log::error("audio: cannot read Ogg clip '{}': {}", name, Mix_GetError());
    return nullptr;
  }
  // A Mix_Chunk does not carry its format, so the device's format queried above describes its
  // bytes.
  SDL_AudioSpec spec{};
  spec.freq = freq;
  spec.format = format;
  spec.channels = static_cast<Uint8>(channels);
  ClipPtr clip = convert(std::move(name), spec, chunk->abuf, chunk->alen);
  Mix_FreeChunk(chunk);
  return clip;
}

}  // namespace

ClipPtr decodeClip(std::string name, std::span<const uint8_t> bytes) {
  // Other kinds of file also begin with "RIFF", so the form type at offset 8 is compared as well;
  // the size test comes first to keep both reads inside the bytes.
  if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0) {
    return decodeWav(std::move(name), bytes);
  }
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return decodeOgg(std::move(name), bytes);
  Log::error("audio: clip '{}' is neither WAV nor Ogg Vorbis ({} bytes)", name, bytes.size());
  return nullptr;
}

ClipPtr loadClipFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::error("audio: cannot open clip file {}", path);
    return nullptr;
  }
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return decodeClip(std::filesystem::path(path).stem().string(), bytes);
}

}  // namespace tess::audio
