#pragma once
// Downloaded pictures kept on disk: one folder, one file per picture address, named by the hex
// SHA-256 of the address followed by ".png" (no text of the server ever becomes part of a path).
// A picture is read from its file when that decodes; otherwise it is downloaded (http or https
// only, with the size, time and decode limits of the texture download, no headers and so no token),
// written under a temporary name and renamed into place, so a file is always whole. A cached file
// that no longer decodes is removed and fetched again.
//
// Main thread: completions run where the HTTP client delivers them.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/net/http_client.h"
#include "link/texture_download.h"
#include "platform/image/bitmap.h"

namespace tess::net {

class PictureCache {
 public:
  using Done = std::function<void(image::BitmapPtr picture)>;
  using CaFileSource = std::function<std::string()>;

  PictureCache(std::filesystem::path folder, HttpClient& http, TextureLimits limits = {}, CaFileSource caFile = {});

  // "<64 hex digits>.png".
  static std::string FileNameFor(std::string_view url);
  std::filesystem::path PathFor(std::string_view url) const { return folder_ / FileNameFor(url); }
  const std::filesystem::path& folder() const { return folder_; }

  // The picture of `url`; `done` gets null for an empty or non-http(s) address, a failed download
  // or bytes that do not decode (logged). A cached picture is handed over at once.
  void Get(const std::string& url, Done done);

 private:
  image::BitmapPtr readCached(const std::filesystem::path& file) const;
  static void store(const std::filesystem::path& folder, const std::filesystem::path& file, const std::string& bytes);

  std::filesystem::path folder_;
  HttpClient& http_;
  TextureLimits limits_;
  CaFileSource caFile_;
};

}  // namespace tess::net
