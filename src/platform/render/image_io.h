#pragma once
// PNG and other image files to and from bitmaps (SDL2_image).

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/render/types.h"

namespace tess::render {

// Writes the bitmap as a PNG. False (logged with the path and the reason) on failure; an existing
// file at `path` is only replaced once the new one is complete.
bool savePng(const Bitmap& bitmap, const std::string& path);
// Reads a PNG, JPEG or other image SDL2_image knows. nullopt (logged) when it cannot.
std::optional<Bitmap> loadImageFile(const std::string& path);
// Decodes image bytes in memory (a downloaded texture). nullopt (logged) when they are not an image.
std::optional<Bitmap> decodeImage(std::span<const uint8_t> bytes);

}  // namespace tess::render
