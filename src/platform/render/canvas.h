#pragma once
// A small CPU canvas for drawing procedural sprites: shapes given as signed distance functions,
// anti-aliased by their distance, composited source-over; and text stamped from rasterised runs.

#include <functional>
#include <string_view>
#include <vector>

#include "platform/render/types.h"

namespace tess::render {

class TextEngine;

// Distance in texels from a point to a shape's edge: negative inside, positive outside.
using Sdf = std::function<float(Vec2)>;

namespace sdf {
Sdf circle(Vec2 centre, float radius);
Sdf ring(Vec2 centre, float radius, float thickness);  // radius to the middle of the band
Sdf roundedRect(Rect rect, float radius);
Sdf segment(Vec2 a, Vec2 b, float halfWidth);          // a capsule
Sdf polygon(std::vector<Vec2> points);                 // any simple polygon
Sdf unite(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);                            // a without b
Sdf intersect(Sdf a, Sdf b);
Sdf rotated(Sdf shape, Vec2 centre, float radians);    // the shape turned about centre
}  // namespace sdf

class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  void fill(const Sdf& shape, Color color);
  // Colour per texel centre, e.g. gradients.
  void fill(const Sdf& shape, const std::function<Color(Vec2)>& paint);
  // Composites `mask` (its alpha only) in `color` with its top-left at (x, y); rotated by 180 degrees
  // about its own centre when `flip` is set.
  void stamp(const Bitmap& mask, int x, int y, Color color, bool flip = false);
  // Draws UTF-8 text in the font so that its ink (the glyphs' visible pixels) is `inkHeight` tall
  // (unless `fitWidth` makes it narrower) and centred on `centre`. False when the text cannot be drawn.
  bool text(TextEngine& engine, std::string_view font, std::string_view utf8, Vec2 centre, float inkHeight,
            Color color, bool flip = false, float fitWidth = 0.f);

  Bitmap toBitmap() const;

 private:
  void blend(int x, int y, Color c, float coverage);

  int width_;
  int height_;
  std::vector<float> premultiplied_;  // r, g, b, a per texel
};

}  // namespace tess::render
