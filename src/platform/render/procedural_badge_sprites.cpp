// The procedural pictures of the badges: five shields (one per level, from bronze to a royal
// violet), the red and gold ribbons behind and in front of a shield, and one white logo per badge
// (tinted where it is shown). The logos are emblems of what the badge counts: a crown, a sum, the
// sign of Mars, a target, the numbers of the announcements, and so on.

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/render/canvas.h"
#include "platform/render/sprites.h"
#include "platform/render/text.h"

namespace tess::render {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Texels per unit given to the registry for each picture here: a bitmap 128 texels wide counts as
// 64 units.
constexpr float kTexels = 2.f;

// The empty last argument means no borders, so these pictures are not sliced when stretched.
void put(SpriteRegistry& registry, std::string name, const Canvas& canvas) {
  registry.add(std::move(name), std::make_shared<const Bitmap>(canvas.toBitmap()), kTexels, {});
}

// Linear in each channel, alpha included. `t` is not limited here, so the callers clamp it; beyond
// 0 to 1 the result would run past the two colours.
Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A heater shield in a 200 x 240 canvas, inset by `inset`.
Sdf shieldShape(float inset) {
  // The inset moves the sides, the top and the point inwards, while the centre line x = 100 and
  // the height y = 120 where the flanks begin stay fixed. Shapes of different insets therefore
  // nest.
  const float l = 14.f + inset, r = 186.f - inset, t = 12.f + inset, b = 228.f - inset;
  std::vector<Vec2> p{{l, t + 18.f}, {100.f, t}, {r, t + 18.f}, {r, 120.f}};
  // Squaring `s` lets the flank leave the side almost upright and turn in more and more towards
  // the point. Without inset, s = 0.5 gives x = 186 - 86 * 0.25 = 164.5 and y = 174. The ends of
  // the curve, s = 0 and s = 1, are added outside the loop so that no corner appears twice.
  for (int i = 1; i < 10; ++i) {  // the curved flanks down to the point
    const float s = static_cast<float>(i) / 10.f;
    p.push_back({r - (r - 100.f) * s * s, 120.f + (b - 120.f) * s});
  }
  p.push_back({100.f, b});
  // Counts down so that the outline carries on from the point up the left side; counting up would
  // make it cross itself.
  for (int i = 9; i >= 1; --i) {
    const float s = static_cast<float>(i) / 10.f;
    p.push_back({l + (100.f - l) * s * s, 120.f + (b - 120.f) * s});
  }
  p.push_back({l, 120.f});
  return sdf::polygon(std::move(p));
}

void drawShield(Canvas& c, Color rim, Color rimDark, Color face, Color faceDark) {
  // Painted from back to front: the rim fills the whole shield, and the smaller face then covers
  // it except for a band around the edge.
  c.fill(shieldShape(0.f), [&](Vec2 p) { return mix(rim, rimDark, std::clamp(p.y / 240.f, 0.f, 1.f)); });
  c.fill(shieldShape(12.f), [&](Vec2 p) {
    // The face darkens with the distance from a spot above the middle and reaches `faceDark` 150
    // away from it.
    const float d = std::hypot(p.x - 100.f, p.y - 90.f) / 150.f;
    return mix(face, faceDark, std::clamp(d, 0.f, 1.f));
  });
  // One shield cut out of a slightly larger one leaves a thin line just inside the face.
  c.fill(sdf::subtract(shieldShape(17.f), shieldShape(20.f)), rim.withAlpha(0.55f));
  // A soft highlight across the upper left.
  c.fill(sdf::intersect(shieldShape(12.f), sdf::circle({60.f, 40.f}, 70.f)), Color::white().withAlpha(0.08f));
}

// The ribbon's tails behind the shield (260 x 120).
void drawRibbonBack(Canvas& c, Color body, Color dark) {
  // The last point, (38, 74), lies inside the outer edge and cuts the notch into the tail's end.
  // The right tail is the left one mirrored about x = 130, so a point moved on one side needs its
  // partner moved to 260 - x.
  const Sdf left = sdf::polygon({{8.f, 40.f}, {70.f, 30.f}, {86.f, 100.f}, {20.f, 108.f}, {38.f, 74.f}});
  const Sdf right = sdf::polygon({{252.f, 40.f}, {190.f, 30.f}, {174.f, 100.f}, {240.f, 108.f}, {222.f, 74.f}});
  c.fill(sdf::unite(left, right), [&](Vec2 p) { return mix(body, dark, std::clamp(p.y / 120.f, 0.f, 1.f)); });
}

// The banner in front of the shield (240 x 70), curved a little, where the stars sit.
void drawRibbonFront(Canvas& c, Color body, Color light, Color dark) {
  std::vector<Vec2> p;
  // The top edge runs left to right and the bottom edge back again, so the points form one closed
  // outline. Both use the same bend, which keeps the band 48 high throughout: at i = 8 it spans y
  // 18 to 66.
  for (int i = 0; i <= 16; ++i) {
    const float x = 6.f + 228.f * static_cast<float>(i) / 16.f;
    const float bend = 10.f * std::sin(kPi * static_cast<float>(i) / 16.f);
    p.push_back({x, 8.f + bend});
  }
  for (int i = 16; i >= 0; --i) {
    const float x = 6.f + 228.f * static_cast<float>(i) / 16.f;
    const float bend = 10.f * std::sin(kPi * static_cast<float>(i) / 16.f);
    p.push_back({x, 56.f + bend});
  }
  const Sdf band = sdf::polygon(std::move(p));
  c.fill(band, [&](Vec2 q) { return mix(light, body, std::clamp((q.y - 8.f) / 40.f, 0.f, 1.f)); });
  // Subtracting everything down to y = 60 leaves the part of the band that sags below it. The
  // bottom edge lies at 56 at the ends and 66 in the middle, so the dark strip shows in the middle
  // and fades out before the ends.
  c.fill(sdf::subtract(band, sdf::polygon({{0.f, 0.f}, {240.f, 0.f}, {240.f, 60.f}, {0.f, 60.f}})), dark);
}

// Places 2 * `points` corners at equal angles, alternating between the two radii: five points give
// ten corners 36 degrees apart. Starting at -90 degrees turns the first tip upwards, as y grows
// downwards.
Sdf star(Vec2 o, int points, float outer, float inner) {
  std::vector<Vec2> p;
  for (int i = 0; i < 2 * points; ++i) {
    const float a = -kPi / 2.f + static_cast<float>(i) * kPi / static_cast<float>(points);
    const float r = i % 2 == 0 ? outer : inner;
    p.push_back({o.x + r * std::cos(a), o.y + r * std::sin(a)});
  }
  return sdf::polygon(std::move(p));
}

// `top` is the y of the two side tips; the middle tip is 10 higher and the valleys 24 lower. The
// base stays put, so a smaller `top` makes a taller crown: 34 puts the tips at 34, 24 and 34 and
// the valleys at 58.
Sdf crown(float top) {
  return sdf::unite(sdf::polygon({{22.f, 96.f}, {18.f, top}, {42.f, top + 24.f}, {64.f, top - 10.f}, {86.f, top + 24.f},
                                  {110.f, top}, {106.f, 96.f}}),
                    sdf::roundedRect({20.f, 98.f, 88.f, 12.f}, 3.f));
}

Sdf trophy() {
  const Sdf cup = sdf::polygon({{30.f, 18.f}, {98.f, 18.f}, {92.f, 56.f}, {74.f, 74.f}, {54.f, 74.f}, {36.f, 56.f}});
  const Sdf handles = sdf::unite(sdf::ring({30.f, 38.f}, 14.f, 6.f), sdf::ring({98.f, 38.f}, 14.f, 6.f));
  const Sdf stem = sdf::unite(sdf::roundedRect({58.f, 72.f, 12.f, 22.f}, 2.f), sdf::roundedRect({38.f, 94.f, 52.f, 14.f}, 4.f));
  // The rings are centred on the cup's upper corners, so half of each lies across the cup. Taking
  // away the rect from x 30 to 98 leaves the outer halves as handles.
  return sdf::unite(sdf::unite(cup, sdf::subtract(handles, sdf::roundedRect({30.f, 14.f, 68.f, 60.f}, 0.f))), stem);
}

// A logo in a 128 x 128 canvas, white; text where a glyph tells it best.
struct Logo {
  const char* id;
  // Null means that the logo is drawn from shapes by drawShapeLogo(), which needs a branch for its
  // id.
  const char* glyph;  // drawn with the bold font when set
  float height;       // of the glyph's ink
};

const Logo kLogos[] = {
    {"napoleon", nullptr, 0}, {"chiefAccountant", "∑", 80},  {"godOfMars", "♂", 84},      {"kingOfCapot", nullptr, 0},
    {"luckyThree", "3", 82},  {"pensioner", "50", 70},      {"hasher", "100", 56},        {"fourWarriors", "4X", 66},
    {"superBlot", "KQ", 62},  {"sniper", nullptr, 0},       {"opposition", "×2", 66},     {"butcher", "×4", 66},
    {"shadowAttack", "A♠", 64}, {"don", nullptr, 0},        {"greateVictory", "V", 84},   {"playTournament", nullptr, 0},
    {"playBig", "BIG", 44},   {"playProf", "PRO", 44},      {"winTournament", nullptr, 0}, {"noTrump", "NT", 66},
};

// Also called for the glyph logos when no fonts are ready. Their ids match no branch, so they end
// up as the plain disc at the bottom, as would a new shape logo without a branch.
void drawShapeLogo(Canvas& c, std::string_view id) {
  const Color w = Color::white();
  if (id == "napoleon") {
    c.fill(crown(34.f), w);
    // The ball is centred at y = 22, close to the middle tip at 24, so it sits on the crown's
    // point.
    c.fill(sdf::circle({64.f, 22.f}, 8.f), w);
  } else if (id == "kingOfCapot") {
    // The star is cut out, not painted over, so whatever lies behind the logo shows through it.
    c.fill(sdf::subtract(crown(26.f), star({64.f, 74.f}, 5, 13.f, 6.f)), w);
  } else if (id == "sniper") {
    c.fill(sdf::unite(sdf::ring({64.f, 64.f}, 40.f, 7.f), sdf::circle({64.f, 64.f}, 8.f)), w);
    // The four lines stop at 40 and start again at 88, which keeps a gap between them and the dot
    // in the centre, while they cross the ring.
    c.fill(sdf::unite(sdf::unite(sdf::segment({64.f, 8.f}, {64.f, 40.f}, 4.f), sdf::segment({64.f, 88.f}, {64.f, 120.f}, 4.f)),
                      sdf::unite(sdf::segment({8.f, 64.f}, {40.f, 64.f}, 4.f), sdf::segment({88.f, 64.f}, {120.f, 64.f}, 4.f))),
           w);
  } else if (id == "don") {
    // A wide-brimmed hat.
    c.fill(sdf::unite(sdf::roundedRect({10.f, 78.f, 108.f, 16.f}, 8.f),
                      sdf::polygon({{34.f, 80.f}, {40.f, 34.f}, {64.f, 44.f}, {88.f, 34.f}, {94.f, 80.f}})),
           w);
    c.fill(sdf::roundedRect({36.f, 66.f, 56.f, 8.f}, 2.f), Color::rgb(0x333333).withAlpha(0.6f));
  } else if (id == "playTournament") {
    c.fill(trophy(), w);
  } else if (id == "winTournament") {
    c.fill(sdf::subtract(trophy(), star({64.f, 42.f}, 5, 16.f, 7.f)), w);
  } else {
    c.fill(sdf::circle({64.f, 64.f}, 40.f), w);
  }
}

}  // namespace

