/*
 * Checks decoding against small WAV files built in memory, the synthesised clips against bounds on
 * level and length, and the opening of the audio device with a working and an unknown driver. Log
 * capture lets the failure tests check the reason given as well as the null result.
 */
#include "platform/audio/clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/audio/output.h"
#include "platform/audio/synth.h"
#include "platform/core/log.h"

namespace tess::audio {
namespace {

// A mono 16-bit WAV file in memory.
std::vector<uint8_t> wav16Mono(int rate, const std::vector<int16_t>& samples) {
  std::vector<uint8_t> out;
  // Appends raw bytes, so the integers below land in the host's byte order; WAV expects
  // little-endian.
  auto put = [&](const void* p, size_t n) {
    const size_t at = out.size();
    out.resize(at + n);
    std::memcpy(out.data() + at, p, n);
  };
  auto u32 = [&](uint32_t v) { put(&v, 4); };
  auto u16 = [&](uint16_t v) { put(&v, 2); };
  uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  put("RIFF", 4);
  // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk and 8 of the
  // data chunk's header make 36, plus the samples.
  u32(36 + data);
  put("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(rate));
  // Bytes per second, then bytes per frame: one channel of two bytes.
  u32(static_cast<uint32_t>(rate * 2));
  u16(2);
  u16(16);
  put("data", 4);
  u32(data);
  put(samples.data(), data);
  return out;
}

TEST(DecodeClip, WavIsConvertedToTheMixFormat) {
  std::vector<int16_t> pcm(12000, 16384);  // half a second at 24 kHz, level 0.5
  ClipPtr clip = decodeClip("test", wav16Mono(24000, pcm));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, "test");
  EXPECT_NEAR(clip->seconds(), 0.5, 0.01);
  // Mono is spread to both channels; the middle of the clip keeps its level.
  size_t mid = clip->frames() / 2;
  EXPECT_NEAR(clip->samples[mid * 2], 0.5f, 0.01f);
  EXPECT_NEAR(clip->samples[mid * 2 + 1], 0.5f, 0.01f);
}

TEST(DecodeClip, BadBytesAreReported) {
  ScopedLogCapture log;
  const std::vector<uint8_t> junk = {'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o', '!', '!', '!'};
  EXPECT_EQ(decodeClip("junk", junk), nullptr);
  EXPECT_TRUE(log.contains("clip 'junk' is neither WAV nor Ogg Vorbis"));

  std::vector<uint8_t> cut = wav16Mono(24000, std::vector<int16_t>(100, 0));
  // 30 bytes still hold the RIFF and WAVE tags, so the WAV decoder is chosen and has to fail
  // itself, 10 bytes into the 16-byte format description.
  cut.resize(30);  // a WAV header cut short
  EXPECT_EQ(decodeClip("cut", cut), nullptr);
  EXPECT_TRUE(log.contains("cannot read WAV clip 'cut'"));

  EXPECT_EQ(decodeClip("empty", {}), nullptr);
  EXPECT_EQ(loadClipFile("/nonexistent/clip.wav"), nullptr);
  EXPECT_TRUE(log.contains("cannot open clip file /nonexistent/clip.wav"));
}

TEST(SynthesisedClips, EveryNameMakesAnAudibleClip) {
  for (std::string_view name : synthesisedClipNames()) {
    ClipPtr clip = synthesiseClip(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->name, name);
    float peak = 0.f;
    // The peak is taken over both channels, by magnitude, so a clip that swings only below zero
    // counts too.
    for (float s : clip->samples) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.05f) << name;
    EXPECT_LE(peak, 1.f) << name;
    // Effects are short; the turn warning covers a turn's last two seconds, the start-up sound
    // lasts while the splash shows its logo, the music loops.
    const double longest = name == "Lobby Music"    ? 10.0
                           : name == "Splash"       ? 3.0
                           : name == "Turn Warning" ? 2.1
                                                    : 1.0;
    EXPECT_LE(clip->seconds(), longest) << name;
  }
  EXPECT_EQ(synthesiseClip("No Such Sound"), nullptr);
}

TEST(DeviceOutput, OpensOnTheDummyDriverAndPlays) {
  Mixer mixer;
  std::string error;
  auto device = DeviceOutput::open(mixer, &error);
  ASSERT_TRUE(device) << error;
  SourceId s = mixer.createSource();
  mixer.playOneShot(s, synthesiseClip("Button Down"), 1.f);
  EXPECT_TRUE(mixer.isPlaying(s));
  // The first device has to be gone before the second opens, or the check below would not show
  // that closing released it.
  device.reset();
  // Closed cleanly: a second device opens again.
  EXPECT_TRUE(DeviceOutput::open(mixer));
}

TEST(DeviceOutput, NoDeviceFailsClearly) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  // Copied into a string because the setenv below may invalidate the pointer from getenv.
  std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
  ScopedLogCapture log;
  Mixer mixer;
  std::string error;
  EXPECT_FALSE(DeviceOutput::open(mixer, &error));
  // rfind with position 0 tests for a prefix, since the driver's own reason follows it.
  EXPECT_EQ(error.rfind("no audio device: ", 0), 0u) << error;
  // A variable that was unset or empty becomes "dummy", so tests that run later in this process
  // still find a driver that opens.
  setenv("SDL_AUDIODRIVER", saved.empty() ? "dummy" : saved.c_str(), 1);
}

}  // namespace
}  // namespace tess::audio
