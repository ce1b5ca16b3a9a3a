// Downloaded picture bytes through the decoder with its caps: the first byte picks the caps (the
// defaults, or small ones), the rest are the reply's bytes. A picture comes back only when it is
// within every cap and of the size its header declares; otherwise the error says why.

#include "fuzz_support.h"
#include "link/texture_download.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tess;
  fuzz::installDiscardingLog();
  if (size == 0) return 0;
  net::TextureLimits limits;
  switch (data[0] % 4) {
    case 1: limits.maxSide = 64; break;
    case 2: limits.maxBytes = 4096; break;
    case 3:
      limits.maxSide = 16;
      limits.maxBytes = 1024;
      break;
    default: break;
  }
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  std::string error;
  const image::BitmapPtr picture = net::decodeTexture(bytes, limits, error);
  TESS_FUZZ_CHECK((picture != nullptr) == error.empty());
  if (!picture) return 0;
  const auto header = net::readImageHeader(bytes);
  TESS_FUZZ_CHECK(header.has_value());
  TESS_FUZZ_CHECK(bytes.size() <= limits.maxBytes);
  TESS_FUZZ_CHECK(picture->width() == header->size.width && picture->height() == header->size.height);
  TESS_FUZZ_CHECK(picture->width() <= limits.maxSide && picture->height() <= limits.maxSide);
  return 0;
}
