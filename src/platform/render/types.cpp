/*
 * Does the arithmetic behind colours, rectangles and 2D transforms, on plain values with no state
 * kept between calls. Malformed colours and singular matrices give nullopt, and rectangles that do
 * not overlap give one of zero size. Float rectangles become whole-pixel ones by rounding
 * outwards.
 */
#include "platform/render/types.h"

#include <algorithm>
#include <cmath>

namespace tess::render {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Color> Color::fromHex(std::string_view hex) {
  if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  float parts[4] = {0.f, 0.f, 0.f, 1.f};
  // Six digits leave alpha at 1. "#FF0080" gives 255, 0 and 128, each divided by 255.
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    int hi = hexDigit(hex[i * 2]);
    int lo = hexDigit(hex[i * 2 + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    parts[i] = static_cast<float>(hi * 16 + lo) / 255.f;
  }
  return Color{parts[0], parts[1], parts[2], parts[3]};
}

Rect Rect::intersect(const Rect& o) const {
  float left = std::max(x, o.x);
  float top = std::max(y, o.y);
  float r = std::min(right(), o.right());
  float b = std::min(bottom(), o.bottom());
  // Rectangles that only share an edge count as not overlapping.
  if (r <= left || b <= top) return {left, top, 0.f, 0.f};
  return {left, top, r - left, b - top};
}

namespace {

constexpr float kPixelLimit = 16777216.f;  // 2^24: every whole number up to it is a float

int pixelEdge(float v) {
  // Converting NaN to int is undefined and clamp would let it through; infinities are handled by
  // the clamp.
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(v, -kPixelLimit, kPixelLimit));
}

}  // namespace

PixelRect PixelRect::covering(const Rect& r) {
  if (std::isnan(r.x) || std::isnan(r.y) || std::isnan(r.w) || std::isnan(r.h)) return {};
  // An x range of 1.2 to 3.1 becomes 1 to 4.
  PixelRect p{pixelEdge(std::floor(r.x)), pixelEdge(std::floor(r.y)), pixelEdge(std::ceil(r.right())),
              pixelEdge(std::ceil(r.bottom()))};
  return p.empty() ? PixelRect{p.x0, p.y0, p.x0, p.y0} : p;
}

PixelRect PixelRect::intersect(const PixelRect& o) const {
  PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  return r.empty() ? PixelRect{r.x0, r.y0, r.x0, r.y0} : r;
}

PixelRect PixelRect::unite(const PixelRect& o) const {
  // An empty rectangle still has a position, which must not stretch the result.
  if (o.empty()) return *this;
  if (empty()) return o;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

Affine2D Affine2D::rotation(float radians) {
  float c = std::cos(radians);
  float s = std::sin(radians);
  return {c, s, -s, c, 0.f, 0.f};
}

std::optional<Affine2D> Affine2D::inverse() const {
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return std::nullopt;
  float inv = 1.f / det;
  Affine2D r;
  r.a = d * inv;
  r.b = -b * inv;
  r.c = -c * inv;
  r.d = a * inv;
  // The inverse translation is the old one sent through the inverted a, b, c and d, then negated,
  // so those four must be set first.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

}  // namespace tess::render
