/*
 * Keeps typed values in a sorted map and mirrors them to a JSON file. The setters and deletions
 * change only the map and raise a dirty flag when something really differs; save() goes to disk
 * only while that flag is up. Loading happens once, in the constructor, and either replaces the
 * whole map or leaves it empty and moves the damaged file away. Writing goes through a temporary
 * file, a flush to disk and a rename, and the flag is lowered only after the rename has worked.
 * The destructor makes a last attempt to save what is still pending.
 */
#include "platform/storage/preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace tess {

// ---- MemoryPreferences ----------------------------------------------------------------------------

bool MemoryPreferences::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::string MemoryPreferences::getString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
  }
  return std::string(fallback);
}

// No conversion takes place: a stored float 2.0 read here gives the fallback, not 2.
int MemoryPreferences::getInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (const auto* i = std::get_if<int>(&it->second)) return *i;
  }
  return fallback;
}

// An int is not widened either. A file edited by hand to hold 2 instead of 2.0 loads as an int, so
// this returns the fallback for it.
float MemoryPreferences::getFloat(std::string_view key, float fallback) const {
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (const auto* f = std::get_if<float>(&it->second)) return *f;
  }
  return fallback;
}

// All typed setters end here. Variants compare the held type before the value, so replacing int 1
// with float 1.0 counts as a change and marks the map dirty.
void MemoryPreferences::set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;  // unchanged: nothing to save
  if (it != values_.end()) {
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
  dirty_ = true;
}

void MemoryPreferences::setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

void MemoryPreferences::setInt(std::string_view key, int value) { set(key, value); }

// The JSON library would write such a number as null, which load() skips, so the value would be
// lost at the next start. NaN also differs from itself, so set() would see a change on every call.
void MemoryPreferences::setFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    Log::error("preferences: '{}' refused: {} cannot be stored; the value stays as it was", key, value);
    return;
  }
  set(key, value);
}

// An absent key leaves the flag alone, so deleting it repeatedly causes no writes.
void MemoryPreferences::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void MemoryPreferences::deleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

// ---- FilePreferences ------------------------------------------------------------------------------

namespace {

// Appends to the full name instead of replacing the extension: preferences.json becomes
// preferences.json.tmp. The result stays in the same directory, so the renames do not cross file
// systems.
std::filesystem::path withSuffix(const std::filesystem::path& file, const char* suffix) {
  std::filesystem::path p = file;
  p += suffix;
  return p;
}

// Readable by the user alone: the preferences hold the guest's identity token.
bool writeWhole(const std::filesystem::path& path, const std::string& text, std::string& error) {
  // The mode is given at creation, and the later rename carries it over to the real file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  std::FILE* f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
  // Covers a failed open and a failed fdopen. In the second case the descriptor still belongs to
  // this function and must be closed; after success fclose closes it. The error text is taken
  // first because close may change errno.
  if (!f) {
    error = std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  // The order matters: fflush hands the buffered text to the kernel, and only then can fsync push
  // it to the disk. Each step is skipped once an earlier one has failed.
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = ok && std::fflush(f) == 0;
  ok = ok && ::fsync(::fileno(f)) == 0;
  if (!ok) error = std::strerror(errno);
  // fclose runs in every case to release the stream, but its error is reported only when nothing
  // failed before it, so the first cause is kept.
  if (std::fclose(f) != 0 && ok) {
    error = std::strerror(errno);
    ok = false;
  }
  return ok;
}

// Makes the rename itself durable; failure here is not worth failing the save for.
void syncDirectory(const std::filesystem::path& dir) {
  // A bare file name has an empty parent path, which stands for the current directory.
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

FilePreferences::FilePreferences(std::filesystem::path file) : file_(std::move(file)) { load(); }

FilePreferences::~FilePreferences() {
  try {
    // The check is needed because save() logs an error for a blocked file even when nothing has
    // changed.
    if (dirty()) save();
  } catch (...) {
    // save() reports its own failures; nothing may leave a destructor.
  }
}

std::filesystem::path FilePreferences::defaultFile() {
  std::filesystem::path base;
  // A variable that is set but empty counts as unset. With neither variable usable, the path
  // becomes relative: ./.config/tessarine/preferences.json.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home && *home ? home : ".") / ".config";
  }
  return base / "tessarine" / "preferences.json";
}

// Values are collected in a separate map and taken over only at the end, so a damaged file never
// leaves half its contents behind. A single unsuitable member is skipped without rejecting the
// rest.
void FilePreferences::load() {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;  // first run: nothing stored yet

  std::string problem;
  std::map<std::string, Value, std::less<>> loaded;
  std::ifstream in(file_, std::ios::binary);
  std::stringstream text;
  // Inserting a stream buffer that yields no characters sets the fail state, so an empty file also
  // ends up here.
  if (!in || !(text << in.rdbuf())) {
    problem = "unreadable";
  } else {
    const auto json = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
      problem = "not valid JSON";
    } else if (!json.is_object()) {
      problem = "not a JSON object";
    } else {
      for (const auto& [key, value] : json.items()) {
        if (value.is_string()) {
          loaded.emplace(key, value.get<std::string>());
        } else if (value.is_number_integer()) {
          // Unsigned numbers are capped before the cast so that they cannot turn negative.
          // 18446744073709551615 would otherwise become -1 and pass the int check; capped to
          // 9223372036854775807, it is rejected.
          const auto wide = value.is_number_unsigned() ? static_cast<long long>(std::min<unsigned long long>(
                                                             value.get<unsigned long long>(),
                                                             std::numeric_limits<long long>::max()))
                                                       : value.get<long long>();
          if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
            Log::warning("preferences: '{}' in {} is out of range for an int; ignored", key, file_.string());
            continue;
          }
          loaded.emplace(key, static_cast<int>(wide));
        } else if (value.is_number_float()) {
          const double wide = value.get<double>();
          // Checked while still a double, because converting a value beyond the float range is
          // undefined.
          if (!(std::fabs(wide) <= std::numeric_limits<float>::max())) {
            Log::warning("preferences: '{}' in {} is out of range for a float; ignored", key, file_.string());
            continue;
          }
          loaded.emplace(key, static_cast<float>(wide));
        } else {
          Log::warning("preferences: '{}' in {} is a {}, not a string or a number; ignored", key, file_.string(),
                       value.type_name());
        }
      }
    }
  }
  if (problem.empty()) {
    replaceAll(std::move(loaded));
    markClean();
    return;
  }

