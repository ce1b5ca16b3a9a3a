#pragma once
// Copying RGBA pixels over others with blending, as SDL's surface blits do it for RGBA32 pixels
// with the blend mode BLEND: the same arithmetic, so a frame drawn with these copies shows exactly
// the pixels SDL's copies show (the renderer tests compare the two). Faster than SDL's blits with a
// colour or alpha modulation, which work a channel at a time through generic code; transparent
// source pixels are skipped.

#include <cstdint>
#include <cstring>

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
// One pixel of the same.
inline void blendPixel(const std::uint8_t* from, std::uint8_t* to, Modulation mod);

// ---- The arithmetic, for the per-pixel loops of the renderer.

// x / 255 for 0 <= x <= 255 * 255, without a division.
inline unsigned div255(unsigned x) { return (x + 1u + (x >> 8)) >> 8; }

// Without a modulation SDL takes its fast path for pixels with their own alpha: an opaque pixel is
// copied, a transparent one leaves the pixel under it, and the others are mixed in 256ths
// (x * a >> 8), alpha as if the source's were 255.
inline void blendPlainPixel(const std::uint8_t* s, std::uint8_t* d) {
  const unsigned sa = s[3];
  if (sa == 0) return;
  if (sa == 255) {
    std::memcpy(d, s, 4);
    return;
  }
  const unsigned keep = 255 - sa;
  d[0] = static_cast<std::uint8_t>(((s[0] * sa) >> 8) + ((keep * d[0]) >> 8));
  d[1] = static_cast<std::uint8_t>(((s[1] * sa) >> 8) + ((keep * d[1]) >> 8));
  d[2] = static_cast<std::uint8_t>(((s[2] * sa) >> 8) + ((keep * d[2]) >> 8));
  d[3] = static_cast<std::uint8_t>(((255 * sa) >> 8) + ((keep * d[3]) >> 8));
}

// With a modulation SDL's generic blit: colour and alpha multiplied by the modulation, the colour
// by its alpha, then over the pixel under it, each step divided by 255 and rounded down. (A
// factor of 255 changes nothing, so no step needs to be left out.)
inline void blendModulatedPixel(const std::uint8_t* s, std::uint8_t* d, Modulation mod) {
  const unsigned sa = div255(s[3] * mod.a);
  if (sa == 0) return;  // leaves every channel as it was
  const unsigned sr = div255(div255(s[0] * mod.r) * sa);
  const unsigned sg = div255(div255(s[1] * mod.g) * sa);
  const unsigned sb = div255(div255(s[2] * mod.b) * sa);
  const unsigned keep = 255 - sa;
  d[0] = static_cast<std::uint8_t>(sr + div255(keep * d[0]));
  d[1] = static_cast<std::uint8_t>(sg + div255(keep * d[1]));
  d[2] = static_cast<std::uint8_t>(sb + div255(keep * d[2]));
  d[3] = static_cast<std::uint8_t>(sa + div255(keep * d[3]));
}

inline void blendPixel(const std::uint8_t* from, std::uint8_t* to, Modulation mod) {
  if (mod.none())
    blendPlainPixel(from, to);
  else
    blendModulatedPixel(from, to, mod);
}

}  // namespace tess::render
