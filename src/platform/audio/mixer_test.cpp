/*
 * Drives the mixer without a device: a recording output pulls an exact number of frames and keeps
 * them, so expected samples can be worked out by hand. Constant clips show levels and ramp clips
 * show positions. Frames accumulate over successive advances until the recording is cleared, so a
 * frame index counts from the last clear, not from the last advance.
 */
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/output.h"

namespace tess::audio {
namespace {

// A clip of `frames` frames, every sample `value`.
ClipPtr constant(size_t frames, float value = 0.5f) {
  auto c = std::make_shared<AudioClip>();
  c->name = "constant";
  c->samples.assign(frames * kChannels, value);
  return c;
}

// A clip whose left sample is its frame index (for reading positions back).
ClipPtr ramp(size_t frames) {
  auto c = std::make_shared<AudioClip>();
  for (size_t i = 0; i < frames; ++i) {
    // One thousandth per frame keeps values within -1..1 for up to 1000 frames: a sample of 0.2
    // means clip frame 200.
    c->samples.push_back(static_cast<float>(i) / 1000.f);
    c->samples.push_back(0.f);
  }
  return c;
}

// The members' order matters: they are initialised as declared, and both the output and the source
// need the mixer to exist.
class MixerTest : public ::testing::Test {
 protected:
  float left(size_t frame) const { return out.samples().at(frame * kChannels); }

