/*
 * Gives vectors and colours component-wise arithmetic that works on copies and can run at compile
 * time. Nothing is clamped or normalised, and equality compares the floats exactly, without a
 * tolerance.
 */
#pragma once
// Small value types shared by the scene, the renderer and the tweens.

#include <cmath>

namespace tess {

struct Vec2 {
  float x = 0.f;
  float y = 0.f;
  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
  float x = 0.f;
  float y = 0.f;
  float z = 0.f;
  friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr bool operator==(Vec3, Vec3) = default;
};

// Linear RGBA, each channel 0..1.
struct Color {
  float r = 0.f;
  float g = 0.f;
  float b = 0.f;
  // A default colour is opaque black, not transparent.
  float a = 1.f;
  // Alpha is treated like the other channels: two opaque colours add up to alpha 2 and differ by
  // alpha 0, so p + (q - p) * t keeps alpha 1 between them.
  friend constexpr Color operator+(Color p, Color q) { return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a}; }
  friend constexpr Color operator-(Color p, Color q) { return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a}; }
  friend constexpr Color operator*(Color p, float s) { return {p.r * s, p.g * s, p.b * s, p.a * s}; }
  friend constexpr bool operator==(Color, Color) = default;
};

}  // namespace tess
