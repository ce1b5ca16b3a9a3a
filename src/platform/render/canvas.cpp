/*
 * Draws smooth-edged shapes and text into a float buffer of premultiplied RGBA and converts that
 * to a bitmap with straight alpha. A shape is a function from a point to its signed distance from
 * the edge, negative inside; the sdf builders create such functions and nest them. Both fill and
 * stamp, which text uses for its glyphs, end in blend, so later drawing lies over earlier drawing.
 * toBitmap leaves the buffer unchanged.
 */
#include "platform/render/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/render/text.h"

namespace tess::render {

namespace {

float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float length(Vec2 a) { return std::sqrt(dot(a, a)); }

// The box of a mask's pixels with alpha above a small threshold.
struct Ink {
  int x0, y0, x1, y1;  // inclusive-exclusive
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};
Ink inkBox(const Bitmap& b) {
  // The box starts inside out, so a mask with no pixel above the threshold comes back as empty().
  Ink ink{b.width(), b.height(), 0, 0};
  for (int y = 0; y < b.height(); ++y) {
    for (int x = 0; x < b.width(); ++x) {
      if (b.at(x, y).a > 24) {
        ink.x0 = std::min(ink.x0, x);
        ink.y0 = std::min(ink.y0, y);
        ink.x1 = std::max(ink.x1, x + 1);
        ink.y1 = std::max(ink.y1, y + 1);
      }
    }
  }
  return ink;
}

}  // namespace

namespace sdf {

Sdf circle(Vec2 c, float r) {
  return [=](Vec2 p) { return length(p - c) - r; };
}

// Here t is the full thickness, half on each side of r: r = 10 and t = 4 cover the radii 8 to 12.
Sdf ring(Vec2 c, float r, float t) {
  return [=](Vec2 p) { return std::fabs(length(p - c) - r) - t / 2.f; };
}

Sdf roundedRect(Rect rect, float radius) {
  Vec2 centre{rect.x + rect.w / 2.f, rect.y + rect.h / 2.f};
  Vec2 half{rect.w / 2.f, rect.h / 2.f};
  // A radius above half the shorter side would make the inner box below negative in size.
  radius = std::min({radius, half.x, half.y});
  return [=](Vec2 p) {
    // Symmetry folds the point into one quadrant, and q is measured from the corner of the box
    // shrunk by radius. For a 20 by 10 rectangle with radius 2, the centre gives q = (-8, -3) and
    // a result of -3 - 2 = -5, the distance to the nearest long side.
    Vec2 q{std::fabs(p.x - centre.x) - (half.x - radius), std::fabs(p.y - centre.y) - (half.y - radius)};
    Vec2 outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
    return length(outside) + std::min(std::max(q.x, q.y), 0.f) - radius;
  };
}

Sdf segment(Vec2 a, Vec2 b, float halfWidth) {
  return [=](Vec2 p) {
    Vec2 pa = p - a, ba = b - a;
    // h is how far along a to b the nearest point lies; clamping it gives round ends. The floor of
    // 1e-6 avoids dividing by zero when a equals b, which then yields a circle.
    float h = std::clamp(dot(pa, ba) / std::max(dot(ba, ba), 1e-6f), 0.f, 1.f);
    return length(pa - ba * h) - halfWidth;
  };
}

// Needs at least one point, since v[0] is read unconditionally. The last point joins back to the
// first, and the points may run in either direction.
Sdf polygon(std::vector<Vec2> v) {
  return [v = std::move(v)](Vec2 p) {
    float d = dot(p - v[0], p - v[0]);
    float s = 1.f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      Vec2 e = v[j] - v[i];
      Vec2 w = p - v[i];
      Vec2 b = w - e * std::clamp(dot(w, e) / std::max(dot(e, e), 1e-6f), 0.f, 1.f);
      d = std::min(d, dot(b, b));
      // Counts the edges crossed by a horizontal ray from p, flipping the sign at each, so an odd
      // count means inside. Pairing >= with < counts a vertex shared by two edges once, not twice.
      bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}

Sdf unite(Sdf a, Sdf b) {
  return [=](Vec2 p) { return std::min(a(p), b(p)); };
}
// Negating b swaps its inside and outside, so this is the intersection of a with everything
// outside b.
Sdf subtract(Sdf a, Sdf b) {
  return [=](Vec2 p) { return std::max(a(p), -b(p)); };
}
Sdf intersect(Sdf a, Sdf b) {
  return [=](Vec2 p) { return std::max(a(p), b(p)); };
}
// Turns the sample point by the opposite angle about c instead of turning the shape, which leaves
// distances unchanged.
Sdf rotated(Sdf shape, Vec2 c, float radians) {
  float cs = std::cos(-radians), sn = std::sin(-radians);
  return [=](Vec2 p) {
    Vec2 d = p - c;
    return shape({c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs});
  };
}

}  // namespace sdf

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), premultiplied_(static_cast<size_t>(width) * height * 4, 0.f) {}

void Canvas::blend(int x, int y, Color c, float coverage) {
  // Shapes and stamps may hang over the border; their outside pixels are dropped here.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  float a = std::clamp(c.a * coverage, 0.f, 1.f);
  if (a <= 0.f) return;
  float* d = &premultiplied_[(static_cast<size_t>(y) * width_ + x) * 4];
  // Source-over in premultiplied form: white at a = 0.5 over opaque black gives 0.5 in each colour
  // and an alpha of 0.5 + 1 * 0.5 = 1.
  d[0] = c.r * a + d[0] * (1.f - a);
  d[1] = c.g * a + d[1] * (1.f - a);
  d[2] = c.b * a + d[2] * (1.f - a);
  d[3] = a + d[3] * (1.f - a);
}

void Canvas::fill(const Sdf& shape, Color color) {
  fill(shape, [&](Vec2) { return color; });
}

void Canvas::fill(const Sdf& shape, const std::function<Color(Vec2)>& paint) {
  // Blocks whose centre is far from the edge lie wholly outside (skipped) or inside (no edge to
  // smooth). The shapes' distances never overestimate, so this changes no texel.
  constexpr int kBlock = 8;
  // Half a block's diagonal, about 5.66, plus a margin of 1 that covers the half-pixel smoothing
  // on either side of the edge. Changing kBlock adjusts this too.
  constexpr float kReach = kBlock * 0.7072f + 1.f;
  for (int by = 0; by < height_; by += kBlock) {
    for (int bx = 0; bx < width_; bx += kBlock) {
      int ex = std::min(bx + kBlock, width_), ey = std::min(by + kBlock, height_);
      float d = shape({(bx + ex) / 2.f, (by + ey) / 2.f});
      if (d > kReach) continue;
      bool inside = d < -kReach;
      for (int y = by; y < ey; ++y) {
        for (int x = bx; x < ex; ++x) {
          Vec2 p{x + 0.5f, y + 0.5f};
          // The edge is smoothed over one pixel: distance -0.5 gives full coverage, 0 gives half
          // and 0.5 gives none.
          float coverage = inside ? 1.f : std::clamp(0.5f - shape(p), 0.f, 1.f);
          if (coverage > 0.f) blend(x, y, paint(p), coverage);
        }
      }
    }
  }
}

void Canvas::stamp(const Bitmap& mask, int x, int y, Color color, bool flip) {
  for (int my = 0; my < mask.height(); ++my) {
    for (int mx = 0; mx < mask.width(); ++mx) {
      // Reversing both axes turns the mask by 180 degrees; it does not mirror it.
      int sx = flip ? mask.width() - 1 - mx : mx;
      int sy = flip ? mask.height() - 1 - my : my;
      float a = mask.at(sx, sy).a / 255.f;
      if (a > 0.f) blend(x + mx, y + my, color, a);
    }
  }
}

// Centres the visible ink, not the glyph bitmap, on the given point. Returns false with nothing
// drawn when the layout is not exactly one run with a bitmap, or has no ink.
bool Canvas::text(TextEngine& engine, std::string_view font, std::string_view utf8, Vec2 centre, float inkHeight,
                  Color color, bool flip, float fitWidth) {
  // Rasterise once at a probe size to learn the ink's proportions, then at the size that gives the
  // ink height asked for.
  auto rasterAt = [&](float size) -> BitmapPtr {
    TextSpec spec;
    spec.text = std::string(utf8);
    spec.font = std::string(font);
    spec.size = size;
    spec.wrap = false;
    TextLayoutPtr layout = engine.layout(spec);
    if (!layout || layout->runs.size() != 1 || !layout->runs[0].bitmap) return nullptr;
    return layout->runs[0].bitmap;
  };
  const float probe = 100.f;
  BitmapPtr sample = rasterAt(probe);
  if (!sample) return false;
  Ink ink = inkBox(*sample);
  if (ink.empty()) return false;
  // If the probe's ink is 70 high and 35 is wanted, the size becomes 100 * 35 / 70 = 50. Probe ink
  // 120 wide would then be 60 wide, so a fitWidth of 30 halves the size to 25, and the ink ends up
  // lower than inkHeight.
  float size = probe * inkHeight / static_cast<float>(ink.y1 - ink.y0);
  if (fitWidth > 0.f) {
    float width = static_cast<float>(ink.x1 - ink.x0) * size / probe;
    if (width > fitWidth) size *= fitWidth / width;
  }
  BitmapPtr glyphs = rasterAt(size);
  if (!glyphs) return false;
  // Measured afresh, because the ink's place in the final bitmap need not be an exact scaling of
  // the probe's.
  ink = inkBox(*glyphs);
  if (ink.empty()) return false;
  float inkCx = (ink.x0 + ink.x1) / 2.f, inkCy = (ink.y0 + ink.y1) / 2.f;
  if (flip) {
    // stamp turns the whole bitmap, so the ink centre moves to the opposite side: 15 in a 40 wide
    // bitmap becomes 25.
    inkCx = glyphs->width() - inkCx;
    inkCy = glyphs->height() - inkCy;
  }
  stamp(*glyphs, static_cast<int>(std::lround(centre.x - inkCx)), static_cast<int>(std::lround(centre.y - inkCy)),
        color, flip);
  return true;
}

Bitmap Canvas::toBitmap() const {
  Bitmap out(width_, height_);
  uint8_t* d = out.data();
  for (size_t i = 0; i < premultiplied_.size(); i += 4) {
    float a = premultiplied_[i + 3];
    // Divides the alpha back out of a colour; where alpha is zero the result is 0 instead of a
    // division by zero.
    auto un = [&](float v) { return static_cast<uint8_t>(std::lround(std::clamp(a > 0.f ? v / a : 0.f, 0.f, 1.f) * 255.f)); };
    d[i] = un(premultiplied_[i]);
    d[i + 1] = un(premultiplied_[i + 1]);
    d[i + 2] = un(premultiplied_[i + 2]);
    d[i + 3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.f, 1.f) * 255.f));
  }
  // Transparent texels take the colour of a visible neighbour, so filtering at the edges of a shape
  // blends towards its own colour rather than towards black.
  for (int pass = 0; pass < 2; ++pass) {
    // Reading from a copy limits each pass to one texel of growth; reading out itself would smear
    // colours along the scan direction.
    Bitmap before = out;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        if (before.at(x, y).a != 0) continue;
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          if (x + dx < 0 || y + dy < 0 || x + dx >= width_ || y + dy >= height_) continue;
          Bitmap::Pixel n = before.at(x + dx, y + dy);
          // The second pass also accepts texels coloured by the first, which still have alpha 0
          // and are recognised by a non-black colour. Alpha stays 0 in what is written, so the
          // visible shape does not grow.
          if (n.a != 0 || (pass > 0 && (n.r | n.g | n.b) != 0)) {
            out.set(x, y, {n.r, n.g, n.b, 0});
            break;
          }
        }
      }
    }
  }
  return out;
}

}  // namespace tess::render
