#pragma once
// What the client keeps on the device between runs (server environment, sound and music switches,
// the last sign-in kind, whether a guest sign-in ever succeeded, the language name) and the device
// facts that sign-in forms and several requests carry. One live instance for the whole run, reached
// through Settings::instance(); main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "link/requests.h"
#include "platform/core/event.h"
#include "platform/core/thread_check.h"
#include "platform/storage/preferences.h"

namespace tess::link {

class Settings {
 public:
  enum class AuthorizationType : std::int32_t { None = 0, OK = 1, FB = 2, Native = 3, Apple = 4, VK = 5 };

  // "None", "OK", "FB", "Native", "Apple", "VK" (the "zone" of the game-configuration request).
  static std::string_view authorizationName(AuthorizationType type);

  // Preference keys.
  static constexpr std::string_view kEnvironmentKey = "server-environment";
  static constexpr std::string_view kSoundMutedKey = "soundMuted";
  static constexpr std::string_view kMusicMutedKey = "musicMuted";
  static constexpr std::string_view kAuthTypeKey = "authType";
  static constexpr std::string_view kEverGuestKey = "everGuest";
  static constexpr std::string_view kLanguageKey = "language";
  static constexpr std::string_view kVersionKey = "version";
  static constexpr std::string_view kFirstRunKey = "firstRun";
  // The guest's name and gender as the last accepted guest sign-in left them.
  static constexpr std::string_view kGuestNameKey = "guestName";
  static constexpr std::string_view kGuestGenderKey = "guestGender";
  // The random device id made on the first start.
  static constexpr std::string_view kDeviceIdKey = "deviceId";

  // What the start routine takes from outside.
  struct StartOptions {
    std::string appVersion = "0.1.0";
    // The device id every device sends to the Test server.
    std::string testDeviceId = "TwnOtpfHf07";
    // Replace what the system reports (a desktop has no phone model); empty: ask the system.
    std::string osVersion{};
    std::string deviceModel{};
    // Receives the stored language as 0 Armenian, 1 English, 2 Russian; not called when no
    // known language name is stored.
    std::function<void(int language)> applyStoredLanguage{};
  };

  explicit Settings(Preferences& preferences);
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // Registers this object as the live instance when none is, then reads the stored values and the
  // device facts.
  void start(const StartOptions& options);

  // The live instance; nullptr before the first start().
  static Settings* instance();

  QuillonEnvironment Environment() const {
    TESS_ASSERT_MAIN_THREAD("the settings (Environment)");
    return environment_;
  }
  bool devMode() const { return environment_ == QuillonEnvironment::Test; }

  void SetEnvironment(QuillonEnvironment env);
  void SetLanguage(std::string name);
  // Raise the change event with `muted`, then store 1 or 0. isSoundMuted / isMusicMuted keep the
  // value read at start.
  void SetSoundMute(bool muted);
  void SetMusicMute(bool muted);
  void SetAuthType(AuthorizationType type);
  void SetGuestAuthed();
  bool IsGuestAuthedEver() const;
  // The guest's name and gender (0 male, 1 female) for the next default guest sign-in; nothing
  // when no guest sign-in was accepted on this device since the preferences were last erased.
  void SetGuestProfile(const std::string& name, int gender);
  struct GuestProfile {
    std::string name;
    int gender = 0;
  };
  std::optional<GuestProfile> StoredGuestProfile() const;
  bool HasLanguage() const;

  // 0 Armenian, 1 English, 2 Russian for "Armenian", "English", "Russian"; nothing otherwise.
  static std::optional<int> languageFromName(std::string_view name);

  bool isSoundMuted = false;
  bool isMusicMuted = false;
  std::string language;
  std::string version;
  std::string deviceUniqueId = "TwnOtpfHf07";
  // The server knows only the phone platforms, so the desktop travels as "android".
  static constexpr std::string_view kDefaultOsType = "android";
  std::string osType = std::string(kDefaultOsType);
  // The platform's name for the server: the osType of `settings`, or the default one without them.
  static std::string platformName(const Settings* settings);
  std::string osVersion;
  std::string deviceModel;
  std::string OneSignalId;
  AuthorizationType authType = AuthorizationType::None;

  Event<bool> onSoundChange;
  Event<bool> onMusicChange;

  // The device preferences these settings are kept in (other keys live there too).
  Preferences& preferences() const { return preferences_; }

 private:
  void store();
  std::string storedDeviceId();

  Preferences& preferences_;
  QuillonEnvironment environment_ = QuillonEnvironment::Live;
};

// The system's release text (uname) and the machine's product name (DMI), or "" when unknown.
std::string systemReleaseText();
std::string machineModelText();

}  // namespace tess::link
