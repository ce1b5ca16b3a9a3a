/*
 * Turns an image draw into a triangle list in local units, without applying the transform, and
 * works out where text starts and how a turned round sprite can be drawn upright. buildImageMesh
 * picks a builder by mode and hands it the sprite's uv range from spriteUv. The rectangular
 * builders emit their pieces through addQuad, while buildRadial makes a fan around the centre. No
 * state is kept between calls.
 */
#include "platform/render/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tess::render {

namespace {

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

struct UvRect {
  float u0 = 0.f, v0 = 0.f, u1 = 1.f, v1 = 1.f;
};

// The source rect as fractions of the bitmap: 16 pixels from x = 16 in a 64 wide bitmap give u
// 0.25 to 0.5. A missing or empty bitmap gives 0..1, which also avoids dividing by zero.
UvRect spriteUv(const SpriteHandle& sprite) {
  if (!sprite || !sprite->bitmap || sprite->bitmap->width() == 0 || sprite->bitmap->height() == 0) return {};
  float bw = static_cast<float>(sprite->bitmap->width());
  float bh = static_cast<float>(sprite->bitmap->height());
  const Rect& s = sprite->source;
  return {s.x / bw, s.y / bh, (s.x + s.w) / bw, (s.y + s.h) / bh};
}

// Callers rely on empty quads being dropped here: slices with a zero border produce no triangles.
void addQuad(Mesh& mesh, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
  if (x1 <= x0 || y1 <= y0) return;
  MeshVertex tl{{x0, y0}, {u0, v0}}, tr{{x1, y0}, {u1, v0}}, br{{x1, y1}, {u1, v1}}, bl{{x0, y1}, {u0, v1}};
  mesh.insert(mesh.end(), {tl, tr, br, tl, br, bl});
}

// Texture coordinate for a point of the rect, for fills that cut the rect in arbitrary shapes.
MeshVertex mapped(const Rect& r, const UvRect& uv, Vec2 p) {
  float fx = r.w > 0.f ? (p.x - r.x) / r.w : 0.f;
  float fy = r.h > 0.f ? (p.y - r.y) / r.h : 0.f;
  return {p, {uv.u0 + (uv.u1 - uv.u0) * fx, uv.v0 + (uv.v1 - uv.v0) * fy}};
}

// One axis of a wrapped texture: [0,1) of the rect shows the texture from `offset` on, wrapping
// once. Returns the cut points as (rect fraction start, end, texture fraction start, end).
struct WrapPiece {
  float s0, s1, t0, t1;
};
std::vector<WrapPiece> wrapPieces(float offset) {
  // floor brings negative offsets into range too: -0.25 becomes 0.75, so the first quarter of the
  // rect shows texture 0.75..1 and the rest shows 0..0.75.
  float o = offset - std::floor(offset);
  if (o <= 0.f) return {{0.f, 1.f, 0.f, 1.f}};
  float cut = 1.f - o;
  return {{0.f, cut, o, 1.f}, {cut, 1.f, 0.f, o}};
}

// Up to two pieces per axis give up to four quads. The wrap is done inside the sprite's own uv
// range, so it does not run into other parts of the bitmap.
void buildSimple(Mesh& mesh, const ImageDraw& d, const UvRect& uv) {
  const Rect& r = d.rect;
  auto xs = wrapPieces(d.uvOffset.x);
  auto ys = wrapPieces(d.uvOffset.y);
  for (const auto& py : ys) {
    for (const auto& px : xs) {
      addQuad(mesh, r.x + r.w * px.s0, r.y + r.h * py.s0, r.x + r.w * px.s1, r.y + r.h * py.s1,
              uv.u0 + (uv.u1 - uv.u0) * px.t0, uv.v0 + (uv.v1 - uv.v0) * py.t0,
              uv.u0 + (uv.u1 - uv.u0) * px.t1, uv.v0 + (uv.v1 - uv.v0) * py.t1);
    }
  }
}

void buildSliced(Mesh& mesh, const ImageDraw& d, const UvRect& uv) {
  const Sprite& s = *d.sprite;
  SpriteBorders b = s.unitBorders();
  float scale = d.borderScale > 0.f ? d.borderScale : 1.f;
  // Drawn border widths come from unitBorders and borderScale, but the texture share comes from
  // the borders over the bitmap's size, so scaling a border stretches it without showing more of
  // the texture.
  float bw = s.bitmap ? static_cast<float>(s.bitmap->width()) : 1.f;
  float bh = s.bitmap ? static_cast<float>(s.bitmap->height()) : 1.f;
  SliceAxis ax = sliceAxis(d.rect.x, d.rect.w, b.left * scale, b.right * scale, uv.u0, uv.u1,
                           s.borders.left / bw, s.borders.right / bw);
  SliceAxis ay = sliceAxis(d.rect.y, d.rect.h, b.top * scale, b.bottom * scale, uv.v0, uv.v1,
                           s.borders.top / bh, s.borders.bottom / bh);
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !d.fillCenter) continue;
      addQuad(mesh, ax.pos[i], ay.pos[j], ax.pos[i + 1], ay.pos[j + 1], ax.uv[i], ay.uv[j], ax.uv[i + 1],
              ay.uv[j + 1]);
    }
  }
}

