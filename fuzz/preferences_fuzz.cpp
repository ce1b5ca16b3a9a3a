// The preferences file: any file content is loaded, saved and loaded again; then values set from the
// input (keys and texts of any bytes, any float) are saved and loaded again. Loading and saving never
// end the process, and what a save keeps reads back: every integer, every finite float and every
// text that is valid UTF-8.
//
// The input's first byte picks the part: even, the rest is a file's content; odd, the rest is lines
// of "<kind><key>=<value>" with kind 's' (a text), 'i' (an int from the digits) or 'f' (a float from
// the value's first four bytes).

#include <cstring>
#include <map>
#include <string>
#include <variant>

#include "fuzz_support.h"
#include "platform/core/utf8.h"
#include "platform/storage/preferences.h"

namespace {

using namespace tess;

// What a reload must give back of the values that were saved.
void checkKept(const MemoryPreferences::Value& saved, const FilePreferences& reloaded, const std::string& key) {
  if (!isValidUtf8(key)) return;
  if (const auto* text = std::get_if<std::string>(&saved)) {
    if (!isValidUtf8(*text)) return;
    TESS_FUZZ_CHECK(reloaded.hasKey(key) && reloaded.getString(key, "\x01missing") == *text);
  } else if (const auto* integer = std::get_if<int>(&saved)) {
    TESS_FUZZ_CHECK(reloaded.hasKey(key) && reloaded.getInt(key, *integer ^ 1) == *integer);
  } else if (const auto* number = std::get_if<float>(&saved); number && std::isfinite(*number)) {
    TESS_FUZZ_CHECK(reloaded.hasKey(key) && reloaded.getFloat(key, 0.f) == *number);
  }
}

void setFromLine(FilePreferences& preferences, std::string_view line) {
  if (line.size() < 2) return;
  const char kind = line.front();
  line.remove_prefix(1);
  const std::size_t equals = line.find('=');
  const std::string key(line.substr(0, equals));
  const std::string_view value = equals == std::string_view::npos ? std::string_view{} : line.substr(equals + 1);
  if (kind == 's') {
    preferences.setString(key, value);
  } else if (kind == 'i') {
    std::uint32_t n = 0;
    for (char c : value) n = n * 7 + static_cast<std::uint32_t>(c & 0x0F);  // wraps: any int
    preferences.setInt(key, static_cast<int>(n));
  } else if (kind == 'f') {
    float f = 0;
    if (!value.empty()) std::memcpy(&f, value.data(), std::min(value.size(), sizeof f));
    preferences.setFloat(key, f);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::installDiscardingLog();
  if (size == 0) return 0;
  const auto& folder = fuzz::scratchFolder("preferences");
  fuzz::resetFolder(folder);
  const auto file = folder / "preferences.json";
  const std::string_view rest = fuzz::asText(data + 1, size - 1);

  std::map<std::string, MemoryPreferences::Value, std::less<>> saved;
  {
    if ((data[0] & 1) == 0) fuzz::writeFile(file, rest);
    FilePreferences preferences(file);
    if ((data[0] & 1) != 0) {
      for (std::string_view line : fuzz::split(rest, "\n")) setFromLine(preferences, line);
    } else {
      // Write back every value that was read, so the save has something to do.
      const auto values = preferences.values();
      for (const auto& [key, value] : values) {
        std::visit([&, &key = key](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::string>) preferences.setString(key, v);
          if constexpr (std::is_same_v<V, int>) preferences.setInt(key, v);
          if constexpr (std::is_same_v<V, float>) preferences.setFloat(key, v);
        }, value);
      }
    }
    saved = preferences.values();
    preferences.save();
  }
  FilePreferences reloaded(file);
  for (const auto& [key, value] : saved) checkKept(value, reloaded, key);
  return 0;
}
