/*
 * Checks that settings survive from one client run to the next and that bad stored values are
 * replaced by defaults. Most tests fill or reuse a MemoryPreferences, start a ClientRun over it
 * and compare the members with the raw stored keys. Key names are written out as literals, so
 * renaming a key constant, which would lose users' stored values, makes tests fail. Inner scopes
 * end one run before the next starts, as a restart of the client would.
 */
#include "link/settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/core/log.h"

namespace tess::link {
namespace {

// One run of the client over the same device preferences.
struct ClientRun {
  // Any applyStoredLanguage passed in is replaced, so that the applied language can be recorded.
  // start() runs in the constructor body, after appliedLanguage is constructed, because the
  // callback writes to it.
  explicit ClientRun(MemoryPreferences& prefs, Settings::StartOptions options = {}) : settings(prefs) {
    options.applyStoredLanguage = [this](int lang) { appliedLanguage = lang; };
    settings.start(options);
  }
  Settings settings;
  std::optional<int> appliedLanguage;
};

TEST(SettingsTest, FirstStartOnANewDevice) {
  MemoryPreferences prefs;
  {
    // The scope ends the first run, while prefs lives on for the second one below.
    ClientRun first(prefs, {.appVersion = "2.5.0"});
    const Settings& s = first.settings;
    EXPECT_EQ(s.Environment(), QuillonEnvironment::Live);
    EXPECT_FALSE(s.devMode());
    EXPECT_FALSE(s.isSoundMuted);
    EXPECT_FALSE(s.isMusicMuted);
    EXPECT_EQ(s.authType, Settings::AuthorizationType::None);
    EXPECT_FALSE(s.IsGuestAuthedEver());
    EXPECT_FALSE(s.HasLanguage());
    EXPECT_FALSE(first.appliedLanguage);
    EXPECT_EQ(s.osType, "android");
    EXPECT_EQ(s.version, "2.5.0");
    // No override was given, so these two come from the system the test runs on and only their
    // presence can be checked.
    EXPECT_FALSE(s.osVersion.empty());
    EXPECT_FALSE(s.deviceModel.empty());
    // The fallback of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(prefs.getInt("firstRun", -1), 1);
    EXPECT_EQ(prefs.getString("version"), "2.5.0");
    EXPECT_FALSE(prefs.hasKey("everGuest"));
  }
  ClientRun second(prefs);
  EXPECT_EQ(prefs.getInt("firstRun", -1), 0);
}

TEST(SettingsTest, StoredValuesAreReadAtStart) {
  MemoryPreferences prefs;
  prefs.setInt("server-environment", 3);
  prefs.setInt("soundMuted", 1);
  prefs.setInt("musicMuted", 0);
  // 5 is the highest valid kind, so this also checks the upper edge of the range test in start().
  prefs.setInt("authType", 5);
  prefs.setInt("everGuest", 1);
  prefs.setString("language", "Russian");
  // Both overrides are non-empty, so the system is not asked and exact values can be compared.
  ClientRun run(prefs, {.osVersion = "6.1.0-test", .deviceModel = "Bench PC"});
  EXPECT_EQ(run.settings.Environment(), QuillonEnvironment::Stage);
  EXPECT_TRUE(run.settings.isSoundMuted);
  EXPECT_FALSE(run.settings.isMusicMuted);
  EXPECT_EQ(run.settings.authType, Settings::AuthorizationType::VK);
  EXPECT_TRUE(run.settings.IsGuestAuthedEver());
  EXPECT_TRUE(run.settings.HasLanguage());
  EXPECT_EQ(run.appliedLanguage, 2);
  EXPECT_EQ(run.settings.osVersion, "6.1.0-test");
  EXPECT_EQ(run.settings.deviceModel, "Bench PC");
}

TEST(SettingsTest, StoredLanguageNames) {
  struct Case {
    const char* stored;
    std::optional<int> applied;
  };
  // Covers the three known names, an unknown one, a wrong-case one and an empty one. The last
  // three must not reach the callback at all, which leaves the optional unset.
  const Case cases[] = {{"Armenian", 0}, {"English", 1}, {"Russian", 2},
                        {"German", std::nullopt}, {"english", std::nullopt}, {"", std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    MemoryPreferences prefs;
    prefs.setString("language", c.stored);
    ClientRun run(prefs);
    // Nothing applied leaves the language state at its default, Armenian.
    EXPECT_EQ(run.appliedLanguage, c.applied);
  }
}

// Follows one device from Live to Test and back over the same preferences, restarting after each
// switch.
TEST(SettingsTest, DeviceIdIsMadeOnceAndTestUsesTheFixedOne) {
  MemoryPreferences prefs;
  std::string realId;
  {
    ClientRun live(prefs);
    realId = live.settings.deviceUniqueId;
    EXPECT_NE(realId, "TwnOtpfHf07");
    EXPECT_EQ(realId.size(), 32u);
    live.settings.SetEnvironment(QuillonEnvironment::Test);
    // The id is chosen at start: the switch takes effect on the next one.
    EXPECT_EQ(live.settings.deviceUniqueId, realId);
  }
  {
    ClientRun test(prefs);
    EXPECT_TRUE(test.settings.devMode());
    EXPECT_EQ(test.settings.deviceUniqueId, "TwnOtpfHf07");
    test.settings.SetEnvironment(QuillonEnvironment::Live);
  }
  {
    // The run on Test must not have overwritten the stored random id.
    ClientRun liveAgain(prefs);
    EXPECT_EQ(liveAgain.settings.deviceUniqueId, realId);
  }
  // 1 is the stored form of Test, written directly here instead of through SetEnvironment().
  prefs.setInt("server-environment", 1);
  ClientRun configured(prefs, {.testDeviceId = "FromConfig01"});
  EXPECT_EQ(configured.settings.deviceUniqueId, "FromConfig01");

  // Empty preferences stand for another device, which must draw a different random id.
  MemoryPreferences other;
  ClientRun elsewhere(other);
  EXPECT_NE(elsewhere.settings.deviceUniqueId, realId);
}

TEST(SettingsTest, MuteListenersHearTheChangeBeforeItIsStored) {
  MemoryPreferences prefs;
  ClientRun run(prefs);
  std::vector<std::pair<bool, int>> heard;  // (muted, value stored when heard)
  auto soundSub = run.settings.onSoundChange.subscribe(
      [&](bool muted) { heard.emplace_back(muted, prefs.getInt("soundMuted", -1)); });
  auto musicSub = run.settings.onMusicChange.subscribe(
      [&](bool muted) { heard.emplace_back(muted, prefs.getInt("musicMuted", -1)); });

  run.settings.SetSoundMute(true);
  run.settings.SetMusicMute(true);
  run.settings.SetSoundMute(false);
  ASSERT_EQ(heard.size(), 3u);
  // Nothing had been stored yet when the listener ran, hence the -1 fallback.
  EXPECT_EQ(heard[0], std::make_pair(true, -1));
  EXPECT_EQ(heard[1], std::make_pair(true, -1));
  // The second sound change hears the 1 stored by the first, which shows that the event comes
  // before the write.
  EXPECT_EQ(heard[2], std::make_pair(false, 1));
  EXPECT_EQ(prefs.getInt("soundMuted", -1), 0);
  EXPECT_EQ(prefs.getInt("musicMuted", -1), 1);
  // The start values stay as read.
  EXPECT_FALSE(run.settings.isSoundMuted);
  EXPECT_FALSE(run.settings.isMusicMuted);
}

// The setters save by themselves, so the second run must see the values without any closing call
// on the first.
TEST(SettingsTest, SettersStoreWhatTheNextStartReads) {
  MemoryPreferences prefs;
  {
    ClientRun run(prefs);
    run.settings.SetAuthType(Settings::AuthorizationType::FB);
    run.settings.SetGuestAuthed();
    run.settings.SetLanguage("English");
    EXPECT_EQ(run.settings.language, "English");
    EXPECT_TRUE(run.settings.HasLanguage());
  }
  ClientRun next(prefs);
  EXPECT_EQ(next.settings.authType, Settings::AuthorizationType::FB);
  EXPECT_TRUE(next.settings.IsGuestAuthedEver());
  EXPECT_EQ(next.appliedLanguage, 1);
}

TEST(SettingsTest, DamagedStoredValuesAreRefusedWithAnError) {
  MemoryPreferences prefs;
  prefs.setInt("server-environment", 9);
  prefs.setInt("authType", 42);
  prefs.setString("deviceId", "bad id\n");
  // Has to exist before the run, because the errors are logged inside start().
  ScopedLogCapture log;
  ClientRun run(prefs);
  EXPECT_EQ(run.settings.Environment(), QuillonEnvironment::Live);
  EXPECT_EQ(run.settings.authType, Settings::AuthorizationType::None);
  // The space and the newline make the stored id unusable, so a fresh one of 32 characters takes
  // its place.
  EXPECT_EQ(run.settings.deviceUniqueId.size(), 32u);
  EXPECT_TRUE(log.contains("server environment 9"));
  EXPECT_TRUE(log.contains("sign-in kind 42"));
  EXPECT_TRUE(log.contains("device id"));

  run.settings.SetEnvironment(static_cast<QuillonEnvironment>(7));
  EXPECT_EQ(run.settings.Environment(), QuillonEnvironment::Live);
  // Neither the fallback to Live at start nor the refused 7 rewrites the key, so the unknown 9 is
  // still stored.
  EXPECT_EQ(prefs.getInt("server-environment"), 9);
}

TEST(SettingsTest, AuthorizationNamesTravelAsText) {
  using A = Settings::AuthorizationType;
  EXPECT_EQ(Settings::authorizationName(A::None), "None");
  EXPECT_EQ(Settings::authorizationName(A::OK), "OK");
  EXPECT_EQ(Settings::authorizationName(A::FB), "FB");
  EXPECT_EQ(Settings::authorizationName(A::Native), "Native");
  EXPECT_EQ(Settings::authorizationName(A::Apple), "Apple");
  EXPECT_EQ(Settings::authorizationName(A::VK), "VK");
}

TEST(SettingsTest, TheFirstStartedObjectIsTheInstance) {
  MemoryPreferences prefs;
  auto first = std::make_unique<Settings>(prefs);
  first->start({});
  Settings second(prefs);
  second.start({});
  // The second start() found an instance already registered and left it alone.
  EXPECT_EQ(Settings::instance(), first.get());
  first.reset();
  // The role does not pass to the second object, although that one is still alive.
  EXPECT_EQ(Settings::instance(), nullptr);
}

}  // namespace
}  // namespace tess::link