void buildHorizontal(Mesh& mesh, const ImageDraw& d, const UvRect& uv, float amount) {
  const Rect& r = d.rect;
  // Rect and texture are cut by the same share, so the picture is cropped, not squeezed: at 0.25 a
  // 100 wide rect shows 25 units with a quarter of the texture.
  float w = r.w * amount;
  float du = (uv.u1 - uv.u0) * amount;
  if (d.fillOrigin == FillOrigin::Right) {
    addQuad(mesh, r.right() - w, r.y, r.right(), r.bottom(), uv.u1 - du, uv.v0, uv.u1, uv.v1);
  } else {
    addQuad(mesh, r.x, r.y, r.x + w, r.bottom(), uv.u0, uv.v0, uv.u0 + du, uv.v1);
  }
}

void buildRadial(Mesh& mesh, const ImageDraw& d, const UvRect& uv, float amount) {
  const Rect& r = d.rect;
  Vec2 c{r.x + r.w / 2.f, r.y + r.h / 2.f};
  float hw = r.w / 2.f, hh = r.h / 2.f;
  // Screen angles: y grows down, so a growing angle turns clockwise on screen.
  float start = 0.f;
  switch (d.fillOrigin) {
    case FillOrigin::Bottom: start = kTwoPi / 4.f; break;
    case FillOrigin::Right: start = 0.f; break;
    case FillOrigin::Top: start = -kTwoPi / 4.f; break;
    case FillOrigin::Left: start = kTwoPi / 2.f; break;
  }
  float dir = d.fillClockwise ? 1.f : -1.f;
  float sweep = amount * kTwoPi;

  // Follows a ray from the centre to whichever side it meets first. A ray almost parallel to an
  // axis gets a huge distance for the sides it hardly approaches, instead of a division by nearly
  // zero.
  auto boundary = [&](float angle) {
    float dx = std::cos(angle), dy = std::sin(angle);
    float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
    float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
    float t = std::min(tx, ty);
    return Vec2{c.x + dx * t, c.y + dy * t};
  };

  // The rect's corners where they fall inside the sweep, so its edges stay straight.
  std::vector<float> steps{0.f, sweep};
  const float corners[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)};
  for (float corner : corners) {
    // How far the sweep travels to reach the corner, brought into one full turn. For a square
    // filled clockwise from the top by 0.25, the top right corner lies 45 degrees along and the
    // sweep ends at 90, so it is added and the fan has two triangles.
    float s = (corner - start) * dir;
    s = std::fmod(s, kTwoPi);
    if (s < 0.f) s += kTwoPi;
    if (s > 0.f && s < sweep) steps.push_back(s);
  }
  // The fan joins neighbouring steps, so they must be in the order of the sweep.
  std::sort(steps.begin(), steps.end());

  MeshVertex centre = mapped(r, uv, c);
  MeshVertex prev = mapped(r, uv, boundary(start + dir * steps[0]));
  for (size_t i = 1; i < steps.size(); ++i) {
    MeshVertex next = mapped(r, uv, boundary(start + dir * steps[i]));
    mesh.insert(mesh.end(), {centre, prev, next});
    prev = next;
  }
}

}  // namespace

SliceAxis sliceAxis(float start, float length, float border1, float border2, float uv0, float uv1,
                    float uvBorder1, float uvBorder2) {
  border1 = std::max(border1, 0.f);
  border2 = std::max(border2, 0.f);
  float total = border1 + border2;
  if (total > length && total > 0.f) {
    // Length 30 with borders 20 and 40 gives k = 0.5, so they become 10 and 20 and meet at 10. The
    // texture borders are not reduced, so corners shrink rather than lose part of their picture.
    float k = std::max(length, 0.f) / total;
    border1 *= k;
    border2 *= k;
  }
  SliceAxis a;
  a.pos[0] = start;
  a.pos[1] = start + border1;
  a.pos[2] = start + length - border2;
  a.pos[3] = start + length;
  a.uv[0] = uv0;
  a.uv[1] = uv0 + uvBorder1;
  a.uv[2] = uv1 - uvBorder2;
  a.uv[3] = uv1;
  return a;
}

