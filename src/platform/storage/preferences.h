#pragma once
// The device's preference storage: string, int and float values under text keys.
//
// A value is stored with its type; reading it as another type gives the default. Setting a value
// that is already stored changes nothing, so a save after it writes nothing. A float that is not
// finite (infinite, not a number) has no JSON form: setting it is refused with a logged error.
// FilePreferences keeps one JSON object in a file and writes it atomically (a temporary file beside
// it, flushed, then renamed over it), so a crash leaves either the old file or the new one. A file
// that cannot be read or parsed gives empty preferences, a logged warning, and is moved aside to
// "<file>.corrupt" before anything is written again. Nothing here throws: text that is not valid
// UTF-8 is written with replacement characters, and a failed save is logged and returns false.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace tess {

class Preferences {
 public:
  virtual ~Preferences() = default;

  virtual bool hasKey(std::string_view key) const = 0;
  virtual std::string getString(std::string_view key, std::string_view fallback = {}) const = 0;
  virtual int getInt(std::string_view key, int fallback = 0) const = 0;
  virtual float getFloat(std::string_view key, float fallback = 0.f) const = 0;

  virtual void setString(std::string_view key, std::string_view value) = 0;
  virtual void setInt(std::string_view key, int value) = 0;
  virtual void setFloat(std::string_view key, float value) = 0;

  virtual void deleteKey(std::string_view key) = 0;
  virtual void deleteAll() = 0;
  // Writes pending changes to the backing store; false (with a logged error) when that failed. Only
  // writes when something changed since the last save.
  virtual bool save() = 0;
};

// The values and their typed access, shared by both backends.
class MemoryPreferences : public Preferences {
 public:
  using Value = std::variant<std::string, int, float>;

  bool hasKey(std::string_view key) const override;
  std::string getString(std::string_view key, std::string_view fallback = {}) const override;
  int getInt(std::string_view key, int fallback = 0) const override;
  float getFloat(std::string_view key, float fallback = 0.f) const override;
  void setString(std::string_view key, std::string_view value) override;
  void setInt(std::string_view key, int value) override;
  void setFloat(std::string_view key, float value) override;
  void deleteKey(std::string_view key) override;
  void deleteAll() override;
  bool save() override { return true; }

  const std::map<std::string, Value, std::less<>>& values() const { return values_; }
  std::size_t size() const { return values_.size(); }

 protected:
  void replaceAll(std::map<std::string, Value, std::less<>> values) { values_ = std::move(values); }
  bool dirty() const { return dirty_; }
  void markClean() { dirty_ = false; }

 private:
  void set(std::string_view key, Value value);

  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
};

class FilePreferences : public MemoryPreferences {
 public:
  // Loads `file` now (a missing file is simply empty).
  explicit FilePreferences(std::filesystem::path file);
  // Saves pending changes (a failure is logged, never thrown).
  ~FilePreferences() override;

  bool save() override;

  const std::filesystem::path& file() const { return file_; }

  // $XDG_CONFIG_HOME/tessarine/preferences.json, or ~/.config/tessarine/preferences.json.
  static std::filesystem::path defaultFile();

 private:
  void load();
  bool write();

  std::filesystem::path file_;
  bool writable_ = true;  // false when a damaged file could not be moved aside
};

}  // namespace tess
