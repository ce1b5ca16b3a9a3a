/*
 * Saves a frame as a PNG through the virtual readPixels(), so a renderer has to supply only its
 * pixels.
 */
#include "platform/render/renderer.h"

#include "platform/core/log.h"
#include "platform/image/image_io.h"

namespace tess::render {

bool Renderer::saveScreenshotPng(const std::string& path) {
  std::optional<Bitmap> pixels = readPixels();
  if (!pixels) {
    Log::error("screenshot: this renderer cannot read its pixels; {} not written", path);
    return false;
  }
  return image::savePng(*pixels, path);
}

}  // namespace tess::render
