/*
 * Serves a picture from its file when that decodes and otherwise downloads, checks and keeps it.
 * Get works out the path, tries readCached, and only on a miss sends a request whose completion
 * decodes the body, stores the bytes as received and then hands over the picture. Disk trouble
 * while storing is logged and costs only the cached copy; the caller still gets the picture.
 */
#include "link/picture_cache.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fmt/format.h>

#include "platform/core/log.h"

namespace tess::net {
namespace {

bool downloadable(std::string_view url) { return url.starts_with("https://") || url.starts_with("http://"); }

std::span<const std::uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::atomic<unsigned> g_tempNumber{0};

}  // namespace

PictureCache::PictureCache(std::filesystem::path folder, HttpClient& http, TextureLimits limits, CaFileSource caFile)
    : folder_(std::move(folder)), http_(http), limits_(limits), caFile_(std::move(caFile)) {}

std::string PictureCache::FileNameFor(std::string_view url) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(url.data(), url.size(), digest, &length, EVP_sha256(), nullptr);
  std::string name;
  name.reserve(length * 2 + 4);
  for (unsigned int i = 0; i < length; ++i) name += fmt::format("{:02x}", digest[i]);
  return name + ".png";
}

// A missing file is the ordinary miss and gives null without a warning.
image::BitmapPtr PictureCache::readCached(const std::filesystem::path& file) const {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return nullptr;
  std::string error;
  image::BitmapPtr picture;
  // The size is checked before reading so that an oversized file is not loaded into memory.
  if (size <= limits_.maxBytes) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    picture = decodeTexture(bytesOf(bytes), limits_, error);
  } else {
    error = "the file is larger than a picture may be";
  }
  if (!picture) {
    Log::warning("picture cache: {} is unreadable ({}); it is fetched again", file.filename().string(), error);
    std::filesystem::remove(file, ec);
  }
  return picture;
}

void PictureCache::store(const std::filesystem::path& folder, const std::filesystem::path& file,
                         const std::string& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Process id and counter keep the temporary files of parallel writers apart, as in
  // ".<name>.4711.3.tmp". The file lies in the target folder so that the rename stays within one
  // file system.
  const auto temp = folder / fmt::format(".{}.{}.{}.tmp", file.filename().string(), ::getpid(), ++g_tempNumber);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a full disk shows up in the test below rather than after the
    // rename.
    out.close();
    if (!out) {
      Log::warning("picture cache: cannot write {}", temp.string());
      std::filesystem::remove(temp, ec);
      return;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    Log::warning("picture cache: cannot keep {} ({})", file.string(), ec.message());
    std::filesystem::remove(temp, ec);
  }
}

// `done` may run before Get returns (a cached picture or a refused address) or later from the
// download, so callers have to allow for both.
void PictureCache::Get(const std::string& url, Done done) {
  if (!downloadable(url)) {
    if (!url.empty()) Log::warning("picture cache: only http and https pictures are fetched");
    if (done) done(nullptr);
    return;
  }
  const auto file = PathFor(url);
  if (image::BitmapPtr cached = readCached(file)) {
    if (done) done(std::move(cached));
    return;
  }
  HttpRequest request;
  request.method = "GET";
  request.url = url;
  // Asked for at each download, so a changed path takes effect with the next request.
  request.caFile = caFile_ ? caFile_() : std::string();
  request.connectTimeout = limits_.connectTimeout;
  request.totalTimeout = limits_.totalTimeout;
  request.maxBodyBytes = limits_.maxBytes;
  // The completion holds copies, never this cache: it may run after the cache is gone.
  http_.send(std::move(request), [folder = folder_, limits = limits_, file, done = std::move(done)](HttpResponse response) {
    if (!response.succeeded()) {
      Log::warning("picture cache: the download failed ({})",
                   response.failure != HttpFailure::None ? response.error : "HTTP " + std::to_string(response.status));
      if (done) done(nullptr);
      return;
    }
    std::string error;
    image::BitmapPtr picture = decodeTexture(bytesOf(response.body), limits, error);
    if (!picture) {
      Log::warning("picture cache: the downloaded picture is refused ({})", error);
      if (done) done(nullptr);
      return;
    }
    // Stored before `done` runs, so a Get for the same address from inside it can already find the
    // file.
    store(folder, file, response.body);
    if (done) done(std::move(picture));
  });
}

}  // namespace tess::net
