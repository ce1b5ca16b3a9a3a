/*
 * Loads the client's stored choices and the device facts into memory and writes later changes back
 * through a Preferences object, which must outlive the settings because only a reference is held.
 * start() has to run first: it registers the live instance, reads the environment before picking
 * the device id that depends on it, swaps unrecognised stored numbers for defaults, and saves once
 * at the end. After that, each accepted change made through a setter goes to the preferences and
 * is saved at once, so the next start reads it back.
 */
#include "link/settings.h"

#include <sys/utsname.h>

#include <array>
#include <fstream>
#include <locale>
#include <random>

#include "link/developer_messages.h"
#include "platform/core/log.h"
#include "platform/core/thread_check.h"

namespace tess::link {
namespace {

Settings* gInstance = nullptr;

// Indexed by the numeric value of AuthorizationType, so the order must follow the enum. The size
// also bounds the stored kind in start(): with six names, 5 is read as VK while 42 falls back to
// None.
constexpr std::array<std::string_view, 6> kAuthorizationNames = {"None", "OK", "FB", "Native", "Apple", "VK"};

std::string makeDeviceId() {
  std::random_device source;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string id;
  for (int i = 0; i < 32; ++i) id.push_back("0123456789abcdef"[digit(source)]);
  return id;
}

// Accepts 1 to 64 ASCII letters, digits or dashes. A stored "bad id" fails at the space, and
// storedDeviceId() then replaces it.
bool isPlausibleDeviceId(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string trimmed(std::string text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
  while (!text.empty() && isSpace(text.back())) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && isSpace(text[start])) ++start;
  return text.substr(start);
}

}  // namespace

std::string_view Settings::authorizationName(AuthorizationType type) {
  // A negative value becomes a huge unsigned one, so the single bound check below covers both
  // ends.
  auto i = static_cast<std::size_t>(type);
  return i < kAuthorizationNames.size() ? kAuthorizationNames[i] : std::string_view{};
}

Settings::Settings(Preferences& preferences) : preferences_(preferences) {}

Settings::~Settings() {
  // Destroying an object that was never registered must leave the live instance in place.
  if (gInstance == this) gInstance = nullptr;
}

std::string Settings::platformName(const Settings* settings) {
  return settings ? settings->osType : std::string(kDefaultOsType);
}

Settings* Settings::instance() {
  TESS_ASSERT_MAIN_THREAD("the settings (Settings::instance)");
  return gInstance;
}

void Settings::start(const StartOptions& options) {
  TESS_ASSERT_MAIN_THREAD("the settings");
  // The first started object stays the instance; a later one still loads its values but is not
  // registered.
  if (!gInstance) gInstance = this;

  // Numbers are written and read the same way whatever the user's locale says.
  std::locale::global(std::locale::classic());

  int storedEnvironment = preferences_.getInt(kEnvironmentKey, 0);
  if (isKnownEnvironment(storedEnvironment)) {
    environment_ = static_cast<QuillonEnvironment>(storedEnvironment);
  } else {
    Log::error("settings: stored server environment {} is unknown; using Live", storedEnvironment);
    environment_ = QuillonEnvironment::Live;
  }

  // The presence of the key decides, not its value: 1 is written on the first run and 0 on every
  // later one.
  preferences_.setInt(kFirstRunKey, preferences_.hasKey(kFirstRunKey) ? 0 : 1);

  version = options.appVersion;
  preferences_.setString(kVersionKey, version);

  osType = std::string(kDefaultOsType);
  osVersion = options.osVersion.empty() ? systemReleaseText() : options.osVersion;
  Log::info("settings: system version {}", osVersion);
  DeveloperMessage(osVersion);
  deviceModel = options.deviceModel.empty() ? machineModelText() : options.deviceModel;

  // Needs environment_ to be set already, since devMode() reads it. The Test branch does not touch
  // the stored id, so the device gets its own id back after leaving Test.
  deviceUniqueId = devMode() ? options.testDeviceId : storedDeviceId();

  isSoundMuted = preferences_.getInt(kSoundMutedKey, 0) == 1;
  isMusicMuted = preferences_.getInt(kMusicMutedKey, 0) == 1;

  int storedAuth = preferences_.getInt(kAuthTypeKey, 0);
  if (storedAuth >= 0 && static_cast<std::size_t>(storedAuth) < kAuthorizationNames.size()) {
    authType = static_cast<AuthorizationType>(storedAuth);
  } else {
    Log::error("settings: stored sign-in kind {} is unknown; using None", storedAuth);
    authType = AuthorizationType::None;
  }

  if (auto lang = languageFromName(preferences_.getString(kLanguageKey)); lang && options.applyStoredLanguage) {
    options.applyStoredLanguage(*lang);
  }
  store();
}

std::string Settings::storedDeviceId() {
  std::string id = preferences_.getString(kDeviceIdKey);
  if (isPlausibleDeviceId(id)) return id;
  // A missing key is the normal first start and stays silent; only a value that is present but
  // unusable is reported.
  if (preferences_.hasKey(kDeviceIdKey)) Log::error("settings: the stored device id is damaged; making a new one");
  id = makeDeviceId();
  preferences_.setString(kDeviceIdKey, id);
  return id;
}

void Settings::SetEnvironment(QuillonEnvironment env) {
  TESS_ASSERT_MAIN_THREAD("the settings");
  if (!isKnownEnvironment(static_cast<int>(env))) {
    Log::error("settings: refused unknown server environment {}", static_cast<int>(env));
    return;
  }
  // deviceUniqueId keeps the value picked by start(), so the matching id is used from the next
  // start on.
  environment_ = env;
  preferences_.setInt(kEnvironmentKey, static_cast<int>(env));
  store();
}

void Settings::SetLanguage(std::string name) {
  TESS_ASSERT_MAIN_THREAD("the settings");
  language = std::move(name);
  preferences_.setString(kLanguageKey, language);
  store();
}

void Settings::SetSoundMute(bool muted) {
  TESS_ASSERT_MAIN_THREAD("the settings");
  onSoundChange.raise(muted);
  preferences_.setInt(kSoundMutedKey, muted ? 1 : 0);
  store();
}

void Settings::SetMusicMute(bool muted) {
  TESS_ASSERT_MAIN_THREAD("the settings");
  onMusicChange.raise(muted);
  preferences_.setInt(kMusicMutedKey, muted ? 1 : 0);
  store();
}

void Settings::SetAuthType(AuthorizationType type) {
  TESS_ASSERT_MAIN_THREAD("the settings");
  authType = type;
  preferences_.setInt(kAuthTypeKey, static_cast<int>(type));
  store();
}

void Settings::SetGuestAuthed() {
  TESS_ASSERT_MAIN_THREAD("the settings");
  preferences_.setInt(kEverGuestKey, 1);
  store();
}

bool Settings::IsGuestAuthedEver() const { return preferences_.getInt(kEverGuestKey, 0) == 1; }

void Settings::SetGuestProfile(const std::string& name, int gender) {
  // An empty name would read back as "no profile", so it is ignored and an earlier profile
  // survives.
  if (name.empty()) return;
  preferences_.setString(kGuestNameKey, name);
  preferences_.setInt(kGuestGenderKey, gender == 1 ? 1 : 0);
  store();
}

std::optional<Settings::GuestProfile> Settings::StoredGuestProfile() const {
  std::string name = preferences_.getString(kGuestNameKey);
  if (name.empty()) return std::nullopt;
  return GuestProfile{std::move(name), preferences_.getInt(kGuestGenderKey, 0) == 1 ? 1 : 0};
}

bool Settings::HasLanguage() const { return preferences_.hasKey(kLanguageKey); }

std::optional<int> Settings::languageFromName(std::string_view name) {
  // The match is exact and case-sensitive: "english" gives nothing, and start() then applies no
  // language.
  if (name == "Armenian") return 0;
  if (name == "English") return 1;
  if (name == "Russian") return 2;
  return std::nullopt;
}

void Settings::store() { preferences_.save(); }

std::string systemReleaseText() {
  utsname info{};
  if (uname(&info) != 0) return {};
  return info.release;
}

std::string machineModelText() {
  std::ifstream in("/sys/class/dmi/id/product_name");
  std::string model;
  if (in) std::getline(in, model);
  // An absent or blank product name leaves this empty, and the machine type from uname, such as
  // "x86_64", is used instead.
  model = trimmed(model);
  if (!model.empty()) return model;
  utsname info{};
  if (uname(&info) != 0) return {};
  return info.machine;
}

}  // namespace tess::link
