/*
 * Checks the render geometry by measuring its results instead of comparing whole meshes. Most
 * tests fill an ImageDraw, pass it to buildImageMesh and look at the triangle list that comes
 * back: its vertex count (six to a quad), its summed area, the centre of that area and a few
 * chosen vertices. The remaining tests cover border slicing along one axis, transforms, hex
 * colours and withoutTurn. No window or renderer is needed, since these calls return plain values.
 */
#include "platform/render/geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/sprites.h"
#include "platform/render/text.h"

namespace tess::render {
namespace {

// The registry is a local and is gone once this returns, so the handle must keep the sprite alive
// by itself. The border is given in texels, the same on the four sides; `texelsPerUnit` turns it
// into drawn units, so 16 texels at 2 per unit are drawn 8 units wide.
SpriteHandle slicedSprite(int w, int h, float border, float texelsPerUnit = 1.f) {
  SpriteRegistry r;
  return r.add("s", std::make_shared<const Bitmap>(w, h), texelsPerUnit, {border, border, border, border});
}

TEST(SliceAxis, BordersKeepTheirSizeOrShrinkTogether) {
  struct Case {
    float length, b1, b2;
    float expected[4];
  };
  // The four expected values are the edges along the axis: start, end of the first border, start
  // of the second, end. In the short case the borders want 30 units but get 15, so both are
  // halved: 10 becomes 5 and 20 becomes 10, and the inner edges meet at 5.
  const Case cases[] = {
      {100.f, 10.f, 20.f, {0.f, 10.f, 80.f, 100.f}},  // room for both
      {30.f, 10.f, 20.f, {0.f, 10.f, 10.f, 30.f}},    // exactly fits: no centre
      {15.f, 10.f, 20.f, {0.f, 5.f, 5.f, 15.f}},      // too short: borders shrink in proportion
      {50.f, 0.f, 0.f, {0.f, 0.f, 50.f, 50.f}},       // no borders
  };
  for (const Case& c : cases) {
    // The texture runs from 0 to 1 with borders of 0.1 and 0.2, so the inner texture edges belong
    // at 0.1 and 1 - 0.2 = 0.8 whatever the length.
    SliceAxis a = sliceAxis(0.f, c.length, c.b1, c.b2, 0.f, 1.f, 0.1f, 0.2f);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(a.pos[i], c.expected[i], 1e-4f) << "length " << c.length << " edge " << i;
    // Texture edges never move: corners always show the whole border of the sprite.
    EXPECT_FLOAT_EQ(a.uv[1], 0.1f);
    EXPECT_FLOAT_EQ(a.uv[2], 0.8f);
  }
}

TEST(ImageMesh, SlicedKeepsCornersAndCoversTheRect) {
  ImageDraw d;
  d.sprite = slicedSprite(64, 64, 16.f, 2.f);  // borders 8 units
  d.mode = ImageMode::Sliced;
  d.rect = {10.f, 20.f, 200.f, 100.f};
  Mesh m = buildImageMesh(d);
  // Nine patches of two triangles, with three vertices to a triangle and none shared: 54 vertices.
  // The checks below index into the list, so a wrong size has to stop the test here.
  ASSERT_EQ(m.size(), 9u * 6u);
  EXPECT_NEAR(meshArea(m), 200.f * 100.f, 0.01f);
  // The top-left patch is the border's size and shows the top-left border texels.
  EXPECT_EQ(m[0].position, (Vec2{10.f, 20.f}));
  // Vertex 0 is the patch's top-left corner and vertex 2 the opposite one: 10 + 8 and 20 + 8. Its
  // texture position is 16 of 64 texels, 0.25.
  EXPECT_EQ(m[2].position, (Vec2{18.f, 28.f}));
  EXPECT_EQ(m[2].uv, (Vec2{0.25f, 0.25f}));

  d.fillCenter = false;
  Mesh hollow = buildImageMesh(d);
  EXPECT_EQ(hollow.size(), 8u * 6u);
  // The hole is the rect less an 8 unit border on both sides: 200 - 16 = 184 by 100 - 16 = 84.
  EXPECT_NEAR(meshArea(hollow), 200.f * 100.f - 184.f * 84.f, 0.01f);
}

// Every sliced sprite the game ships, drawn larger than its borders on both axes: each of the nine
// patches must sample at least one texel of the sprite across, or the stretched centre band shows
// nothing (a tall pill drew an empty band across its middle).
TEST(ImageMesh, ShippedSlicedSpritesStretchARealCentreBand) {
  SpriteRegistry registry;
  TextEngine text(&registry);
  ASSERT_TRUE(text.init());
  registerProceduralSprites(registry, &text);
  int sliced = 0;
  for (const std::string& name : registry.names()) {
    SpriteHandle s = registry.find(name);
    // Sprites without borders come out as a single quad, so the nine-patch checks don't apply to
    // them.
    if (!s->borders.any()) continue;
    ++sliced;
    const float texelU = 1.f / static_cast<float>(s->bitmap->width());
    const float texelV = 1.f / static_cast<float>(s->bitmap->height());
    ImageDraw d;
    d.sprite = s;
    d.mode = ImageMode::Sliced;
    d.rect = {0.f, 0.f, 400.f, 300.f};
    Mesh m = buildImageMesh(d);
    ASSERT_EQ(m.size(), 9u * 6u) << name;
    for (std::size_t q = 0; q < 9; ++q) {
      // The ranges start inverted, so the first vertex of the patch replaces both ends.
      float u0 = 1.f, u1 = 0.f, v0 = 1.f, v1 = 0.f;
      // Relies on the mesh keeping the six vertices of a patch together: patch 4, for example, is
      // vertices 24 to 29.
      for (std::size_t k = q * 6; k < q * 6 + 6; ++k) {
        u0 = std::min(u0, m[k].uv.x), u1 = std::max(u1, m[k].uv.x);
        v0 = std::min(v0, m[k].uv.y), v1 = std::max(v1, m[k].uv.y);
      }
      // The factor 0.99 leaves room for float rounding when a patch is exactly one texel across.
      EXPECT_GE(u1 - u0, texelU * 0.99f) << name << " patch " << q;
      EXPECT_GE(v1 - v0, texelV * 0.99f) << name << " patch " << q;
    }
  }
  // Without this the loop would also pass if the registry held no sliced sprite and nothing had
  // been checked.
  EXPECT_GE(sliced, 4);
}

TEST(ImageMesh, SlicedWithoutBordersIsOneQuad) {
  ImageDraw d;
  d.sprite = slicedSprite(8, 8, 0.f);
  d.mode = ImageMode::Sliced;
  d.rect = {0.f, 0.f, 40.f, 40.f};
  EXPECT_EQ(buildImageMesh(d).size(), 6u);
}

// Where the filled part of a 100 x 100 rect lies, by its area and the centre of its area.
struct FillCase {
  const char* name;
  FillMethod method;
  FillOrigin origin;
  bool clockwise;
  float amount;
  float area;
  // Compared only when `area` is above 0, as an empty mesh has no centre; the empty cases leave it
  // at its default.
  Vec2 centroid;
};

// Averages the centres of the triangles weighted by their area. A plain mean of the vertices would
// be pulled towards corners that several triangles share. A mesh without area gives a default Vec2
// instead of a division by zero.
Vec2 centroid(const Mesh& m) {
  float total = 0.f, cx = 0.f, cy = 0.f;
  // Adding to `i`, not subtracting from the unsigned size, keeps the condition right for an empty
  // mesh.
  for (size_t i = 0; i + 2 < m.size(); i += 3) {
    Mesh tri(m.begin() + i, m.begin() + i + 3);
    float a = meshArea(tri);
    total += a;
    cx += a * (tri[0].position.x + tri[1].position.x + tri[2].position.x) / 3.f;
    cy += a * (tri[0].position.y + tri[1].position.y + tri[2].position.y) / 3.f;
  }
  return total > 0.f ? Vec2{cx / total, cy / total} : Vec2{};
}

TEST(ImageMesh, FillsCoverTheRightPart) {
  // Area and centre together pin down which part is filled: the two halves from the top both cover
  // 5000, and only the centre, at x 75 or 25, tells the direction. The eighth is the triangle (50,
  // 50), (50, 0), (100, 0), whose centre is (200 / 3, 50 / 3). The bar from the right covers x 70
  // to 100, so its centre is at 85. Amounts beyond 0 to 1 count as the nearer end.
  const FillCase cases[] = {
      {"empty", FillMethod::Radial360, FillOrigin::Top, true, 0.f, 0.f, {}},
      {"full", FillMethod::Radial360, FillOrigin::Top, true, 1.f, 10000.f, {50.f, 50.f}},
      {"half from top clockwise", FillMethod::Radial360, FillOrigin::Top, true, 0.5f, 5000.f, {75.f, 50.f}},
      {"half from top anticlockwise", FillMethod::Radial360, FillOrigin::Top, false, 0.5f, 5000.f, {25.f, 50.f}},
      {"quarter from top clockwise", FillMethod::Radial360, FillOrigin::Top, true, 0.25f, 2500.f, {75.f, 25.f}},
      {"quarter from bottom clockwise", FillMethod::Radial360, FillOrigin::Bottom, true, 0.25f, 2500.f, {25.f, 75.f}},
      {"half from left clockwise", FillMethod::Radial360, FillOrigin::Left, true, 0.5f, 5000.f, {50.f, 25.f}},
      {"half from right clockwise", FillMethod::Radial360, FillOrigin::Right, true, 0.5f, 5000.f, {50.f, 75.f}},
      {"an eighth crosses no corner", FillMethod::Radial360, FillOrigin::Top, true, 0.125f, 1250.f,
       {200.f / 3.f, 50.f / 3.f}},
      {"over 1 is full", FillMethod::Radial360, FillOrigin::Top, true, 3.f, 10000.f, {50.f, 50.f}},
      {"bar from left", FillMethod::Horizontal, FillOrigin::Left, true, 0.3f, 3000.f, {15.f, 50.f}},
      {"bar from right", FillMethod::Horizontal, FillOrigin::Right, true, 0.3f, 3000.f, {85.f, 50.f}},
      {"negative is empty", FillMethod::Horizontal, FillOrigin::Left, true, -1.f, 0.f, {}},
  };
  for (const FillCase& c : cases) {
    // No sprite is set: the shape of a fill has to come out right from the rect and the fill
    // settings alone.
    ImageDraw d;
    d.mode = ImageMode::Filled;
    d.rect = {0.f, 0.f, 100.f, 100.f};
    d.fillMethod = c.method;
    d.fillOrigin = c.origin;
    d.fillClockwise = c.clockwise;
    d.fillAmount = c.amount;
    Mesh m = buildImageMesh(d);
    EXPECT_NEAR(meshArea(m), c.area, 0.5f) << c.name;
    if (c.area > 0.f) {
      Vec2 at = centroid(m);
      EXPECT_NEAR(at.x, c.centroid.x, 0.5f) << c.name;
      EXPECT_NEAR(at.y, c.centroid.y, 0.5f) << c.name;
    }
  }
}

TEST(ImageMesh, RadialFillMapsTextureByPosition) {
  ImageDraw d;
  d.mode = ImageMode::Filled;
  // The sides differ so that dividing a coordinate by the wrong one shows up: the point (50, 25)
  // must map to (0.5, 0.5).
  d.rect = {0.f, 0.f, 100.f, 50.f};
  d.fillAmount = 0.6f;
  for (const MeshVertex& v : buildImageMesh(d)) {
    EXPECT_NEAR(v.uv.x, v.position.x / 100.f, 1e-5f);
    EXPECT_NEAR(v.uv.y, v.position.y / 50.f, 1e-5f);
  }
}

TEST(ImageMesh, UvOffsetWrapsTheTexture) {
  ImageDraw d;
  d.rect = {0.f, 0.f, 100.f, 100.f};
  // With the texture shifted by a quarter, u runs from 0.25 to 1 over the first 75 units, and the
  // last 25 units show 0 to 0.25.
  d.uvOffset = {0.25f, 0.f};
  Mesh m = buildImageMesh(d);
  ASSERT_EQ(m.size(), 12u);  // split where the texture wraps
  EXPECT_NEAR(meshArea(m), 10000.f, 0.01f);
  EXPECT_EQ(m[0].uv, (Vec2{0.25f, 0.f}));        // the left part starts a quarter in
  EXPECT_EQ(m[2].position, (Vec2{75.f, 100.f}));  // and ends where the texture runs out
  EXPECT_EQ(m[6].uv, (Vec2{0.f, 0.f}));          // the right part starts again from 0
}

TEST(ImageMesh, EmptyRectDrawsNothing) {
  ImageDraw d;
  // A zero side and a negative side are both tried, since a test for exactly zero would let the
  // second through.
  d.rect = {0.f, 0.f, 0.f, 10.f};
  EXPECT_TRUE(buildImageMesh(d).empty());
  d.rect = {0.f, 0.f, 10.f, -5.f};
  EXPECT_TRUE(buildImageMesh(d).empty());
}

TEST(Affine2D, ComposesAndInverts) {
  // The product applies from right to left: scale, then rotation, then translation. In another
  // order the offset would be scaled or turned as well.
  Affine2D t = Affine2D::translation(10.f, 5.f) * Affine2D::rotation(std::numbers::pi_v<float> / 2.f) *
               Affine2D::scaling(2.f, 3.f);
  Vec2 p = t.apply({1.f, 0.f});
  EXPECT_NEAR(p.x, 10.f, 1e-5f);  // scaled to (2, 0), turned to (0, 2) on screen (clockwise), moved
  EXPECT_NEAR(p.y, 7.f, 1e-5f);
  auto inv = t.inverse();
  ASSERT_TRUE(inv);
  Vec2 back = inv->apply(p);
  EXPECT_NEAR(back.x, 1.f, 1e-5f);
  EXPECT_NEAR(back.y, 0.f, 1e-5f);
  // A scale of 0 maps the whole x axis to one point, which cannot be undone, so there is no
  // inverse to return.
  EXPECT_FALSE(Affine2D::scaling(0.f, 1.f).inverse());
}

TEST(Color, FromHex) {
  struct Case {
    const char* text;
    std::optional<Color> expected;
  };
  // The # may be left out. Six digits give an opaque colour, and with eight the last pair is the
  // alpha: 80 in hex is 128. Lengths of 0, 3 and 7 digits and characters that aren't hex digits
  // give nullopt.
  const Case cases[] = {
      {"#FF0000", Color{1.f, 0.f, 0.f, 1.f}},
      {"00ff00", Color{0.f, 1.f, 0.f, 1.f}},
      {"#0000FF80", Color{0.f, 0.f, 1.f, 128.f / 255.f}},
      {"#FFF", std::nullopt},
      {"#GG0000", std::nullopt},
      {"", std::nullopt},
      {"#FF00000", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Color::fromHex(c.text), c.expected) << c.text;
}

// A round sprite turned in a square shows the same picture at every angle: it is drawn upright,
// the same draw whatever the angle, about the same centre. Anything else keeps its turn.
TEST(WithoutTurn, DrawsARoundSpriteUprightAndLeavesEverythingElse) {
  Sprite round;
  round.name = "round";
  round.bitmap = std::make_shared<const Bitmap>(8, 8);
  round.source = {0, 0, 8, 8};
  round.roundSymmetric = true;
  Sprite plain = round;
  plain.roundSymmetric = false;
  // The default rect is centred on the origin, so the rotation turns the sprite about its own
  // centre, and that centre lands exactly on the translation, (300.3, 200.7).
  auto draw = [](const Sprite& s, float angle, Rect rect = {-20, -20, 40, 40}) {
    ImageDraw d;
    d.sprite = std::make_shared<const Sprite>(s);
    d.rect = rect;
    d.transform = Affine2D::translation(300.3f, 200.7f) * Affine2D::rotation(angle) * Affine2D::scaling(1.5f, 1.5f);
    return d;
  };
  const ImageDraw a = withoutTurn(draw(round, 0.3f)), b = withoutTurn(draw(round, 2.1f));
  EXPECT_EQ(a.transform, b.transform) << "the same draw at another angle";
  EXPECT_FLOAT_EQ(a.transform.b, 0.f);
  EXPECT_FLOAT_EQ(a.transform.c, 0.f);
  EXPECT_NEAR(a.transform.a, 1.5f, 1e-4f);
  const Vec2 centre = a.transform.apply({0, 0});
  EXPECT_NEAR(centre.x, 300.3f, 0.01f);
  EXPECT_NEAR(centre.y, 200.7f, 0.01f);

  struct Kept {
    std::string name;
    ImageDraw draw;
  };
  // Each draw below departs from the round, square one in a single respect, so a failure names the
  // condition that was missed.
  ImageDraw filled = draw(round, 0.3f);
  filled.mode = ImageMode::Filled;
  filled.fillAmount = 0.5f;
  ImageDraw offset = draw(round, 0.3f);
  offset.uvOffset = {0.25f, 0.f};
  ImageDraw mirrored = draw(round, 0.3f);
  // Multiplied on the right, the mirror acts on the sprite before the scale, turn and move, so the
  // centre stays where it was.
  mirrored.transform = mirrored.transform * Affine2D::scaling(-1.f, 1.f);
  const std::vector<Kept> kept = {
      {"a sprite that is not round", draw(plain, 0.3f)},
      {"not a square", draw(round, 0.3f, {-20, -10, 40, 20})},
      {"a partial fill, whose start turns", filled},
      {"a shifted texture", offset},
      {"a mirror", mirrored},
  };
  // The comparison is exact: a draw that keeps its turn must come back with its transform
  // untouched, not rebuilt with rounding.
  for (const auto& k : kept) EXPECT_EQ(withoutTurn(k.draw).transform, k.draw.transform) << k.name;
}

}  // namespace
}  // namespace tess::render
