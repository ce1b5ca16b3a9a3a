// The procedural pictures of the card table: the bots' fourteen pictures, the emoji, the level
// badges of the seats and the no-trump mark of a bid.

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/core/log.h"
#include "platform/render/canvas.h"
#include "platform/render/sprites.h"
#include "platform/render/text.h"

namespace tess::render {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTexels = 2.f;

// The canvas is turned into an immutable shared bitmap here, so callers may drop their local
// Canvas right after. None of them keeps the returned handle; the pictures are known by name.
SpriteHandle put(SpriteRegistry& registry, std::string name, const Canvas& canvas) {
  auto bitmap = std::make_shared<const Bitmap>(canvas.toBitmap());
  return registry.add(std::move(name), std::move(bitmap), kTexels, {});
}

// Linear in all four channels, alpha included: t = 0 gives a, t = 1 gives b. t is not clamped, so
// callers keep it within 0 to 1.
Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// ---- Bots: 256 texels across. Pictures 0 to 6 go with the "Mr." names, 7 to 13 with "Mrs.": those
// wear a bow on the antenna.

struct BotLook {
  // Colours as 0xRRGGBB. `light` paints the ball on the antenna, or the ribbon in the pictures
  // that wear a bow.
  std::uint32_t disc, eyes, light;
};
constexpr std::array<BotLook, 7> kBotLooks = {{
    {0x5B6B7D, 0x5FD3F3, 0xF2B53A},
    {0x3F7F6A, 0x9BF27A, 0xF26B3A},
    {0x6A4F8C, 0xF2A2E8, 0x5FD3F3},
    {0x8C5A3F, 0xF2D45F, 0x9BF27A},
    {0x2F5D8C, 0x7AE0F2, 0xF25F7A},
    {0x7D3F4F, 0xF2C15F, 0x7AB8F2},
    {0x4F6B3F, 0xE8F27A, 0xC47AF2},
}};

// Fills are laid over one another, so their order is the depth order: disc, antenna, head, face
// plate, then eyes and mouth. Moving the plate after the eyes would hide them.
void drawBot(Canvas& c, const BotLook& look, bool bow) {
  const Vec2 o{128.f, 128.f};
  Sdf disc = sdf::circle(o, 127.f);
  const Color top = Color::rgb(look.disc);
  // Darkens downwards by at most a quarter: halfway down, at y = 128, the colour is 12.5% of the
  // way to black.
  c.fill(disc, [&](Vec2 p) { return mix(top, Color::black(), 0.25f * p.y / 256.f); });
  const Color metal = Color::rgb(0xE6EAF0);
  const Color face = Color::rgb(0x2B3340);
  const Color eyes = Color::rgb(look.eyes);
  c.fill(sdf::segment({o.x, 50.f}, {o.x, 76.f}, 5.f), metal);
  if (bow) {
    const Color ribbon = Color::rgb(look.light);
    c.fill(sdf::polygon({{o.x, 44.f}, {o.x - 30.f, 28.f}, {o.x - 30.f, 60.f}}), ribbon);
    c.fill(sdf::polygon({{o.x, 44.f}, {o.x + 30.f, 28.f}, {o.x + 30.f, 60.f}}), ribbon);
    // The knot covers the point (128, 44) where the two ribbon triangles meet.
    c.fill(sdf::circle({o.x, 44.f}, 8.f), mix(ribbon, Color::black(), 0.2f));
  } else {
    c.fill(sdf::circle({o.x, 46.f}, 11.f), Color::rgb(look.light));
  }
  c.fill(sdf::roundedRect({62.f, 76.f, 132.f, 108.f}, 26.f), metal);
  c.fill(sdf::roundedRect({48.f, 110.f, 14.f, 36.f}, 6.f), metal);
  c.fill(sdf::roundedRect({194.f, 110.f, 14.f, 36.f}, 6.f), metal);
  c.fill(sdf::roundedRect({76.f, 92.f, 104.f, 56.f}, 18.f), face);
  c.fill(sdf::circle({104.f, 120.f}, 11.f), eyes);
  c.fill(sdf::circle({152.f, 120.f}, 11.f), eyes);
  if (bow) {
    // Lashes.
    c.fill(sdf::segment({92.f, 104.f}, {98.f, 110.f}, 2.f), eyes);
    c.fill(sdf::segment({164.f, 104.f}, {158.f, 110.f}, 2.f), eyes);
  }
  c.fill(sdf::roundedRect({104.f, 160.f, 48.f, 8.f}, 4.f), face);
  // The shoulders run from y = 196 to 286, past the disc and the 256-texel canvas; the
  // intersection trims them to the round edge.
  c.fill(sdf::intersect(sdf::roundedRect({58.f, 196.f, 140.f, 90.f}, 30.f), disc), metal);
}

// ---- Emoji: 256 texels across, a face on a yellow disc.

const Color kFace = Color::rgb(0xF7C948);
const Color kInk = Color::rgb(0x3B2A1A);

// Angles are compared with the result of atan2, so both must lie within -pi to pi with from <= to;
// an arc crossing the left-hand side needs two calls. As y grows downwards, positive angles give
// the lower half (a smile) and negative ones the upper half (a frown). The lambda copies its
// arguments, so the shape can outlive the call.
Sdf arc(Vec2 centre, float radius, float thickness, float from, float to) {
  // The part of a ring between two angles (radians, 0 to the right, growing clockwise on screen).
  return [=](Vec2 p) {
    const float a = std::atan2(p.y - centre.y, p.x - centre.x);
    const float band = sdf::ring(centre, radius, thickness)(p);
    if (a >= from && a <= to) return band;
    const Vec2 e1{centre.x + radius * std::cos(from), centre.y + radius * std::sin(from)};
    const Vec2 e2{centre.x + radius * std::cos(to), centre.y + radius * std::sin(to)};
    // Outside the span the shape is the nearer of two discs on the arc's ends, which rounds them
    // off: thickness 12 gives caps of radius 6.
    const float d1 = std::hypot(p.x - e1.x, p.y - e1.y) - thickness * 0.5f;
    const float d2 = std::hypot(p.x - e2.x, p.y - e2.y) - thickness * 0.5f;
    return std::min(d1, d2);
  };
}

// Two round lobes over a triangle pointing down. With c = (92, 104) and s = 24 the lobes sit at x
// = 80 and 104 with radius 13.2, and the tip is at y = 128.
Sdf heart(Vec2 c, float s) {
  return sdf::unite(sdf::unite(sdf::circle({c.x - s * 0.5f, c.y - s * 0.3f}, s * 0.55f),
                               sdf::circle({c.x + s * 0.5f, c.y - s * 0.3f}, s * 0.55f)),
                    sdf::polygon({{c.x - s * 1.02f, c.y - s * 0.1f}, {c.x + s * 1.02f, c.y - s * 0.1f}, {c.x, c.y + s}}));
}

void face(Canvas& c) {
  c.fill(sdf::circle({128.f, 128.f}, 120.f), [](Vec2 p) { return mix(kFace, Color::rgb(0xE8A623), p.y / 256.f); });
}

void eyes(Canvas& c, float r = 14.f) {
  c.fill(sdf::circle({92.f, 104.f}, r), kInk);
  c.fill(sdf::circle({164.f, 104.f}, r), kInk);
}

using Emoji = void (*)(Canvas&);
// The position in this array is the public number: the first entry becomes "emoji/1". Inserting
// one in the middle renumbers all that follow. The lambdas must stay without captures to convert
// to the plain function pointer.
const Emoji kEmoji[] = {
    // 1 smile
    [](Canvas& c) {
      face(c);
      eyes(c);
      c.fill(arc({128.f, 132.f}, 56.f, 12.f, 0.35f, kPi - 0.35f), kInk);
    },
    // 2 laugh
    [](Canvas& c) {
      face(c);
      c.fill(arc({92.f, 108.f}, 14.f, 8.f, -kPi + 0.2f, -0.2f), kInk);
      c.fill(arc({164.f, 108.f}, 14.f, 8.f, -kPi + 0.2f, -0.2f), kInk);
      // The rectangle starts at the circle's centre line, y = 140, so only the lower half is left
      // as an open mouth. The red part cuts the same circle from y = 176, so it follows the
      // mouth's lower edge.
      c.fill(sdf::intersect(sdf::circle({128.f, 140.f}, 60.f), sdf::roundedRect({60.f, 140.f, 136.f, 80.f}, 0.f)), kInk);
      c.fill(sdf::intersect(sdf::circle({128.f, 140.f}, 60.f), sdf::roundedRect({60.f, 176.f, 136.f, 40.f}, 0.f)),
             Color::rgb(0xE0505A));
    },
    // 3 wink
    [](Canvas& c) {
      face(c);
      c.fill(sdf::circle({92.f, 104.f}, 14.f), kInk);
      c.fill(sdf::segment({148.f, 106.f}, {182.f, 100.f}, 6.f), kInk);
      c.fill(arc({128.f, 132.f}, 56.f, 12.f, 0.45f, kPi - 0.45f), kInk);
    },
    // 4 sad
    [](Canvas& c) {
      face(c);
      eyes(c);
      // The centre lies below the mouth and the upper half of the ring is used, so the curve peaks
      // at y = 220 - 56 = 164 and its ends hang down.
      c.fill(arc({128.f, 220.f}, 56.f, 12.f, -kPi + 0.55f, -0.55f), kInk);
    },
    // 5 angry
    [](Canvas& c) {
      c.fill(sdf::circle({128.f, 128.f}, 120.f),
             [](Vec2 p) { return mix(Color::rgb(0xF27A4A), Color::rgb(0xC8392B), p.y / 256.f); });
      c.fill(sdf::segment({70.f, 78.f}, {112.f, 96.f}, 7.f), kInk);
      c.fill(sdf::segment({186.f, 78.f}, {144.f, 96.f}, 7.f), kInk);
      eyes(c, 12.f);
      c.fill(arc({128.f, 210.f}, 44.f, 12.f, -kPi + 0.6f, -0.6f), kInk);
    },
    // 6 surprised
    [](Canvas& c) {
      face(c);
      eyes(c, 16.f);
      c.fill(sdf::circle({128.f, 178.f}, 26.f), kInk);
    },
    // 7 cool: sunglasses
    [](Canvas& c) {
      face(c);
      c.fill(sdf::roundedRect({58.f, 88.f, 62.f, 38.f}, 14.f), kInk);
      c.fill(sdf::roundedRect({136.f, 88.f, 62.f, 38.f}, 14.f), kInk);
      c.fill(sdf::segment({110.f, 98.f}, {146.f, 98.f}, 5.f), kInk);
      // The unequal end angles make a lopsided smile: the right end reaches up to about y = 154,
      // the left one stops near y = 169.
      c.fill(arc({128.f, 130.f}, 50.f, 12.f, 0.5f, kPi - 0.9f), kInk);
    },
    // 8 love: heart eyes
    [](Canvas& c) {
      face(c);
      c.fill(heart({92.f, 104.f}, 24.f), Color::rgb(0xE0305A));
      c.fill(heart({164.f, 104.f}, 24.f), Color::rgb(0xE0305A));
      c.fill(arc({128.f, 134.f}, 54.f, 12.f, 0.4f, kPi - 0.4f), kInk);
    },
    // 9 tears
    [](Canvas& c) {
      face(c);
      c.fill(arc({92.f, 100.f}, 14.f, 8.f, 0.2f, kPi - 0.2f), kInk);
      c.fill(arc({164.f, 100.f}, 14.f, 8.f, 0.2f, kPi - 0.2f), kInk);
      // A teardrop: the triangle's tip at y = 124 tapers into the circle below.
      c.fill(sdf::unite(sdf::circle({84.f, 150.f}, 12.f), sdf::polygon({{74.f, 146.f}, {94.f, 146.f}, {84.f, 124.f}})),
             Color::rgb(0x5FB8F3));
      c.fill(arc({128.f, 224.f}, 50.f, 12.f, -kPi + 0.6f, -0.6f), kInk);
    },
    // 10 neutral
    [](Canvas& c) {
      face(c);
      eyes(c);
      c.fill(sdf::segment({92.f, 180.f}, {164.f, 180.f}, 7.f), kInk);
    },
    // 11 thinking: one brow up, mouth aside
    [](Canvas& c) {
      face(c);
      eyes(c, 12.f);
      c.fill(sdf::segment({146.f, 72.f}, {184.f, 64.f}, 6.f), kInk);
      c.fill(sdf::segment({104.f, 184.f}, {156.f, 172.f}, 7.f), kInk);
    },
    // 12 kiss
    [](Canvas& c) {
      face(c);
      c.fill(arc({92.f, 108.f}, 14.f, 8.f, -kPi + 0.2f, -0.2f), kInk);
      c.fill(sdf::circle({164.f, 104.f}, 14.f), kInk);
      c.fill(heart({150.f, 178.f}, 18.f), Color::rgb(0xE0305A));
      c.fill(arc({116.f, 176.f}, 10.f, 7.f, -kPi / 2, kPi / 2), kInk);
    },
};

// ---- Level badges: 128 texels across; the level number is drawn over them.

constexpr std::array<std::uint32_t, 5> kBadgeRims = {0xB87333, 0xAEB6C2, 0xE5AE2C, 0x8E5BD0, 0xF2CD4B};

// index must be 0 to 4, as it is used on kBadgeRims unchecked. The last one gets the star and a
// dark centre.
void drawBadge(Canvas& c, int index) {
  const Vec2 o{64.f, 64.f};
  const Color rim = Color::rgb(kBadgeRims[static_cast<std::size_t>(index)]);
  const bool vip = index == 4;
  if (vip) {
    // A star behind the disc.
    std::vector<Vec2> points;
    for (int i = 0; i < 16; ++i) {
      // Sixteen corners at steps of pi / 8, alternating between two radii, make eight tips. The
      // first points straight up, at (64, 1), just inside the canvas.
      const float a = -kPi / 2.f + static_cast<float>(i) * kPi / 8.f;
      const float r = i % 2 == 0 ? 63.f : 52.f;
      points.push_back({o.x + r * std::cos(a), o.y + r * std::sin(a)});
    }
    c.fill(sdf::polygon(points), rim);
  }
  c.fill(sdf::circle(o, vip ? 50.f : 62.f), rim);
  c.fill(sdf::circle(o, vip ? 42.f : 52.f), vip ? Color::rgb(0x2B2233) : Color::white());
}

}  // namespace

