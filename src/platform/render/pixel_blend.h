#pragma once
// Copying RGBA pixels over others with blending, as SDL's surface blits do it for RGBA32 pixels
// with the blend mode BLEND: the same arithmetic, so a frame drawn with these copies shows exactly
// the pixels SDL's copies show (the renderer tests compare the two). Faster than SDL's blits with a
// colour or alpha modulation, which work a channel at a time through generic code; transparent
// source pixels are skipped.

#include <cstdint>

namespace tess::render {

struct PixelBlock {
  const std::uint8_t* pixels = nullptr;  // the top-left pixel of the block
  int pitch = 0;                         // bytes from one row to the next
};

struct Modulation {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  bool none() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

// Blends `width` x `height` pixels of `from` over `to` (pitch `toPitch`), each source pixel's
// colour and alpha multiplied by `mod` first.
void blendPixels(PixelBlock from, std::uint8_t* to, int toPitch, int width, int height, Modulation mod);

}  // namespace tess::render