Mesh buildImageMesh(const ImageDraw& draw) {
  Mesh mesh;
  if (draw.rect.w <= 0.f || draw.rect.h <= 0.f) return mesh;
  UvRect uv = spriteUv(draw.sprite);
  switch (draw.mode) {
    case ImageMode::Simple:
      buildSimple(mesh, draw, uv);
      break;
    case ImageMode::Sliced:
      if (draw.sprite && draw.sprite->borders.any()) {
        buildSliced(mesh, draw, uv);
      } else {
        // buildSliced does not read uvOffset, so a sliced draw without borders drops it as well.
        ImageDraw plain = draw;
        plain.uvOffset = {};
        buildSimple(mesh, plain, uv);
      }
      break;
    case ImageMode::Filled: {
      float amount = std::clamp(draw.fillAmount, 0.f, 1.f);
      if (!(amount > 0.f)) break;  // also drops NaN
      if (draw.fillMethod == FillMethod::Horizontal) {
        buildHorizontal(mesh, draw, uv, amount);
      } else if (amount >= 1.f) {
        // A full radial fill needs no fan, so buildRadial is called only for amounts strictly
        // between 0 and 1.
        addQuad(mesh, draw.rect.x, draw.rect.y, draw.rect.right(), draw.rect.bottom(), uv.u0, uv.v0, uv.u1, uv.v1);
      } else {
        buildRadial(mesh, draw, uv, amount);
      }
      break;
    }
  }
  return mesh;
}

float meshArea(const Mesh& mesh) {
  float area = 0.f;
  for (size_t i = 0; i + 2 < mesh.size(); i += 3) {
    Vec2 a = mesh[i].position, b = mesh[i + 1].position, c = mesh[i + 2].position;
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.f;
  }
  return area;
}

ImageDraw withoutTurn(const ImageDraw& draw) {
  const Affine2D& t = draw.transform;
  if (!draw.sprite || !draw.sprite->roundSymmetric || draw.mode != ImageMode::Simple || draw.uvOffset != Vec2{} ||
      (t.b == 0.f && t.c == 0.f))
    return draw;
  const float side = std::max(std::fabs(draw.rect.w), std::fabs(draw.rect.h));
  const float scale = std::sqrt(t.a * t.a + t.b * t.b);
  // A square, and a turn with one scale on both axes (no mirror, no shear).
  const float tolerance = 1e-4f * std::max(1.f, scale);
  // A turn with one scale has a = d and b = -c; a mirror or shear breaks one of these. The
  // tolerances absorb float rounding and grow with the size.
  if (std::fabs(draw.rect.w - draw.rect.h) > 1e-4f * std::max(1.f, side) || std::fabs(t.a - t.d) > tolerance ||
      std::fabs(t.b + t.c) > tolerance || !(scale > 0.f))
    return draw;
  // The scale and the centre as a turn leaves them, but for the rounding noise of the turn's sines
  // and cosines: a draw that only turns stays the same draw.
  auto steady = [](float v, float step) { return std::round(v * step) / step; };
  const float even = steady(scale, 65536.f);
  const Vec2 centre{draw.rect.x + draw.rect.w / 2.f, draw.rect.y + draw.rect.h / 2.f};
  const Vec2 at = t.apply(centre);
  ImageDraw upright = draw;
  // The translation puts the centre back where the full transform had it: centre 50, scale 2 and
  // target 300 give 300 - 100 = 200.
  upright.transform = {even, 0.f, 0.f, even, steady(at.x, 256.f) - even * centre.x, steady(at.y, 256.f) - even * centre.y};
  return upright;
}

Vec2 textOrigin(const TextDraw& draw) {
  if (!draw.layout) return {draw.rect.x, draw.rect.y};
  const TextLayout& layout = *draw.layout;
  float ox = draw.rect.x, oy = draw.rect.y;
  if (layout.halign == HAlign::Center) ox += (draw.rect.w - layout.boxWidth) / 2.f;
  if (layout.halign == HAlign::Right) ox += draw.rect.w - layout.boxWidth;
  if (layout.valign == VAlign::Middle) oy += (draw.rect.h - layout.size.y) / 2.f;
  if (layout.valign == VAlign::Bottom) oy += draw.rect.h - layout.size.y;
  const Affine2D& t = draw.transform;
  // With no turn and both scales above zero, the correction can be divided back into local units:
  // a start at 150.75 under a scale of 1.5 moves by 0.25 / 1.5, about 0.17, to land on 151.
  if (t.b == 0.f && t.c == 0.f && t.a > 0.f && t.d > 0.f) {
    Vec2 o = t.apply({ox, oy});
    ox += (std::round(o.x) - o.x) / t.a;
    oy += (std::round(o.y) - o.y) / t.d;
  }
  return {ox, oy};
}

}  // namespace tess::render
