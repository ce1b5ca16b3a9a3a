/*
 * Converts between Bitmap objects and image files or encoded bytes by way of SDL surfaces. Both
 * readers end in fromSurface, which takes over the decoded surface, and savePng wraps the bitmap's
 * own pixels for the encoder. Failures are logged here and come back as nullopt or false.
 */
#include "platform/image/image_io.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/core/log.h"

namespace tess::image {

namespace {

// Takes ownership of `surface`; null means the decoder failed, so its error is logged here for
// both readers.
std::optional<Bitmap> fromSurface(SDL_Surface* surface, std::string_view what) {
  if (!surface) {
    Log::error("image: cannot read {}: {}", what, IMG_GetError());
    return std::nullopt;
  }
  // RGBA32 names the byte order R, G, B, A on any CPU, which is the layout Bitmap keeps.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) {
    Log::error("image: cannot convert {}: {}", what, SDL_GetError());
    return std::nullopt;
  }
  Bitmap bitmap(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  // Rows are copied one by one because the surface's pitch may be larger than a packed row: 3
  // pixels take 12 bytes in the bitmap, whatever the pitch.
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
    std::copy(row, row + static_cast<size_t>(rgba->w) * 4, bitmap.data() + static_cast<size_t>(y) * rgba->w * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return bitmap;
}

}  // namespace

bool savePng(const Bitmap& bitmap, const std::string& path) {
  if (bitmap.width() == 0 || bitmap.height() == 0) {
    Log::error("image: cannot write {}: the image is empty", path);
    return false;
  }
  // The surface borrows the bitmap's pixels without copying, so it must be freed while the bitmap
  // is alive. Saving only reads them, hence the const_cast.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(bitmap.data()), bitmap.width(),
                                                            bitmap.height(), 32, bitmap.width() * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::error("image: cannot write {}: {}", path, SDL_GetError());
    return false;
  }
  // Written beside the target and renamed, so a failed write never leaves half a file behind.
  std::string partial = path + ".partial";
  int status = IMG_SavePNG(surface, partial.c_str());
  SDL_FreeSurface(surface);
  if (status != 0) {
    Log::error("image: cannot write {}: {}", path, IMG_GetError());
    std::remove(partial.c_str());
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(partial, path, ec);
  if (ec) {
    Log::error("image: cannot write {}: {}", path, ec.message());
    std::remove(partial.c_str());
    return false;
  }
  return true;
}

std::optional<Bitmap> loadImageFile(const std::string& path) { return fromSurface(IMG_Load(path.c_str()), path); }

std::optional<Bitmap> decodeImage(std::span<const uint8_t> bytes, ImageFormat format) {
  if (bytes.empty()) {
    Log::error("image: cannot decode an empty buffer");
    return std::nullopt;
  }
  // SDL_RWFromConstMem takes its size as an int; a larger count would be cut off by the cast.
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    Log::error("image: cannot decode {} bytes at once", bytes.size());
    return std::nullopt;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return fromSurface(nullptr, "image bytes");
  // The format's own loader: IMG_Load_RW and IMG_LoadTyped_RW would look for other types first.
  SDL_Surface* surface = format == ImageFormat::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
  // The loaders leave the stream open, and the surface has its own pixels, so the stream can go
  // before the conversion.
  SDL_RWclose(rw);
  return fromSurface(surface, format == ImageFormat::Png ? "PNG bytes" : "JPEG bytes");
}

}  // namespace tess::image
