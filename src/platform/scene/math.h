#pragma once
// Small value types of the scene graph: 2- and 3-vectors, rectangles and a 2D affine matrix.
// Scene space has y pointing up; screen pixels have y pointing down (the renderer's convention).

#include <cmath>

#include "platform/core/math.h"

namespace tess::scene {

// The project's vectors (shared with the tweens); the helpers below add what the scene needs.
using Vec2 = tess::Vec2;
using Vec3 = tess::Vec3;

constexpr Vec2 xy(Vec3 v) { return {v.x, v.y}; }
constexpr Vec3 withZ(Vec2 v, float z = 0) { return {v.x, v.y, z}; }
constexpr Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vec2 neg(Vec2 a) { return {-a.x, -a.y}; }
inline float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
constexpr float lengthSquared(Vec2 v) { return v.x * v.x + v.y * v.y; }
constexpr float lengthSquared(Vec3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

// An axis-aligned rectangle: (x, y) is the corner with the smallest coordinates.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + w, y + h}; }
  constexpr Vec2 size() const { return {w, h}; }
  constexpr Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  constexpr bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  constexpr bool operator==(const Rect&) const = default;
  // The overlap of two rectangles; empty (w or h 0) when they do not meet.
  Rect intersect(const Rect& o) const {
    float x0 = std::fmax(x, o.x), y0 = std::fmax(y, o.y);
    float x1 = std::fmin(x + w, o.x + o.w), y1 = std::fmin(y + h, o.y + o.h);
    return {x0, y0, std::fmax(0.f, x1 - x0), std::fmax(0.f, y1 - y0)};
  }
};

// 2x3 matrix mapping (x, y) to (a*x + c*y + tx, b*x + d*y + ty).
struct Matrix2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Matrix2D translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Matrix2D scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static Matrix2D rotation(float degrees) {
    float r = degrees * 3.14159265358979f / 180.f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }

  // this * o: applies o first, then this.
  Matrix2D operator*(const Matrix2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  float determinant() const { return a * d - b * c; }
  // The inverse; a singular matrix (a zero scale) gives the identity's translation-free zero map.
  Matrix2D inverse() const {
    float det = determinant();
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  bool invertible() const { return std::fabs(determinant()) >= 1e-12f; }
};

inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 lerp(Vec2 a, Vec2 b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }
inline Vec2 lerp(Vec2 a, Vec2 b, Vec2 t) { return {lerp(a.x, b.x, t.x), lerp(a.y, b.y, t.y)}; }

}  // namespace tess::scene