// Returns how many entries the registry gained. `text` may be null or not ready: the pictures are
// still registered under the same names, with discs in place of the glyphs.
int registerBadgeSprites(SpriteRegistry& registry, TextEngine* text) {
  const std::size_t before = registry.size();
  struct ShieldLook {
    std::uint32_t rim, rimDark, face, faceDark;
  };
  // Bronze, silver, gold, emerald, royal violet.
  const ShieldLook shields[] = {{0xD08A4E, 0x7A4520, 0x5A3418, 0x2C180A}, {0xE4E8EE, 0x8C96A4, 0x4A5566, 0x232A35},
                                {0xF4D06A, 0xA9761C, 0x6B4A12, 0x33220A}, {0x7FE0B0, 0x1E8A5A, 0x145238, 0x0A281B},
                                {0xD6A8FF, 0x7A3CC8, 0x43206E, 0x1F0D36}};
  // The position in the table becomes the number in the name, from shield1 to shield5, so
  // reordering the rows would change which level gets which look.
  for (int i = 0; i < 5; ++i) {
    Canvas c(200, 240);
    const ShieldLook& s = shields[i];
    drawShield(c, Color::rgb(s.rim), Color::rgb(s.rimDark), Color::rgb(s.face), Color::rgb(s.faceDark));
    put(registry, "badge/shield" + std::to_string(i + 1), c);
  }
  for (bool yellow : {false, true}) {
    const Color body = Color::rgb(yellow ? 0xE3A92A : 0xC2362E), light = Color::rgb(yellow ? 0xFFD86A : 0xE85A4E),
                dark = Color::rgb(yellow ? 0x8E5F0C : 0x701812);
    {
      Canvas c(260, 120);
      drawRibbonBack(c, body, dark);
      put(registry, std::string("badge/ribbon_back_") + (yellow ? "yellow" : "red"), c);
    }
    {
      Canvas c(240, 70);
      drawRibbonFront(c, body, light, dark);
      put(registry, std::string("badge/ribbon_front_") + (yellow ? "yellow" : "red"), c);
    }
  }
  {
    Canvas c(64, 64);
    // The centre is one below the middle because the star isn't symmetric: its top tip reaches 30
    // up, but the lower tips only about 24 down.
    c.fill(star({32.f, 33.f}, 5, 30.f, 13.f), Color::white());
    put(registry, "badge/star", c);
  }
  const bool fonts = text && text->ready();
  for (const Logo& logo : kLogos) {
    Canvas c(128, 128);
    if (logo.glyph && fonts) {
      // When the glyph can't be drawn the disc takes its place, so the logo isn't left blank.
      if (!c.text(*text, "bold", logo.glyph, {64.f, 64.f}, logo.height * 0.8f, Color::white(), false, 100.f))
        c.fill(sdf::circle({64.f, 64.f}, 40.f), Color::white());
    } else {
      drawShapeLogo(c, logo.id);
    }
    put(registry, std::string("badge/logo/") + logo.id, c);
  }
  return static_cast<int>(registry.size() - before);
}

}  // namespace tess::render
