// Request-body bytes, the JSON files of the persistent data directory and the widget bindings.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/core/utf8.h"
#include "shell/extensions.h"

namespace tess::QuillonExtensions {
namespace {

// Built on first use, so the path is ready whenever it is first asked for. It points below the
// system's temporary directory until SetPersistentDataPath replaces it.
std::filesystem::path& persistentDataPath() {
  static std::filesystem::path path = std::filesystem::temp_directory_path() / "tessarine";
  return path;
}

}  // namespace

std::vector<std::uint8_t> GetASCIIBytes(std::string_view str) {
  std::vector<std::uint8_t> out;
  out.reserve(str.size());
  for (char32_t cp : decodeUtf8(str)) out.push_back(cp < 0x80 ? static_cast<std::uint8_t>(cp) : 0x3F);
  return out;
}

std::vector<std::uint8_t> GetUTF8Bytes(std::string_view str) {
  const std::string valid = toValidUtf8(str);
  return std::vector<std::uint8_t>(valid.begin(), valid.end());
}

void SetPersistentDataPath(std::filesystem::path directory) { persistentDataPath() = std::move(directory); }
// Returns a reference to the shared path, so a later SetPersistentDataPath shows through it.
const std::filesystem::path& PersistentDataPath() { return persistentDataPath(); }

bool SaveToJson(std::string_view s, std::string_view name) {
  namespace fs = std::filesystem;
  const fs::path dir = persistentDataPath();
  const fs::path file = dir / (std::string(name) + ".json");
  // The temporary file sits in the target's own directory, which keeps the rename below within one
  // directory instead of crossing file systems.
  const fs::path temp = dir / (std::string(name) + ".json.tmp");
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    Log::error("SaveToJson: cannot make the directory {}: {}", dir.string(), ec.message());
    return false;
  }
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    Log::error("SaveToJson: cannot write {}: {}", temp.string(), std::strerror(errno));
    return false;
  }
  bool ok = std::fwrite(s.data(), 1, s.size(), f) == s.size() && std::fputc('\n', f) != EOF;
  // The call stands to the left of ok so that it runs even after a failed write. The same order
  // below ensures the file is closed on every path, and buffered data may report its error only at
  // these two calls.
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  // Only a fully written and closed file replaces the old one. If this is skipped, ec is still
  // clear and the log says "write failed" instead.
  if (ok) fs::rename(temp, file, ec);
  if (!ok || ec) {
    Log::error("SaveToJson: cannot write {}: {}", file.string(), ec ? ec.message() : "write failed");
    // This call overwrites ec, so the message has to be logged first.
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

Subscription SubscribeTo(scene::Image& image, const rx::Observable<render::SpriteHandle>& source) {
  scene::Handle<scene::Image> target(&image);
  return source.subscribe([target](const render::SpriteHandle& sprite) {
    if (scene::Image* img = target.get()) img->setSprite(sprite);
  });
}

}  // namespace tess::QuillonExtensions
