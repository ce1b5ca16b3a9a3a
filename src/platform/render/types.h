#pragma once
// Plain value types shared by the renderer, the sprites and the texts: colours, points, rectangles,
// 2D affine transforms; the CPU-side RGBA bitmaps come from platform/image.
//
// Coordinates: local and screen coordinates grow to the right and DOWN. A Rect's (x, y) is its
// top-left corner; an image drawn into a rect shows its top-left texel at (x, y).

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/image/bitmap.h"

namespace tess::render {

struct Color {
  float r = 1.f, g = 1.f, b = 1.f, a = 1.f;  // each 0..1, not premultiplied

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}

  // "#RRGGBB" or "#RRGGBBAA" (the '#' is optional, case-insensitive). nullopt when malformed.
  static std::optional<Color> fromHex(std::string_view hex);
  // 0xRRGGBB with an opaque alpha.
  static constexpr Color rgb(uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, 1.f};
  }
  static constexpr Color white() { return {1.f, 1.f, 1.f, 1.f}; }
  static constexpr Color black() { return {0.f, 0.f, 0.f, 1.f}; }
  static constexpr Color clear() { return {0.f, 0.f, 0.f, 0.f}; }

  Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Component-wise product (tints multiply).
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  bool operator==(const Color&) const = default;
};

struct Vec2 {
  float x = 0.f, y = 0.f;
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  bool operator==(const Vec2&) const = default;
};

struct Rect {
  float x = 0.f, y = 0.f, w = 0.f, h = 0.f;
  float right() const { return x + w; }
  float bottom() const { return y + h; }
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
  // The overlap of two rects; an empty rect (w or h 0) when they do not overlap.
  Rect intersect(const Rect& o) const;
  bool empty() const { return w <= 0.f || h <= 0.f; }
  bool operator==(const Rect&) const = default;
};

// A rectangle of whole pixels: x0 <= x < x1, y0 <= y < y1. Empty when either span is.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  // The pixels a rect touches: floor of its left and top, ceiling of its right and bottom. A rect
  // beyond +-2^24 pixels is cut there; one with a NaN edge is empty.
  static PixelRect covering(const Rect& r);

  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  long long area() const { return empty() ? 0 : static_cast<long long>(width()) * height(); }
  // The overlap; an empty rect when there is none.
  PixelRect intersect(const PixelRect& o) const;
  // The smallest rect holding both; an empty one counts as nothing.
  PixelRect unite(const PixelRect& o) const;
  bool overlaps(const PixelRect& o) const { return !intersect(o).empty(); }
  bool contains(const PixelRect& o) const { return o.empty() || intersect(o) == o; }
  Rect toRect() const { return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(width()), static_cast<float>(height())}; }
  bool operator==(const PixelRect&) const = default;
};

// A 2x3 matrix mapping local coordinates to screen pixels:
//   screen.x = a * x + c * y + tx
//   screen.y = b * x + d * y + ty
struct Affine2D {
  float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

  static Affine2D identity() { return {}; }
  static Affine2D translation(float x, float y) { return {1.f, 0.f, 0.f, 1.f, x, y}; }
  static Affine2D scaling(float sx, float sy) { return {sx, 0.f, 0.f, sy, 0.f, 0.f}; }
  // Clockwise on screen for positive angles (y grows down).
  static Affine2D rotation(float radians);

  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this * o: applies o first, then this.
  Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // nullopt when the matrix cannot be inverted (zero scale).
  std::optional<Affine2D> inverse() const;
  bool operator==(const Affine2D&) const = default;
};

// Bitmaps are the image library's; the renderer draws them under these names.
using Bitmap = image::Bitmap;
using BitmapPtr = image::BitmapPtr;

}  // namespace tess::render
