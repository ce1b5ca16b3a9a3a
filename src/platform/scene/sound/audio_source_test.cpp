/*
 * Drives AudioSource against a real mixer whose output is recorded, so the tests check actual
 * samples as well as isPlaying(). The fixture installs the mixer and a map-backed clip library as
 * the process-wide ones and takes them away again afterwards. Time passes only through
 * advanceFrames(), which makes the sample positions exact.
 */
#include "platform/scene/sound/audio_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/audio/output.h"
#include "platform/core/engine.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"

namespace tess::scene {
namespace {

// A clip of `frames` frames, every sample `value`.
audio::ClipPtr constant(std::string name, size_t frames, float value = 0.5f) {
  auto c = std::make_shared<audio::AudioClip>();
  c->name = std::move(name);
  // Samples are interleaved, so a frame takes kChannels entries.
  c->samples.assign(frames * audio::kChannels, value);
  return c;
}

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    clips["tone"] = constant("tone", 1000);
    clips["click"] = constant("click", 100, 0.25f);
    AudioSource::setMixer(&mixer);
    AudioSource::setClipLibrary([this](std::string_view name) -> audio::ClipPtr {
      auto it = clips.find(std::string(name));
      return it == clips.end() ? nullptr : it->second;
    });
    node = world.createScene("s").createRoot("speaker");
    source = node->addComponent<AudioSource>();
  }
  ~AudioSourceTest() override {
    // The library's lambda captures this fixture and the mixer is its member, so neither may stay
    // installed once it is gone.
    AudioSource::setMixer(nullptr);
    AudioSource::setClipLibrary(nullptr);
  }
  // The first sample of a frame is the left one.
  float left(size_t frame) const { return out.samples().at(frame * audio::kChannels); }

  std::map<std::string, audio::ClipPtr> clips;
  audio::Mixer mixer;
  audio::RecordingOutput out{mixer};
  // Declared after the mixer and so destroyed before it: components torn down with the world can
  // still release their sources.
  World world;
  Node* node;
  AudioSource* source;
};

TEST_F(AudioSourceTest, PlaysItsClipWithVolumePitchAndLoop) {
  ASSERT_TRUE(source->setClipByName("tone"));
  source->setVolume(0.5f);
  source->play();
  EXPECT_TRUE(source->isPlaying());
  out.advanceFrames(10);
  // Sample 0.5 times volume 0.5.
  EXPECT_FLOAT_EQ(left(5), 0.25f);

  // Twice the pitch runs through the rest of the 1000 frames in about half the time.
  source->setPitch(2.f);
  // Ten frames are played, 990 remain, and at double pitch they last 495 frames, just under these
  // 500.
  out.advanceFrames(500);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(out.peak(510, 510), 0.f);

  source->setPitch(1.f);
  source->setLoop(true);
  source->play();
  // Two and a half times the clip's 1000 frames.
  out.advanceFrames(2500);
  EXPECT_TRUE(source->isPlaying()) << "a looping clip goes on past its end";
  EXPECT_GT(out.peak(out.frames() - 10, out.frames()), 0.f);
  source->stop();
  // Drops what was recorded so far, so the check below sees only frames made after stop().
  out.clear();
  out.advanceFrames(10);
  EXPECT_EQ(out.peak(0, 10), 0.f);
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClip) {
  source->setClip(clips["tone"]);
  source->play();
  ASSERT_TRUE(source->playOneShot("click", 2.f));
  out.advanceFrames(50);
  // The tone's 0.5 plus the click's 0.25 at scale 2.
  EXPECT_FLOAT_EQ(left(10), 0.5f + 0.5f);
  EXPECT_FALSE(source->playOneShot("missing"));
}

TEST_F(AudioSourceTest, PlayOnEnableAndDisablingStops) {
  // Inactive first, so that the later setActive(true) is what starts the clip, with its name still
  // not looked up.
  node->setActive(false);
  source->setClipName("tone");
  source->playOnEnable = true;
  EXPECT_FALSE(source->isPlaying());
  node->setActive(true);
  EXPECT_TRUE(source->isPlaying());
  node->setActive(false);
  EXPECT_FALSE(source->isPlaying());
  // Taken now because `source` dangles after destroyNow(). The volume was left at its default of
  // 1, so a reading of 0 cannot come from a live source.
  audio::SourceId id = source->sourceId();
  world.destroyNow(node);
  EXPECT_EQ(mixer.volume(id), 0.f) << "the mixer source is gone with the component";
}

TEST_F(AudioSourceTest, AnUnknownClipNameKeepsTheClipAndStaysSilent) {
  ASSERT_TRUE(source->setClipByName("tone"));
  EXPECT_FALSE(source->setClipByName("nope"));
  EXPECT_EQ(source->clipName(), "tone");
  // Unlike setClipByName(), this drops the old clip before the name is known to exist.
  source->setClipName("nope");
  source->play();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, TemplatesNameTheClipAndAMisspeltOneIsAnError) {
  ComponentRegistry registry;
  registerSoundComponents(registry);
  auto dir = std::filesystem::temp_directory_path() / "tess_audio_source_templates";
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // library reads it.
  std::ofstream(dir / "good.json") << R"({"components": [{"type": "AudioSource", "clip": "tone", "volume": 0.5, "loop": true, "playOnEnable": true}]})";
  std::ofstream(dir / "bad.json") << R"({"components": [{"type": "AudioSource", "clip": "tonne"}]})";
  TemplateLibrary lib(dir, nullptr, &registry);

  Node* built = lib.instantiate("good", node);
  ASSERT_NE(built, nullptr);
  auto* a = built->getComponent<AudioSource>();
  EXPECT_TRUE(a->isPlaying());
  EXPECT_TRUE(a->loop());
  EXPECT_FLOAT_EQ(a->volume(), 0.5f);

  TemplateError e;
  // The handler can reject "tonne" at load time because the fixture has installed a clip library.
  EXPECT_EQ(lib.instantiate("bad", node, &e), nullptr);
  EXPECT_EQ(e.path, "/components/0/clip");
  EXPECT_NE(e.message.find("tonne"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tess::scene
