#pragma once
// CPU-side RGBA images: what a decoded picture file or download is, and what the renderers upload.

#include <cstdint>
#include <memory>
#include <vector>

namespace tess::image {

// An RGBA image in memory: 4 bytes per pixel in the order R, G, B, A, not premultiplied, rows top to
// bottom with no padding. Renderers upload a bitmap once and keep the texture while the bitmap lives;
// call touch() after changing the pixels so they upload it again.
class Bitmap {
 public:
  Bitmap(int width, int height);  // transparent black
  Bitmap(int width, int height, std::vector<uint8_t> rgba);  // rgba.size() must be width*height*4

  int width() const { return width_; }
  int height() const { return height_; }
  uint64_t id() const { return id_; }            // unique for the process's lifetime
  uint64_t version() const { return version_; }  // grows with each touch()
  void touch() { ++version_; }

  const uint8_t* data() const { return pixels_.data(); }
  uint8_t* data() { return pixels_.data(); }
  const std::vector<uint8_t>& pixels() const { return pixels_; }

  struct Pixel {
    uint8_t r, g, b, a;
    bool operator==(const Pixel&) const = default;
  };
  Pixel at(int x, int y) const;
  void set(int x, int y, Pixel p);

 private:
  int width_;
  int height_;
  uint64_t id_;
  uint64_t version_ = 0;
  std::vector<uint8_t> pixels_;
};

using BitmapPtr = std::shared_ptr<const Bitmap>;

}  // namespace tess::image
