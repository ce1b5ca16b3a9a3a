/*
 * Stores an image as rows of four-byte RGBA pixels, top-level access being by coordinates that are
 * checked against the size. Each constructed bitmap draws a new id.
 */
#include "platform/image/bitmap.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace tess::image {

namespace {

// Atomic, so bitmaps made on different threads still draw different ids.
std::atomic<uint64_t> nextBitmapId{1};

}  // namespace

// Negative sizes become 0 before the cast, which would otherwise turn -1 into a huge count.
Bitmap::Bitmap(int width, int height)
    : Bitmap(width, height, std::vector<uint8_t>(static_cast<size_t>(std::max(width, 0)) *
                                                 static_cast<size_t>(std::max(height, 0)) * 4, 0)) {}

Bitmap::Bitmap(int width, int height, std::vector<uint8_t> rgba)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), id_(nextBitmapId++), pixels_(std::move(rgba)) {
  // Compares with the clamped size, so a negative width needs empty data.
  if (pixels_.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) {
    throw std::invalid_argument("Bitmap: pixel data does not match its size");
  }
}

Bitmap::Pixel Bitmap::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  // With width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92. The cast keeps the product
  // out of int.
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Bitmap::set(int x, int y, Pixel px) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = px.r;
  p[1] = px.g;
  p[2] = px.b;
  p[3] = px.a;
}

}  // namespace tess::image