  Mixer mixer;
  RecordingOutput out{mixer};
  SourceId source = mixer.createSource();
};

TEST_F(MixerTest, VolumeScalesTheClip) {
  mixer.setClip(source, constant(100));
  mixer.setVolume(source, 0.5f);
  mixer.play(source);
  out.advanceFrames(10);
  EXPECT_FLOAT_EQ(left(0), 0.25f);
  EXPECT_FLOAT_EQ(out.samples()[1], 0.25f);
  // Changed while the clip plays, so the next frame pulled, number 10, already has the new level.
  mixer.setVolume(source, 7.f);  // clamped to 1
  out.advanceFrames(1);
  EXPECT_FLOAT_EQ(left(10), 0.5f);
}

TEST_F(MixerTest, ClipEndsOrLoops) {
  mixer.setClip(source, constant(100));
  mixer.play(source);
  // After 99 of 100 frames one is left, so the clip still plays. The next 11 use it up and leave
  // silence from frame 100 on.
  out.advanceFrames(99);
  EXPECT_TRUE(mixer.isPlaying(source));
  out.advanceFrames(11);
  EXPECT_FALSE(mixer.isPlaying(source));
  EXPECT_FLOAT_EQ(left(99), 0.5f);
  EXPECT_FLOAT_EQ(left(100), 0.f);

  mixer.setLoop(source, true);
  // The clip has ended, and setting the loop flag does not revive it, so it has to be played
  // again.
  mixer.play(source);
  out.clear();
  // 350 frames are three full rounds of 100 and 50 frames of a fourth, hence the position of 50
  // below.
  out.advanceFrames(350);
  EXPECT_TRUE(mixer.isPlaying(source));
  EXPECT_FLOAT_EQ(out.peak(0, 350), 0.5f);
  EXPECT_FLOAT_EQ(left(349), 0.5f);
  EXPECT_NEAR(mixer.time(source), 50.0 / kMixRate, 1e-9);
}

TEST_F(MixerTest, PitchChangesSpeedAndZeroHolds) {
  mixer.setClip(source, ramp(1000));
  mixer.setPitch(source, 2.f);
  mixer.play(source);
  out.advanceFrames(10);
  EXPECT_FLOAT_EQ(left(5), 10.f / 1000.f);  // two frames of the clip per output frame
  // 10 and 490 output frames at two clip frames each use exactly 1000, so the end is reported
  // without a further pull.
  out.advanceFrames(490);
  EXPECT_FALSE(mixer.isPlaying(source));  // 1000 frames played in 500

  mixer.setPitch(source, 0.5f);
  mixer.play(source);
  out.clear();
  // At half speed the four frames read clip positions 0, 0.5, 1 and 1.5; the last lies halfway
  // between 0.001 and 0.002.
  out.advanceFrames(4);
  EXPECT_NEAR(left(3), 1.5f / 1000.f, 1e-6f);  // between frames: interpolated

  // Wound down to 0 the sound holds its place and still counts as playing.
  mixer.setPitch(source, 0.f);
  double at = mixer.time(source);
  out.advanceFrames(1000);
  EXPECT_TRUE(mixer.isPlaying(source));
  EXPECT_DOUBLE_EQ(mixer.time(source), at);
  // Played again, it starts over at the pitch it is given.
  mixer.setPitch(source, 1.f);
  mixer.play(source);
  EXPECT_DOUBLE_EQ(mixer.time(source), 0.0);
}

TEST_F(MixerTest, OneShotsOverlapWithTheirVolumeScale) {
  mixer.setVolume(source, 0.8f);
  mixer.playOneShot(source, constant(100, 0.5f), 0.5f);
  // The second one-shot starts at frame 50, so the two overlap in frames 50 to 99.
  out.advanceFrames(50);
  mixer.playOneShot(source, constant(100, 0.5f), 1.f);  // does not cut the first
  out.advanceFrames(100);
  // The three levels are 0.2 for the first alone, 0.2 + 0.4 = 0.6 for both, and 0.4 for the second
  // alone. The second ends at frame 150, just as the recording does.
  EXPECT_FLOAT_EQ(left(10), 0.8f * 0.5f * 0.5f);
  EXPECT_FLOAT_EQ(left(60), 0.8f * 0.5f * 0.5f + 0.8f * 0.5f);
  EXPECT_FLOAT_EQ(left(120), 0.8f * 0.5f);
  EXPECT_FALSE(mixer.isPlaying(source));

  mixer.playOneShot(source, constant(100), 1.f);
  mixer.playOneShot(source, constant(100), 1.f);
  EXPECT_TRUE(mixer.isPlaying(source));
  mixer.stop(source);
  EXPECT_FALSE(mixer.isPlaying(source));
}

TEST_F(MixerTest, MutedSourcesPlayOnSilently) {
  mixer.setClip(source, ramp(1000));
  mixer.play(source);
  mixer.setMute(source, true);
  mixer.playOneShot(source, constant(100), 1.f);
  // Longer than the one-shot's 100 frames, so it ends while muted; the ramp has moved on to frame
  // 200.
  out.advanceFrames(200);
  EXPECT_FLOAT_EQ(out.peak(0, 200), 0.f);
  EXPECT_TRUE(mixer.isPlaying(source));
  // Unmuting continues where the sound is, and missed one-shots are not replayed.
  mixer.setMute(source, false);
  out.advanceFrames(1);
  EXPECT_FLOAT_EQ(left(200), 200.f / 1000.f);
}

TEST_F(MixerTest, SourcesMixTogetherAndForgottenSourcesAreIgnored) {
  SourceId other = mixer.createSource();
  EXPECT_NE(other, source);
  mixer.setClip(source, constant(10, 0.25f));
  mixer.setClip(other, constant(10, 0.5f));
  mixer.play(source);
  mixer.play(other);
  out.advanceFrames(1);
  EXPECT_FLOAT_EQ(left(0), 0.75f);

  mixer.destroySource(other);
  // Ids are not handed to another source here, so calls with the old one find nothing and leave
  // the remaining source alone.
  mixer.play(other);
  mixer.setVolume(other, 1.f);
  EXPECT_FALSE(mixer.isPlaying(other));
  out.advanceFrames(1);
  EXPECT_FLOAT_EQ(left(1), 0.25f);
  mixer.play(0);  // never a source
}

TEST_F(MixerTest, BadSettingsAreClamped) {
  mixer.setVolume(source, -1.f);
  EXPECT_FLOAT_EQ(mixer.volume(source), 0.f);
  mixer.setVolume(source, std::nanf(""));
  EXPECT_FLOAT_EQ(mixer.volume(source), 0.f);
  mixer.setPitch(source, -2.f);
  EXPECT_FLOAT_EQ(mixer.pitch(source), 0.f);
  // An unusable pitch falls back to normal speed, whereas an unusable volume falls back to
  // silence.
  mixer.setPitch(source, std::nanf(""));
  EXPECT_FLOAT_EQ(mixer.pitch(source), 1.f);
  mixer.play(source);  // no clip: nothing plays
  EXPECT_FALSE(mixer.isPlaying(source));
  mixer.playOneShot(source, nullptr);
  EXPECT_FALSE(mixer.isPlaying(source));
}

TEST(RecordingOutput, AdvancesBySeconds) {
  Mixer mixer;
  RecordingOutput out(mixer);
  out.advance(0.5);
  EXPECT_EQ(out.frames(), static_cast<size_t>(kMixRate / 2));
  // Negative time adds no frames and takes none away: the count stays at 24000.
  out.advance(-1.0);
  EXPECT_EQ(out.frames(), static_cast<size_t>(kMixRate / 2));
}

}  // namespace
}  // namespace tess::audio