  // Keep the damaged file for inspection; never write over it.
  const auto aside = withSuffix(file_, ".corrupt");
  // The rename replaces an earlier .corrupt file, so only the latest damaged one is kept.
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    // Blocks every save for the life of this object, since a write would replace the damaged file.
    writable_ = false;
    Log::error("preferences: {} is {} and could not be moved to {} ({}); using defaults and not saving",
               file_.string(), problem, aside.string(), ec.message());
  } else {
    Log::warning("preferences: {} is {}; using defaults, the old file is kept as {}", file_.string(), problem,
                 aside.string());
  }
}

bool FilePreferences::save() {
  if (!writable_) {
    Log::error("preferences: not saved: the damaged file {} is still in the way", file_.string());
    return false;
  }
  if (!dirty()) return true;
  try {
    return write();
  } catch (const std::exception& e) {
    Log::error("preferences: could not save {}: {}; the stored preferences are unchanged", file_.string(), e.what());
    return false;
  }
}

bool FilePreferences::write() {
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [key, value] : values()) {
    // The held type decides the JSON form: int 2 is written as 2 and float 2 as 2.0, which is how
    // load() tells them apart. The key is captured by an initialiser because it is a structured
    // binding.
    std::visit([&json, &key = key](const auto& v) { json[key] = v; }, value);
  }
  // Text that is not valid UTF-8 (in a key or a value) is written with replacement characters.
  const std::string text = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

  std::error_code ec;
  const auto dir = file_.parent_path();
  // An error here is not checked, as opening the temporary file then fails and reports the cause.
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  const auto temporary = withSuffix(file_, ".tmp");
  std::string error;
  if (!writeWhole(temporary, text, error)) {
    std::filesystem::remove(temporary, ec);
    Log::error("preferences: could not write {}: {}; the stored preferences are unchanged", temporary.string(),
               error);
    return false;
  }
  std::filesystem::rename(temporary, file_, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    Log::error("preferences: could not replace {}: {}; the stored preferences are unchanged", file_.string(),
               ec.message());
    return false;
  }
  syncDirectory(dir);
  // Reached only after the new file is in place. After any failure the values stay dirty, so the
  // next save() or the destructor tries again.
  markClean();
  return true;
}

}  // namespace tess
