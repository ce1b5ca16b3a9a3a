/*
 * Fetches a picture over HTTP and turns the reply into a bitmap or an error text. DownloadTexture
 * sends the request and hands the body of a successful reply to decodeTexture, which checks the
 * byte count, the header and the side lengths before it pays for decoding. The header readers work
 * directly on the caller's bytes and check the length before they read. No state is kept between
 * calls.
 */
#include "link/texture_download.h"

#include <memory>

namespace tess::net {
namespace {

// The caller must have checked that four bytes exist at `at`. The bytes 00 00 00 0D give 13. Each
// is widened first, because shifting a promoted signed int by 24 could reach the sign bit.
std::uint32_t bigEndian32(std::span<const std::uint8_t> b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
         std::uint32_t{b[at + 3]};
}

std::uint32_t bigEndian16(std::span<const std::uint8_t> b, std::size_t at) {
  return (std::uint32_t{b[at]} << 8) | std::uint32_t{b[at + 1]};
}

std::optional<ImageSize> pngSize(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // The last field read below is the height at bytes 20 to 23, hence 24. The size test must come
  // first, as std::equal does not check the length of b.
  if (b.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), b.begin())) return std::nullopt;
  // The first chunk must be the 13-byte header.
  if (bigEndian32(b, 8) != 13 || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
  const std::uint32_t w = bigEndian32(b, 16);
  const std::uint32_t h = bigEndian32(b, 20);
  // The upper bound keeps the casts to int from turning negative.
  if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return std::nullopt;
  return ImageSize{static_cast<int>(w), static_cast<int>(h)};
}

// Walks the JPEG markers up to the first start-of-frame, which holds the size.
std::optional<ImageSize> jpegSize(std::span<const std::uint8_t> b) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  std::size_t at = 2;
  // Four bytes cover 0xFF, the marker and the two-byte length read below.
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) return std::nullopt;
    const std::uint8_t marker = b[at + 1];
    if (marker == 0xFF) {  // fill byte
      // Advances by one byte only, since the second 0xFF may itself begin the marker: FF FF C0 is
      // read as FF C0.
      ++at;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end of image or scan before any frame
    // These markers carry no length, so only their two bytes are skipped.
    if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      at += 2;
      continue;
    }
    const std::uint32_t length = bigEndian16(b, at + 2);
    // The length counts its own two bytes but not the marker's. With at = 2 and length 16, the
    // next marker is at 20.
    if (length < 2 || at + 2 + length > b.size()) return std::nullopt;
    // C4, C8 and CC lie in the range but do not start a frame.
    const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) {
      // Seven bytes hold the length, the precision, the height and the width, in that order, so
      // the reads below stay inside the segment.
      if (length < 7) return std::nullopt;
      const std::uint32_t h = bigEndian16(b, at + 5);
      const std::uint32_t w = bigEndian16(b, at + 7);
      if (w == 0 || h == 0) return std::nullopt;
      return ImageSize{static_cast<int>(w), static_cast<int>(h)};
    }
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ImageHeader> readImageHeader(std::span<const std::uint8_t> bytes) {
  if (auto s = pngSize(bytes)) return ImageHeader{image::ImageFormat::Png, *s};
  if (auto s = jpegSize(bytes)) return ImageHeader{image::ImageFormat::Jpeg, *s};
  return std::nullopt;
}

std::optional<ImageSize> declaredImageSize(std::span<const std::uint8_t> bytes) {
  const auto header = readImageHeader(bytes);
  return header ? std::optional<ImageSize>(header->size) : std::nullopt;
}

image::BitmapPtr decodeTexture(std::span<const std::uint8_t> bytes, const TextureLimits& limits, std::string& error) {
  if (bytes.size() > limits.maxBytes) {
    error = "the picture is larger than " + std::to_string(limits.maxBytes) + " bytes";
    return nullptr;
  }
  const auto header = readImageHeader(bytes);
  if (!header) {
    error = "the reply is not a PNG or JPEG picture";
    return nullptr;
  }
  const ImageSize* size = &header->size;
  if (size->width > limits.maxSide || size->height > limits.maxSide) {
    error = "the picture is " + std::to_string(size->width) + " x " + std::to_string(size->height) +
            ", more than " + std::to_string(limits.maxSide) + " on a side";
    return nullptr;
  }
  auto bitmap = image::decodeImage(bytes, header->format);
  if (!bitmap) {
    error = header->format == image::ImageFormat::Png ? "the picture cannot be decoded as PNG"
                                                       : "the picture cannot be decoded as JPEG";
    return nullptr;
  }
  // The limits were checked against the header, so a bitmap of another size has not passed them.
  if (bitmap->width() != size->width || bitmap->height() != size->height) {
    error = "the picture's size differs from its header";
    return nullptr;
  }
  return std::make_shared<const image::Bitmap>(std::move(*bitmap));
}

void DownloadTexture(HttpClient& http, std::string url, std::string caFile, const TextureLimits& limits,
                     std::function<void(TextureResult)> done) {
  HttpRequest request;
  request.method = "GET";
  request.url = std::move(url);
  request.caFile = std::move(caFile);
  request.connectTimeout = limits.connectTimeout;
  request.totalTimeout = limits.totalTimeout;
  request.maxBodyBytes = limits.maxBytes;
  // The limits are captured by value, because the reply may come after the caller's object is
  // gone.
  http.send(std::move(request), [limits, done = std::move(done)](HttpResponse response) {
    TextureResult result;
    result.status = static_cast<int>(response.status);
    if (!response.succeeded()) {
      // A transport failure brings its own text; a reply such as 404 becomes "HTTP error 404".
      result.error = response.failure != HttpFailure::None ? response.error
                                                           : "HTTP error " + std::to_string(response.status);
    } else {
      const auto* data = reinterpret_cast<const std::uint8_t*>(response.body.data());
      result.texture = decodeTexture({data, response.body.size()}, limits, result.error);
    }
    if (done) done(std::move(result));
  });
}

}  // namespace tess::net
