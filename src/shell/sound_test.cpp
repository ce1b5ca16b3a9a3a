/*
 * Runs the managers on a real mixer and checks them by its state or by the peak of the recorded
 * output. The manual clock drives fades and node destruction, while listen() renders audio through
 * the recorder. Clips of a constant level make a peak tell which clip played and at what volume.
 * Settings are started before the managers, which read their mute switches on creation.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <memory>
#include <vector>

#include "link/settings.h"
#include "platform/audio/mixer.h"
#include "platform/audio/output.h"
#include "platform/storage/preferences.h"
#include "shell/audio_toggle.h"
#include "shell/shell_test_world.h"
#include "shell/sound.h"

namespace tess::shell {
namespace {

using shell_test::ShellWorld;

// A clip of one steady level, so a recording tells which clip played.
audio::ClipPtr level(const char* name, float value, double seconds = 0.02) {
  auto clip = std::make_shared<audio::AudioClip>();
  clip->name = name;
  // The frame count is rounded down before it is multiplied by the channels, so the buffer holds
  // whole frames. The default 0.02 s is shorter than a default listen() of 0.03 s, so a clip does
  // not spill into the next one.
  clip->samples.assign(static_cast<std::size_t>(seconds * audio::kMixRate) * audio::kChannels, value);
  return clip;
}

struct SoundTest : ShellWorld {
  MemoryPreferences prefs;
  std::unique_ptr<link::Settings> settings;
  // Declared before the recorder, which keeps hold of it: members are built in this order and
  // destroyed in reverse.
  audio::Mixer mixer;
  audio::RecordingOutput out{mixer};
  scene::Node* root = scene.createRoot("Managers");

  SoundTest() { setAudioMixer(&mixer); }
  // The world belongs to the base and outlives the mixer member. Unsetting the mixer here keeps
  // managers destroyed with the world from reaching a dead one.
  ~SoundTest() override { setAudioMixer(nullptr); }

  // Kept out of the constructor so that a test can store switches in prefs first.
  void startSettings() {
    settings = std::make_unique<link::Settings>(prefs);
    link::Settings::StartOptions o;
    o.osVersion = "test";
    o.deviceModel = "test";
    settings->start(o);
  }
  SoundManager* makeSound() {
    scene::Node* n = root->createChild("Sound");
    auto* s = n->addComponent<SoundManager>();
    return s;
  }
  // The loudest sample of the next `seconds` of the mix.
  float listen(double seconds = 0.03) {
    const std::size_t from = out.frames();
    out.advance(seconds);
    return out.peak(from, out.frames());
  }
};

// Managers read their table before they are created; this builds one with levelled clips.
struct ClickSoundTest : SoundTest {
  SoundManager* sound = nullptr;
  ClickSoundTest() {
    startSettings();
    scene::Node* n = root->createChild("Sound");
    // While the node is inactive the manager is not yet created, which leaves time to fill its
    // table. Activating it below runs onCreated with these clips in place.
    n->setActive(false);
    sound = n->addComponent<SoundManager>();
    // Both clips have level 0.5, so their volumes tell them apart: Button Down peaks at 0.5 × 1 =
    // 0.5 and Button Up at 0.5 × 0.5 = 0.25.
    sound->clips = {{"Button Down", level("Button Down", 0.5f), 1.f}, {"Button Up", level("Button Up", 0.5f), 0.5f}};
    n->setActive(true);
  }
};

TEST_F(ClickSoundTest, PressSlideOffSlideOnAndReleasePlayDownUpDownNothing) {
  scene::Node* buttonNode = root->createChild("Button");
  auto* clicks = buttonNode->addComponent<OnButtonClickPlaySound>();
  scene::PointerEvent e;
  std::vector<float> heard;
  clicks->onPointerDown(e);
  heard.push_back(listen());
  clicks->onPointerExit(e);
  heard.push_back(listen());
  clicks->onPointerEnter(e);
  heard.push_back(listen());
  clicks->onPointerUp(e);
  heard.push_back(listen());
  clicks->onPointerExit(e);  // no longer pressed
  heard.push_back(listen());
  // Press plays down (0.5), sliding off plays up (0.25) and sliding back on plays down again
  // (0.5). The release and the exit after it stay silent.
  EXPECT_EQ(heard, (std::vector<float>{0.5f, 0.25f, 0.5f, 0.f, 0.f}));
}

TEST_F(ClickSoundTest, AnUnknownClipPlaysNothingAndMutedEffectsAreSilent) {
  sound->PlaySingle("No Such Clip");
  EXPECT_FALSE(mixer.isPlaying(sound->sfxSource()));
  EXPECT_EQ(listen(), 0.f);

  sound->ToggleSfx(true);
  // PlaySingle does not look at the mute, so the clip does reach the muted source. The listen
  // after unmuting shows that it was not held back for later.
  sound->PlaySingle("Button Down");
  EXPECT_EQ(listen(), 0.f);
  sound->ToggleSfx(false);
  EXPECT_EQ(listen(), 0.f) << "turning sound on replays nothing";
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(prefs.getInt("soundMuted", -1), 0);
}

TEST_F(ClickSoundTest, TheLoopWindsDownAndStartsAgainAtNormalPitch) {
  // Names are loaded only on creation, so an entry added now must bring its own clip.
  sound->clips.push_back({"Wheel Rotate", level("Wheel Rotate", 0.4f, 0.5), 1.f});
  const audio::SourceId loop = sound->sourceLoop();
  sound->PlayLoop("Wheel Rotate");
  EXPECT_FLOAT_EQ(mixer.volume(loop), 0.f);
  // The volume fade takes 1 s; 1.1 s leaves two frames of 0.05 s to spare.
  clock.advance(1.1);
  EXPECT_FLOAT_EQ(mixer.volume(loop), 1.f);
  sound->PitchLoopSound(2.f);
  clock.advance(1.0);
  // Halfway through a 2 s wind-down the pitch is 1 - 1/2 = 0.5. One frame moves it by 0.025, so
  // the tolerance allows two frames.
  EXPECT_NEAR(mixer.pitch(loop), 0.5f, 0.05f);
  // Started again during the wind-down: the old wind-down must not stop it.
  sound->PlayLoop("Wheel Rotate");
  EXPECT_FLOAT_EQ(mixer.pitch(loop), 1.f);
  // The old wind-down had 1 s left, so 2 s carries the test well past the moment it would have
  // stopped the loop.
  clock.advance(2.0);
  EXPECT_TRUE(mixer.isPlaying(loop));
  EXPECT_FLOAT_EQ(mixer.pitch(loop), 1.f);
  sound->PitchLoopSound(0.5f);
  // This time the 0.5 s wind-down runs to its end and stops the source, leaving pitch 0 for the
  // next PlayLoop to reset.
  clock.advance(0.7);
  EXPECT_FALSE(mixer.isPlaying(loop));
  sound->PlayLoop("Wheel Rotate");
  EXPECT_FLOAT_EQ(mixer.pitch(loop), 1.f);
  EXPECT_TRUE(mixer.isPlaying(loop));
}

TEST_F(SoundTest, StoredSwitchesAreAppliedWhenTheManagersStart) {
  // The switches must be stored before the settings start and the managers are made. Opposite
  // values show that each manager reads its own key.
  prefs.setInt("soundMuted", 1);
  prefs.setInt("musicMuted", 0);
  startSettings();
  SoundManager* sound = makeSound();
  auto* music = root->createChild("Music")->addComponent<MusicManager>();
  EXPECT_TRUE(mixer.muted(sound->sfxSource()));
  EXPECT_TRUE(mixer.muted(sound->sourceLoop()));
  EXPECT_FALSE(mixer.muted(music->musicSource()));
  EXPECT_FALSE(audioChannelOn(AudioType::Sound));
  EXPECT_TRUE(audioChannelOn(AudioType::Music));
}

TEST_F(SoundTest, ASecondManagerRemovesItselfAndKeepsTheFirst) {
  startSettings();
  SoundManager* first = makeSound();
  scene::Node* second = root->createChild("Sound2");
  // The node is destroyed during the step below, so its fate is asked of a handle; the raw pointer
  // would dangle.
  scene::NodeHandle secondHandle(second);
  second->addComponent<SoundManager>();
  clock.step();
  EXPECT_EQ(SoundManager::instance(), first);
  EXPECT_FALSE(secondHandle.alive());
}

TEST_F(SoundTest, MusicFadesInOnceAndMutingKeepsItRunning) {
  startSettings();
  auto* music = root->createChild("Music")->addComponent<MusicManager>();
  ASSERT_NE(music->musicClip, nullptr) << "the synthesised lobby music stands in";
  const audio::SourceId src = music->musicSource();
  music->PlayMusic();
  // The first 2.5 s must end inside the fade and the total of 5.5 s must lie beyond it. A change
  // to kFadeInSeconds has to respect both.
  clock.advance(2.5);
  const float midway = mixer.volume(src);
  EXPECT_GT(midway, 0.f);
  EXPECT_LT(midway, 0.75f);

  music->ToggleMusic(true);
  EXPECT_EQ(prefs.getInt("musicMuted", -1), 1);
  music->PlayMusic();  // already playing, muted or not
  music->ToggleMusic(false);
  EXPECT_EQ(prefs.getInt("musicMuted", -1), 0);
  clock.advance(3.0);
  EXPECT_FLOAT_EQ(mixer.volume(src), 0.75f) << "the first fade ran on; no new fade began";
  EXPECT_TRUE(mixer.isPlaying(src));
}

TEST_F(SoundTest, TwoSwitchesOfOneChannelMoveTogetherAndStoreTheChoice) {
  startSettings();
  makeSound();
  auto makeSwitch = [&](const char* name) {
    scene::Node* n = root->createChild(name);
    n->addComponent<scene::Button>();
    scene::Node* handle = n->createChild("Handle");
    handle->addComponent<scene::Image>();
    n->createChild("Background");
    auto* t = n->addComponent<AudioToggle>();
    t->handle = handle;
    t->background = n->findChild("Background");
    return t;
  };
  AudioToggle* a = makeSwitch("A");
  AudioToggle* b = makeSwitch("B");
  clock.step();
  // The switches use muted the other way round from SoundManager::muted(): here it is true while
  // the channel can be heard. After the first click it is false while the stored soundMuted is 1.
  ASSERT_TRUE(a->muted);
  ASSERT_TRUE(b->muted);

  a->OnButtonClick();
  EXPECT_FALSE(a->button()->interactable()) << "locked until the slide ends";
  EXPECT_FALSE(a->muted);
  EXPECT_FALSE(b->muted);
  EXPECT_EQ(prefs.getInt("soundMuted", -1), 1);
  EXPECT_TRUE(SoundManager::instance()->muted());
  // The slide is over within 0.2 s, which unlocks the button. Off puts the handle at x = 0 and the
  // background at -70; on puts the handle at 80.
  clock.advance(0.2);
  EXPECT_TRUE(a->button()->interactable());
  EXPECT_FLOAT_EQ(a->handle->transform().localPosition().x, 0.f);
  EXPECT_FLOAT_EQ(b->background->transform().localPosition().x, -70.f);

  b->OnButtonClick();
  clock.advance(0.2);
  EXPECT_TRUE(a->muted);
  EXPECT_EQ(prefs.getInt("soundMuted", -1), 0);
  EXPECT_FLOAT_EQ(a->handle->transform().localPosition().x, 80.f);
}

TEST_F(SoundTest, ASwitchMadeAfterAChangeShowsTheLiveState) {
  startSettings();
  makeSound();
  SoundManager::instance()->ToggleSfx(true);
  scene::Node* n = root->createChild("Late");
  n->addComponent<scene::Button>();
  // Made after the change, this switch missed the toggle itself and has to take its state from
  // what is in force now.
  auto* t = n->addComponent<AudioToggle2>();
  clock.step();
  EXPECT_FALSE(t->muted) << "off, as the player left it";
}

void writeWav(const std::filesystem::path& file, int frames) {
  std::ofstream f(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  // One channel of 16-bit samples takes 2 bytes a frame, so 480 frames give 960 data bytes.
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames) * 2;
  f.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36, plus the data,
  // so 996 for 480 frames.
  u32(36 + dataBytes);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(48000);
  u32(96000);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(dataBytes);
  for (int i = 0; i < frames; ++i) u16(8000);
}

TEST_F(SoundTest, ASoundFileReplacesTheSynthesisedClip) {
  // The process id keeps test processes running side by side out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("tess_sounds_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  writeWav(dir / "Button Down.wav", 480);
  // This has to be a copy: soundsDirectory() returns a reference to the very path that the next
  // call overwrites.
  const auto previous = soundsDirectory();
  setSoundsDirectory(dir);
  audio::ClipPtr fromFile = loadNamedClip("Button Down");
  audio::ClipPtr synthesised = loadNamedClip("Button Up");
  // Folder and setting are restored before the assertions, so a failed ASSERT, which returns at
  // once, can't leave them changed for later tests.
  setSoundsDirectory(previous);
  std::filesystem::remove_all(dir);
  ASSERT_NE(fromFile, nullptr);
  // The length of 480 frames shows that the clip came from the file. Button Up has no file there
  // and falls back to synthesis.
  EXPECT_EQ(fromFile->frames(), 480u);
  ASSERT_NE(synthesised, nullptr);
  EXPECT_EQ(loadNamedClip("No Such Sound"), nullptr);
}

}  // namespace
}  // namespace tess::shell
