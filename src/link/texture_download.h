#pragma once
// Pictures fetched over HTTPS into a bitmap: players' avatars and gift pictures. Only PNG and JPEG
// are taken; the reply's size is capped, the picture's width and height are read from its header
// and checked before anything is decoded, and the download has its own time limit.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "platform/net/http_client.h"
#include "platform/image/image_io.h"
#include "platform/image/bitmap.h"

namespace tess::net {

struct TextureLimits {
  std::size_t maxBytes = 2 * 1024 * 1024;
  int maxSide = 2048;
  std::chrono::milliseconds connectTimeout{5000};
  std::chrono::milliseconds totalTimeout{10000};
};

struct TextureResult {
  image::BitmapPtr texture;  // null on failure
  int status = 0;             // the HTTP status; 0 when no reply came
  std::string error;          // what went wrong; empty on success
  bool ok() const { return texture != nullptr; }
};

struct ImageSize {
  int width = 0;
  int height = 0;
  bool operator==(const ImageSize&) const = default;
};

struct ImageHeader {
  image::ImageFormat format = image::ImageFormat::Png;
  ImageSize size;
};

// The format and size a PNG or JPEG file declares in its header; nothing for other bytes or a
// broken header.
std::optional<ImageHeader> readImageHeader(std::span<const std::uint8_t> bytes);
std::optional<ImageSize> declaredImageSize(std::span<const std::uint8_t> bytes);

// Checks and decodes downloaded bytes: the size cap, the header, the side cap, then a decoder of the
// header's format only (a JPEG header followed by another type's data is refused); `error` says why
// when nothing comes back.
image::BitmapPtr decodeTexture(std::span<const std::uint8_t> bytes, const TextureLimits& limits, std::string& error);

// GET of `url` (trusting `caFile` beside the system's roots); `done` runs once, through the client's
// deliverer, with the picture or the reason there is none.
void DownloadTexture(HttpClient& http, std::string url, std::string caFile, const TextureLimits& limits,
                     std::function<void(TextureResult)> done);

}  // namespace tess::net
