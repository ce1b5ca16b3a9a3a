// The client's sound from the first scene on: the managers the splash makes play on the app's mixer
// and start with the switches the player stored; templates' audio sources find clips by name.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/app_test_world.h"
#include "app/audio_setup.h"
#include "link/settings.h"
#include "platform/scene/canvas.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/sound/audio_source.h"
#include "platform/storage/preferences.h"
#include "shell/sound.h"

namespace tess::app {
namespace {

struct AudioWiring : app_test::AppWorld {
  // Stores the two switches, starts the settings and opens the splash, which holds both managers.
  void startSplash(bool soundMuted, bool musicMuted) {
    prefs.setInt(link::Settings::kSoundMutedKey, soundMuted ? 1 : 0);
    prefs.setInt(link::Settings::kMusicMutedKey, musicMuted ? 1 : 0);
    link::Settings::StartOptions options;
    options.osVersion = options.deviceModel = "test";
    settings.start(options);
    scene::Node* root = world.createScene("Splash").createRoot("Canvas");
    root->addComponent<scene::Canvas>();
    ASSERT_NE(templates.instantiate("scenes/splash", root), nullptr);
    clock.step();
  }

  MemoryPreferences prefs;
  link::Settings settings{prefs};
};

TEST_F(AudioWiring, TheSplashsManagersPlayOnTheAppMixerWithTheStoredSwitches) {
  AudioSetup audio(scene::defaultTemplateRoot().parent_path() / "sounds", false);
  startSplash(/*soundMuted=*/true, /*musicMuted=*/false);
  shell::SoundManager* sound = shell::SoundManager::instance();
  shell::MusicManager* music = shell::MusicManager::instance();
  ASSERT_TRUE(sound && music);
  EXPECT_EQ(shell::audioMixer(), &audio.mixer());
  EXPECT_TRUE(sound->muted());
  EXPECT_TRUE(audio.mixer().muted(sound->sfxSource()));
  EXPECT_TRUE(audio.mixer().muted(sound->sourceLoop()));
  EXPECT_FALSE(music->muted());
  EXPECT_FALSE(audio.mixer().muted(music->musicSource()));
  // Every effect the client plays has a clip.
  for (const char* name : {"Button Down", "Button Up", "Play Card", "Deal Cards", "Counter", "Recounter",
                           "Tooltip Open", "Slide Short", "Gender Change", "Wheel Click", "Wheel Rotate"}) {
    bool found = false;
    for (const auto& c : sound->clips) found |= c.name == name && c.clip != nullptr;
    EXPECT_TRUE(found) << name;
  }
  EXPECT_NE(music->musicClip, nullptr);
  EXPECT_NE(scene::AudioSource::findNamedClip("Button Down"), nullptr);
  EXPECT_EQ(errors(), std::vector<std::string>{});
  // Managers survive the splash; they go before the mixer does.
  for (scene::Node* n : world.persistentScene().roots()) world.destroyNow(n);
}

TEST_F(AudioWiring, WithoutAnAudioDeviceOneLineSaysSoAndTheClientGoesOnSilent) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = before ? before : "dummy";
  setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
  {
    AudioSetup audio(scene::defaultTemplateRoot().parent_path() / "sounds", true);
    std::vector<std::string> said;
    for (const auto& r : log.sink().records())
      if (r.level >= LogLevel::Warning) said.push_back(r.message);
    ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
    EXPECT_NE(said[0].find("no audio device"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("without sound"), std::string::npos) << said[0];
    // The mixer is there all the same: sounds play into it, unheard.
    EXPECT_EQ(shell::audioMixer(), &audio.mixer());
    EXPECT_NE(scene::AudioSource::findNamedClip("Button Down"), nullptr);
  }
  setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}

TEST_F(AudioWiring, EndingTheSetupLeavesNoMixerBehind) {
  { AudioSetup audio(scene::defaultTemplateRoot().parent_path() / "sounds", false); }
  EXPECT_EQ(shell::audioMixer(), nullptr);
  EXPECT_EQ(scene::AudioSource::mixer(), nullptr);
  EXPECT_EQ(scene::AudioSource::findNamedClip("Button Down"), nullptr);
}

}  // namespace
}  // namespace tess::app