// Returns how far the registry grew. `text` may be null or not ready: the no-trump mark is then
// skipped with an error in the log, while the other 31 pictures are still added.
int registerTableSprites(SpriteRegistry& registry, TextEngine* text) {
  const std::size_t before = registry.size();
  for (int i = 0; i < 14; ++i) {
    Canvas c(256, 256);
    // Pictures seven apart share their colours: 2 and 9 both use look 2, and only 9 has the bow.
    drawBot(c, kBotLooks[static_cast<std::size_t>(i % 7)], i >= 7);
    put(registry, "avatar/bot/" + std::to_string(i), c);
  }
  int number = 1;
  for (Emoji draw : kEmoji) {
    Canvas c(256, 256);
    draw(c);
    put(registry, "emoji/" + std::to_string(number++), c);
  }
  for (int i = 0; i < 5; ++i) {
    Canvas c(128, 128);
    drawBadge(c, i);
    put(registry, "badge/level/" + std::to_string(i), c);
  }
  if (text && text->ready()) {
    Canvas c(128, 128);
    c.text(*text, "bold", "NT", {64.f, 64.f}, 70.f, Color::rgb(0x1E2330), false, 112.f);
    put(registry, "suit/notrump", c);
  } else {
    Log::error("sprites: no fonts, so no no-trump mark");
  }
  return static_cast<int>(registry.size() - before);
}

}  // namespace tess::render
