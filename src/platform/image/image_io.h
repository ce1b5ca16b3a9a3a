#pragma once
// PNG and other image files to and from bitmaps (SDL2_image).

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/image/bitmap.h"

namespace tess::image {

// Writes the bitmap as a PNG. False (logged with the path and the reason) on failure; an existing
// file at `path` is only replaced once the new one is complete.
bool savePng(const Bitmap& bitmap, const std::string& path);
// Reads a PNG, JPEG or other image SDL2_image knows. nullopt (logged) when it cannot.
std::optional<Bitmap> loadImageFile(const std::string& path);
enum class ImageFormat { Png, Jpeg };

// Decodes image bytes in memory (a downloaded texture) as `format` and nothing else: the bytes are
// never run through the image library's detection of other types. nullopt (logged) when they are
// not a picture of that format.
std::optional<Bitmap> decodeImage(std::span<const uint8_t> bytes, ImageFormat format);

}  // namespace tess::image
