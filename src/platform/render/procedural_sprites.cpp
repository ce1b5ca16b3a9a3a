// The game's procedural sprites: cards, panels, shapes, chips, avatars and icons.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/log.h"
#include "platform/render/canvas.h"
#include "platform/render/sprites.h"
#include "platform/render/text.h"

namespace tess::render {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTexels = 2.f;  // texels per unit of every procedural sprite, so they stay sharp when scaled up

const Color kRed = Color::rgb(0xD0312D);
const Color kBlack = Color::rgb(0x1E2330);
const Color kCardBorder = Color::rgb(0xB4BAC6);
const Color kWhite = Color::white();

SpriteHandle put(SpriteRegistry& registry, std::string name, const Canvas& canvas, float border = 0.f) {
  auto bitmap = std::make_shared<const Bitmap>(canvas.toBitmap());
  return registry.add(std::move(name), std::move(bitmap), kTexels, {border, border, border, border});
}

// A sprite that looks the same turned about its centre.
void putRound(SpriteRegistry& registry, std::string name, const Canvas& canvas) {
  Sprite s;
  s.name = std::move(name);
  s.bitmap = std::make_shared<const Bitmap>(canvas.toBitmap());
  s.source = {0.f, 0.f, static_cast<float>(canvas.width()), static_cast<float>(canvas.height())};
  s.texelsPerUnit = kTexels;
  s.roundSymmetric = true;
  registry.add(std::move(s));
}

// ---- Cards: 240 x 336 texels

constexpr int kCardW = 240, kCardH = 336;
constexpr float kCardRadius = 18.f;

void cardBlank(Canvas& c) {
  Rect outer{0.f, 0.f, static_cast<float>(kCardW), static_cast<float>(kCardH)};
  c.fill(sdf::roundedRect(outer, kCardRadius), kCardBorder);
  c.fill(sdf::roundedRect({2.5f, 2.5f, kCardW - 5.f, kCardH - 5.f}, kCardRadius - 2.5f), [](Vec2 p) {
    // A barely visible fall-off towards the bottom keeps large white areas from looking flat.
    float t = p.y / kCardH;
    return Color{1.f - 0.035f * t, 1.f - 0.03f * t, 1.f - 0.02f * t, 1.f};
  });
}

// The figure of a king, queen or jack: a bust in the upper half of the frame, drawn again turned half
// a turn about the frame's centre, as on a double-ended court card, so that it reads as a court card
// whichever way up or across the card lies. Each rank wears its own headgear and holds its own
// attribute: the king a crown, a beard and a sceptre; the queen a tiara, long hair and a flower; the
// jack a feathered cap and a halberd.
bool drawCourtFigure(Canvas& c, TextEngine& text, Suit suit, int rank, Rect frame) {
  const Color ink = isRedSuit(suit) ? kRed : kBlack;
  const Color gold = Color::rgb(0xE2B13C), blue = Color::rgb(0x2F5FB3), skin = Color::rgb(0xF1CDA4);
  const Color hair = Color::rgb(0x5B3A22), beard = Color::rgb(0xDCD6CC), green = Color::rgb(0x3E8E4F);
  const Color eyes = Color::rgb(0x2A2A2A), wood = Color::rgb(0x8A6236), steel = Color::rgb(0xB9C0CC);
  const Color robe = rank == 5 ? blue : ink;             // the queen's robe is blue, trimmed in her suit
  const Color trim = rank == 5 ? ink : rank == 6 ? gold : blue;
  const Vec2 o{frame.x + frame.w / 2.f, frame.y + frame.h / 2.f};
  const Sdf upperHalf = sdf::intersect(sdf::roundedRect(frame, 10.f), sdf::roundedRect({frame.x - 1.f, frame.y - 1.f, frame.w + 2.f, frame.h / 2.f + 1.f}, 0.f));
  // Shapes are given for the upper half, relative to the frame's centre (x right, y down).
  auto at = [&](float x, float y) { return Vec2{o.x + x, o.y + y}; };
  auto both = [&](const Sdf& shape, Color colour) {
    const Sdf half = sdf::intersect(shape, upperHalf);
    c.fill(half, colour);
    c.fill(sdf::rotated(half, o, kPi), colour);
  };

  c.fill(sdf::roundedRect(frame, 10.f), Color::rgb(isRedSuit(suit) ? 0xFBEFEA : 0xEEF0F5));
  // Shoulders and robe, trimmed down the front and at the sides, with a collar.
  both(sdf::polygon({at(-46, 2), at(46, 2), at(42, -28), at(26, -42), at(-26, -42), at(-42, -28)}), robe);
  both(sdf::polygon({at(-46, 2), at(-36, 2), at(-32, -32), at(-42, -28)}), trim);
  both(sdf::polygon({at(46, 2), at(36, 2), at(32, -32), at(42, -28)}), trim);
  both(sdf::polygon({at(-7, 2), at(7, 2), at(5, -40), at(-5, -40)}), trim);
  for (float y : {-30.f, -18.f, -6.f}) both(sdf::circle(at(0, y), 2.2f), rank == 6 ? ink : gold);
  both(sdf::segment(at(-22, -42), at(22, -42), 5.f), gold);
  // The rank's attribute, held at the side.
  if (rank == 6) {
    both(sdf::segment(at(34, -10), at(38, -84), 2.8f), gold);
    both(sdf::circle(at(38, -89), 6.5f), gold);
    both(sdf::circle(at(38, -89), 2.6f), ink);
  } else if (rank == 5) {
    both(sdf::segment(at(-34, -10), at(-31, -62), 2.f), green);
    both(sdf::polygon({at(-31, -40), at(-22, -48), at(-30, -44)}), green);
    for (int i = 0; i < 5; ++i) {
      const float a = i * 2.f * kPi / 5.f;
      both(sdf::circle(at(-31.f + 6.5f * std::cos(a), -69.f + 6.5f * std::sin(a)), 4.4f), ink);
    }
    both(sdf::circle(at(-31, -69), 3.2f), gold);
  } else {
    both(sdf::segment(at(38, -8), at(38, -90), 2.3f), wood);
    both(sdf::polygon({at(38, -102), at(51, -87), at(38, -74), at(43, -87)}), steel);
  }
  // Head, on its neck; the queen's hair falls behind it.
  if (rank == 5) both(sdf::roundedRect({o.x - 23.f, o.y - 86.f, 46.f, 46.f}, 18.f), hair);
  both(sdf::roundedRect({o.x - 7.f, o.y - 52.f, 14.f, 12.f}, 2.f), skin);
  both(sdf::circle(at(0, -64), 17.f), skin);
  both(sdf::unite(sdf::circle(at(-6, -66), 2.1f), sdf::circle(at(6, -66), 2.1f)), eyes);
  if (rank == 6) {
    both(sdf::polygon({at(-15, -60), at(15, -60), at(11, -47), at(0, -42), at(-11, -47)}), beard);
    both(sdf::segment(at(-7, -58), at(7, -58), 1.6f), Color::rgb(0xB9B2A6));
    both(sdf::roundedRect({o.x - 18.f, o.y - 87.f, 36.f, 8.f}, 1.f), gold);
    both(sdf::polygon({at(-18, -85), at(-17, -105), at(-9, -94), at(0, -109), at(9, -94), at(17, -105), at(18, -85)}), gold);
    both(sdf::circle(at(0, -96), 3.f), ink);
  } else if (rank == 5) {
    both(sdf::circle(at(0, -56.5f), 2.4f), ink);
    both(sdf::polygon({at(-15, -78), at(-9, -92), at(0, -85), at(9, -92), at(15, -78)}), gold);
    both(sdf::circle(at(0, -94), 3.4f), ink);
  } else {
    both(sdf::segment(at(-6, -56), at(6, -56), 1.5f), hair);
    both(sdf::intersect(sdf::circle(at(0, -73), 19.f), sdf::roundedRect({o.x - 22.f, o.y - 96.f, 44.f, 22.f}, 0.f)), trim);
    both(sdf::segment(at(-20, -74), at(20, -74), 3.2f), robe);
    both(sdf::segment(at(12, -86), at(30, -104), 3.8f), gold);
  }
  // The parting of the two halves.
  c.fill(sdf::segment({frame.x + 4.f, o.y}, {frame.x + frame.w - 4.f, o.y}, 1.f), ink.withAlpha(0.45f));
  c.fill(sdf::subtract(sdf::roundedRect(frame, 10.f), sdf::roundedRect({frame.x + 2.f, frame.y + 2.f, frame.w - 4.f, frame.h - 4.f}, 8.f)),
         ink.withAlpha(0.6f));
  // The suit beside the head, in both halves.
  bool ok = c.text(text, "regular", suitGlyph(suit), at(-38, -90), 20.f, ink);
  ok &= c.text(text, "regular", suitGlyph(suit), {2.f * o.x - (o.x - 38.f), 2.f * o.y - (o.y - 90.f)}, 20.f, ink, true);
  return ok;
}

bool drawCardFace(Canvas& c, TextEngine& text, Suit suit, int rank) {
  cardBlank(c);
  Color ink = isRedSuit(suit) ? kRed : kBlack;
  std::string_view glyph = suitGlyph(suit);
  std::string_view label = rankLabel(rank);
  bool ok = true;
  // Corner indices, large enough to read when the cards overlap in a hand.
  const float indexX = 36.f;
  ok &= c.text(text, "bold", label, {indexX, 44.f}, 50.f, ink, false, 62.f);
  ok &= c.text(text, "regular", glyph, {indexX, 100.f}, 36.f, ink);
  ok &= c.text(text, "bold", label, {kCardW - indexX, kCardH - 44.f}, 50.f, ink, true, 62.f);
  ok &= c.text(text, "regular", glyph, {kCardW - indexX, kCardH - 100.f}, 36.f, ink, true);

  Vec2 centre{kCardW / 2.f, kCardH / 2.f};
  if (isCourtRank(rank)) {
    ok &= drawCourtFigure(c, text, suit, rank, {64.f, 62.f, kCardW - 128.f, kCardH - 124.f});
  } else {
    float height = rank == 7 ? 130.f : 104.f;  // the ace carries one grand suit
    ok &= c.text(text, "regular", glyph, centre, height, ink, false, 140.f);
  }
  return ok;
}

void drawCardBack(Canvas& c) {
  cardBlank(c);
  Rect inner{12.f, 12.f, kCardW - 24.f, kCardH - 24.f};
  Sdf panel = sdf::roundedRect(inner, 10.f);
  const Color deep = Color::rgb(0x1B3F8F), light = Color::rgb(0x2F63C9);
  c.fill(panel, [&](Vec2 p) {
    float t = std::clamp(std::hypot(p.x - kCardW / 2.f, p.y - kCardH / 2.f) / 200.f, 0.f, 1.f);
    return Color{light.r + (deep.r - light.r) * t, light.g + (deep.g - light.g) * t, light.b + (deep.b - light.b) * t, 1.f};
  });
  // A diagonal lattice, clipped to the inner panel.
  Sdf lattice = [](Vec2 p) {
    const float step = 22.f;
    float u = std::fmod(std::fabs(p.x + p.y), step * 1.41421f);
    float v = std::fmod(std::fabs(p.x - p.y + 1000.f), step * 1.41421f);
    float du = std::min(u, step * 1.41421f - u), dv = std::min(v, step * 1.41421f - v);
    return std::min(du, dv) / 1.41421f - 0.9f;
  };
  c.fill(sdf::intersect(lattice, sdf::roundedRect({inner.x + 8.f, inner.y + 8.f, inner.w - 16.f, inner.h - 16.f}, 6.f)),
         kWhite.withAlpha(0.16f));
  c.fill(sdf::subtract(sdf::roundedRect({inner.x + 5.f, inner.y + 5.f, inner.w - 10.f, inner.h - 10.f}, 7.f),
                       sdf::roundedRect({inner.x + 7.5f, inner.y + 7.5f, inner.w - 15.f, inner.h - 15.f}, 5.f)),
         kWhite.withAlpha(0.55f));
  // The emblem: a diamond in a ring.
  Vec2 centre{kCardW / 2.f, kCardH / 2.f};
  c.fill(sdf::circle(centre, 44.f), deep);
  c.fill(sdf::ring(centre, 40.f, 4.f), kWhite.withAlpha(0.9f));
  c.fill(sdf::polygon({{centre.x, centre.y - 26.f}, {centre.x + 18.f, centre.y}, {centre.x, centre.y + 26.f},
                       {centre.x - 18.f, centre.y}}),
         kWhite.withAlpha(0.9f));
}

// ---- Panels and shapes

void registerShapes(SpriteRegistry& r) {
  {
    Canvas c(128, 128);  // radius 24 units = 48 texels
    c.fill(sdf::roundedRect({0.f, 0.f, 128.f, 128.f}, 48.f), kWhite);
    put(r, "panel", c, 56.f);
  }
  {
    Canvas c(64, 64);
    c.fill(sdf::roundedRect({0.f, 0.f, 64.f, 64.f}, 24.f), kWhite);
    put(r, "panel/small", c, 28.f);
  }
  {
    // A panel whose top is lit (a pack on sale): the band lies in the top slice, so it keeps its
    // height however the panel is stretched. Tinted like "panel".
    Canvas c(128, 128);
    c.fill(sdf::roundedRect({0.f, 0.f, 128.f, 128.f}, 48.f), [](Vec2 p) {
      const float light = p.y < 34.f ? 1.f : 0.74f;
      return Color{light, light, light, 1.f};
    });
    put(r, "panel/lit", c, 56.f);
  }
  {
    Canvas c(128, 128);
    c.fill(sdf::subtract(sdf::roundedRect({0.f, 0.f, 128.f, 128.f}, 48.f),
                         sdf::roundedRect({6.f, 6.f, 116.f, 116.f}, 42.f)),
           kWhite);
    put(r, "panel/outline", c, 56.f);
  }
  {
    // Ends of radius 32 units with a straight band of 2 units between them on both axes: the
    // slices stretch that band, so a pill taller or wider than 64 units stays filled.
    Canvas c(132, 132);
    c.fill(sdf::roundedRect({0.f, 0.f, 132.f, 132.f}, 64.f), kWhite);
    put(r, "panel/pill", c, 64.f);
  }
  {
    Canvas c(8, 8);
    c.fill([](Vec2) { return -1.f; }, kWhite);
    put(r, "white", c);
  }
  {
    Canvas c(256, 256);
    c.fill(sdf::circle({128.f, 128.f}, 127.f), kWhite);
    putRound(r, "circle", c);
  }
  {
    Canvas c(256, 256);
    c.fill(sdf::ring({128.f, 128.f}, 121.f, 12.f), kWhite);
    putRound(r, "circle/outline", c);
  }
  {
    Canvas c(256, 256);
    c.fill(sdf::ring({128.f, 128.f}, 113.f, 28.f), kWhite);
    putRound(r, "ring", c);
  }
}

// ---- Chips: 192 texels across

void drawChip(Canvas& c, Color body, Color edge) {
  Vec2 o{96.f, 96.f};
  c.fill(sdf::circle(o, 95.f), edge);
  c.fill(sdf::circle(o, 90.f), body);
  // Rim inserts, as on a casino chip.
  for (int i = 0; i < 8; ++i) {
    float a = i * kPi / 4.f;
    Sdf insert = sdf::roundedRect({o.x - 11.f, o.y - 90.f, 22.f, 24.f}, 4.f);
    c.fill(sdf::intersect(sdf::rotated(insert, o, a), sdf::circle(o, 90.f)), kWhite.withAlpha(0.92f));
  }
  c.fill(sdf::circle(o, 58.f), edge);
  c.fill(sdf::circle(o, 54.f), body);
  c.fill(sdf::ring(o, 44.f, 3.f), kWhite.withAlpha(0.6f));
  // A soft highlight at the top for depth.
  c.fill(sdf::circle(o, 90.f), [&](Vec2 p) { return kWhite.withAlpha(std::clamp((o.y - p.y) / 90.f, 0.f, 1.f) * 0.14f); });
}

// ---- Avatars: 256 texels across

void drawPlayerAvatar(Canvas& c) {
  Vec2 o{128.f, 128.f};
  Sdf disc = sdf::circle(o, 127.f);
  c.fill(disc, [&](Vec2 p) {
    float t = p.y / 256.f;
    return Color{0.36f - 0.10f * t, 0.52f - 0.12f * t, 0.78f - 0.12f * t, 1.f};
  });
  Color figure = Color::rgb(0xEEF2FA);
  c.fill(sdf::circle({o.x, 100.f}, 46.f), figure);
  c.fill(sdf::intersect(sdf::circle({o.x, 260.f}, 104.f), disc), figure);
}

// The default pictures of the two genders: a figure on a blue or a rose disc, the woman's with
// long hair.
void drawGenderAvatar(Canvas& c, bool female) {
  Vec2 o{128.f, 128.f};
  Sdf disc = sdf::circle(o, 127.f);
  c.fill(disc, [&](Vec2 p) {
    float t = p.y / 256.f;
    return female ? Color{0.86f - 0.12f * t, 0.45f - 0.10f * t, 0.55f - 0.10f * t, 1.f}
                  : Color{0.30f - 0.08f * t, 0.50f - 0.12f * t, 0.80f - 0.12f * t, 1.f};
  });
  Color skin = Color::rgb(0xF3D6BF);
  Color hair = female ? Color::rgb(0x5A2E1E) : Color::rgb(0x2E2620);
  Color shirt = female ? Color::rgb(0xFBEFF3) : Color::rgb(0xEEF2FA);
  if (female) c.fill(sdf::intersect(sdf::roundedRect({70.f, 52.f, 116.f, 130.f}, 50.f), disc), hair);
  c.fill(sdf::intersect(sdf::circle({o.x, 262.f}, 100.f), disc), shirt);
  c.fill(sdf::roundedRect({114.f, 136.f, 28.f, 30.f}, 8.f), skin);  // neck
  c.fill(sdf::circle({o.x, 104.f}, 42.f), skin);
  c.fill(sdf::intersect(sdf::circle({o.x, 96.f}, 46.f), sdf::roundedRect({0.f, 40.f, 256.f, 44.f}, 0.f)), hair);
}

// A soft round light: white, fading from the middle to nothing at the edge.
void drawGlow(Canvas& c, float strength = 1.f) {
  c.fill(sdf::circle({128.f, 128.f}, 128.f), [strength](Vec2 p) {
    const float d = std::sqrt((p.x - 128.f) * (p.x - 128.f) + (p.y - 128.f) * (p.y - 128.f)) / 128.f;
    const float a = d >= 1.f ? 0.f : (1.f - d) * (1.f - d);
    return Color{1.f, 1.f, 1.f, a * strength};
  });
}

// The lobby's felt with its soft light baked in, opaque, 480 x 270 texels for a 1920 x 1080
// screen (4 units a texel): the light of radius 1200 units is centred 80 units above the middle and
// reaches 40 % of its colour there. Opaque, so every renderer draws the same shades (a light
// blended over the felt at run time differed by a level per pixel between renderers).
void drawLobbyFelt(Canvas& c) {
  const Color base = Color::rgb(0x0B1F17);
  const Color light = Color::rgb(0x1F6B4A);
  const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  const Vec2 centre{w / 2.f, h / 2.f - 20.f};
  c.fill([](Vec2) { return -1.f; }, [&](Vec2 p) {
    const float d = std::sqrt((p.x - centre.x) * (p.x - centre.x) + (p.y - centre.y) * (p.y - centre.y)) / 300.f;
    const float a = d >= 1.f ? 0.f : 0.4f * (1.f - d) * (1.f - d);
    return Color{base.r + (light.r - base.r) * a, base.g + (light.g - base.g) * a, base.b + (light.b - base.b) * a, 1.f};
  });
}

// The New Year hat of the festive lobby, worn over an avatar: a red cap leaning to the right, shaded
// towards its back, with a white fur band and a pompom at its tip.
void drawNewYearHat(Canvas& c) {
  const Sdf cap = sdf::polygon({{34.f, 204.f}, {222.f, 204.f}, {196.f, 120.f}, {214.f, 74.f}, {150.f, 40.f}, {84.f, 84.f}});
  c.fill(cap, [](Vec2 p) {
    const float t = std::clamp((p.x - 34.f) / 188.f, 0.f, 1.f);
    return Color{0.86f - 0.22f * t, 0.10f - 0.04f * t, 0.16f - 0.05f * t, 1.f};
  });
  const Color fur = Color::rgb(0xF4F1EA);
  const Color shade = Color::rgb(0xD9D4C9);
  c.fill(sdf::roundedRect({22.f, 184.f, 212.f, 50.f}, 25.f), [&](Vec2 p) { return p.y > 214.f ? shade : fur; });
  c.fill(sdf::circle({216.f, 72.f}, 26.f), [&](Vec2 p) { return p.y > 82.f ? shade : fur; });
}

void drawBotAvatar(Canvas& c) {
  Vec2 o{128.f, 128.f};
  Sdf disc = sdf::circle(o, 127.f);
  c.fill(disc, [&](Vec2 p) {
    float t = p.y / 256.f;
    return Color{0.40f - 0.08f * t, 0.45f - 0.08f * t, 0.50f - 0.08f * t, 1.f};
  });
  Color metal = Color::rgb(0xE6EAF0);
  Color face = Color::rgb(0x2B3340);
  c.fill(sdf::segment({o.x, 50.f}, {o.x, 76.f}, 5.f), metal);  // antenna
  c.fill(sdf::circle({o.x, 46.f}, 11.f), Color::rgb(0xF2B53A));
  c.fill(sdf::roundedRect({62.f, 76.f, 132.f, 108.f}, 26.f), metal);  // head
  c.fill(sdf::roundedRect({48.f, 110.f, 14.f, 36.f}, 6.f), metal);    // ears
  c.fill(sdf::roundedRect({194.f, 110.f, 14.f, 36.f}, 6.f), metal);
  c.fill(sdf::roundedRect({76.f, 92.f, 104.f, 56.f}, 18.f), face);    // visor
  c.fill(sdf::circle({104.f, 120.f}, 11.f), Color::rgb(0x5FD3F3));
  c.fill(sdf::circle({152.f, 120.f}, 11.f), Color::rgb(0x5FD3F3));
  c.fill(sdf::roundedRect({104.f, 160.f, 48.f, 8.f}, 4.f), face);     // mouth
  c.fill(sdf::intersect(sdf::roundedRect({58.f, 196.f, 140.f, 90.f}, 30.f), disc), metal);  // shoulders
}

// ---- Icons: 128 texels, white

using Icon = void (*)(Canvas&);
constexpr float kStroke = 6.f;  // half width of icon lines

Sdf speaker() {
  return sdf::unite(sdf::roundedRect({22.f, 48.f, 22.f, 32.f}, 4.f),
                    sdf::polygon({{40.f, 48.f}, {70.f, 24.f}, {70.f, 104.f}, {40.f, 80.f}}));
}

Sdf note() {
  Sdf heads = sdf::unite(sdf::circle({40.f, 94.f}, 15.f), sdf::circle({92.f, 84.f}, 15.f));
  Sdf stems = sdf::unite(sdf::roundedRect({49.f, 28.f, 8.f, 68.f}, 3.f), sdf::roundedRect({101.f, 18.f, 8.f, 68.f}, 3.f));
  Sdf beam = sdf::polygon({{49.f, 26.f}, {109.f, 14.f}, {109.f, 32.f}, {49.f, 44.f}});
  return sdf::unite(heads, sdf::unite(stems, beam));
}

Sdf strike() { return sdf::segment({22.f, 22.f}, {106.f, 106.f}, kStroke); }

const std::pair<const char*, Icon> kIcons[] = {
    {"icon/close",
     [](Canvas& c) {
       c.fill(sdf::unite(sdf::segment({30.f, 30.f}, {98.f, 98.f}, kStroke + 1.f),
                         sdf::segment({98.f, 30.f}, {30.f, 98.f}, kStroke + 1.f)),
              kWhite);
     }},
    {"icon/back",
     [](Canvas& c) {
       c.fill(sdf::unite(sdf::segment({80.f, 24.f}, {40.f, 64.f}, kStroke + 1.f),
                         sdf::segment({40.f, 64.f}, {80.f, 104.f}, kStroke + 1.f)),
              kWhite);
     }},
    {"icon/settings",
     [](Canvas& c) {
       Vec2 o{64.f, 64.f};
       Sdf gear = sdf::circle(o, 38.f);
       for (int i = 0; i < 8; ++i) {
         gear = sdf::unite(gear, sdf::rotated(sdf::roundedRect({o.x - 10.f, 10.f, 20.f, 30.f}, 4.f), o, i * kPi / 4.f));
       }
       c.fill(sdf::subtract(gear, sdf::circle(o, 17.f)), kWhite);
     }},
    {"icon/sound_on",
     [](Canvas& c) {
       Sdf right = sdf::polygon({{74.f, 64.f}, {140.f, -10.f}, {140.f, 138.f}});
       Sdf waves = sdf::unite(sdf::ring({66.f, 64.f}, 20.f, 8.f), sdf::ring({66.f, 64.f}, 40.f, 8.f));
       c.fill(sdf::unite(speaker(), sdf::intersect(waves, right)), kWhite);
     }},
    {"icon/sound_off",
     [](Canvas& c) {
       Sdf cross = sdf::unite(sdf::segment({84.f, 48.f}, {112.f, 80.f}, kStroke - 1.f),
                              sdf::segment({112.f, 48.f}, {84.f, 80.f}, kStroke - 1.f));
       c.fill(sdf::unite(speaker(), cross), kWhite);
     }},
    {"icon/music_on", [](Canvas& c) { c.fill(note(), kWhite); }},
    {"icon/music_off",
     [](Canvas& c) {
       // The strike is cut out of the note with a gap, so it reads at small sizes.
       c.fill(sdf::subtract(note(), sdf::segment({22.f, 22.f}, {106.f, 106.f}, kStroke + 5.f)), kWhite);
       c.fill(strike(), kWhite);
     }},
    {"icon/chat",
     [](Canvas& c) {
       Sdf bubble = sdf::unite(sdf::roundedRect({14.f, 20.f, 100.f, 72.f}, 22.f),
                               sdf::polygon({{36.f, 84.f}, {62.f, 86.f}, {30.f, 112.f}}));
       Sdf dots = sdf::unite(sdf::circle({42.f, 56.f}, 7.f),
                             sdf::unite(sdf::circle({64.f, 56.f}, 7.f), sdf::circle({86.f, 56.f}, 7.f)));
       c.fill(sdf::subtract(bubble, dots), kWhite);
     }},
    {"icon/star",
     [](Canvas& c) {
       std::vector<Vec2> points;
       for (int i = 0; i < 10; ++i) {
         float a = -kPi / 2.f + i * kPi / 5.f;
         float radius = i % 2 == 0 ? 56.f : 23.f;
         points.push_back({64.f + radius * std::cos(a), 68.f + radius * std::sin(a)});
       }
       c.fill(sdf::polygon(points), kWhite);
     }},
    {"icon/lock",
     [](Canvas& c) {
       Sdf shackle = sdf::intersect(sdf::ring({64.f, 50.f}, 24.f, 10.f), sdf::roundedRect({0.f, 0.f, 128.f, 52.f}, 0.f));
       Sdf legs = sdf::unite(sdf::roundedRect({35.f, 48.f, 10.f, 14.f}, 0.f), sdf::roundedRect({83.f, 48.f, 10.f, 14.f}, 0.f));
       Sdf body = sdf::roundedRect({24.f, 58.f, 80.f, 60.f}, 12.f);
       Sdf keyhole = sdf::unite(sdf::circle({64.f, 82.f}, 8.f), sdf::roundedRect({60.f, 82.f, 8.f, 20.f}, 3.f));
       c.fill(sdf::unite(sdf::unite(shackle, legs), sdf::subtract(body, keyhole)), kWhite);
     }},
    {"icon/clock",
     [](Canvas& c) {
       // A dial with its two hands at ten past ten.
       Sdf dial = sdf::ring({64.f, 64.f}, 46.f, kStroke);
       Sdf hands = sdf::unite(sdf::segment({64.f, 64.f}, {64.f, 32.f}, kStroke), sdf::segment({64.f, 64.f}, {88.f, 76.f}, kStroke));
       c.fill(sdf::unite(dial, hands), kWhite);
     }},
    {"icon/check",
     [](Canvas& c) {
       c.fill(sdf::unite(sdf::segment({24.f, 66.f}, {52.f, 94.f}, kStroke + 2.f),
                         sdf::segment({52.f, 94.f}, {104.f, 36.f}, kStroke + 2.f)),
              kWhite);
     }},
    {"icon/exit",
     [](Canvas& c) {
       // A door frame open on the right, and an arrow leaving through it.
       Sdf frame = sdf::subtract(sdf::roundedRect({18.f, 14.f, 64.f, 100.f}, 8.f), sdf::roundedRect({29.f, 25.f, 42.f, 78.f}, 3.f));
       Sdf opening = sdf::roundedRect({66.f, 44.f, 24.f, 40.f}, 0.f);
       Sdf arrow = sdf::unite(sdf::segment({50.f, 64.f}, {110.f, 64.f}, kStroke),
                              sdf::unite(sdf::segment({90.f, 44.f}, {110.f, 64.f}, kStroke), sdf::segment({90.f, 84.f}, {110.f, 64.f}, kStroke)));
       c.fill(sdf::unite(sdf::subtract(frame, opening), arrow), kWhite);
     }},
    {"icon/copy",
     [](Canvas& c) {
       // Two overlapping sheets.
       Sdf back = sdf::subtract(sdf::roundedRect({18.f, 16.f, 62.f, 74.f}, 10.f), sdf::roundedRect({28.f, 26.f, 42.f, 54.f}, 4.f));
       Sdf front = sdf::roundedRect({46.f, 40.f, 64.f, 76.f}, 10.f);
       c.fill(sdf::unite(sdf::subtract(back, sdf::roundedRect({40.f, 34.f, 76.f, 88.f}, 12.f)),
                         sdf::subtract(front, sdf::roundedRect({56.f, 50.f, 44.f, 56.f}, 4.f))),
              kWhite);
     }},
    {"icon/mail",
     [](Canvas& c) {
       Sdf envelope = sdf::subtract(sdf::roundedRect({14.f, 28.f, 100.f, 72.f}, 8.f), sdf::roundedRect({23.f, 37.f, 82.f, 54.f}, 3.f));
       Sdf flap = sdf::unite(sdf::segment({22.f, 38.f}, {64.f, 72.f}, kStroke - 1.f), sdf::segment({106.f, 38.f}, {64.f, 72.f}, kStroke - 1.f));
       c.fill(sdf::unite(envelope, flap), kWhite);
     }},
    {"icon/plus",
     [](Canvas& c) {
       c.fill(sdf::unite(sdf::segment({64.f, 24.f}, {64.f, 104.f}, kStroke + 2.f),
                         sdf::segment({24.f, 64.f}, {104.f, 64.f}, kStroke + 2.f)),
              kWhite);
     }},
};

// The frames around a player's picture by level: bronze, silver with four gems, a double gold ring,
// and a gold ring with eight points and ruby gems. Drawn white-free, so they read on any picture.
void drawLevelFrame(Canvas& c, int tier) {
  const Vec2 o{128.f, 128.f};
  const Color bronze = Color::rgb(0xB87333), silver = Color::rgb(0xC9D1D9), gold = Color::rgb(0xE8C36A);
  const Color ruby = Color::rgb(0xD0312D), sapphire = Color::rgb(0x3F7FD0);
  switch (tier) {
    case 0:
      c.fill(sdf::ring(o, 110.f, 12.f), bronze);
      break;
    case 1: {
      c.fill(sdf::ring(o, 110.f, 14.f), silver);
      for (int i = 0; i < 4; ++i) {
        const float a = kPi / 4.f + i * kPi / 2.f;
        c.fill(sdf::circle({o.x + 110.f * std::cos(a), o.y + 110.f * std::sin(a)}, 12.f), sapphire);
      }
      break;
    }
    case 2:
      c.fill(sdf::unite(sdf::ring(o, 112.f, 10.f), sdf::ring(o, 94.f, 6.f)), gold);
      break;
    default: {
      Sdf points = sdf::ring(o, 108.f, 14.f);
      for (int i = 0; i < 8; ++i) {
        points = sdf::unite(points, sdf::rotated(sdf::polygon({{o.x - 14.f, 12.f}, {o.x, -2.f}, {o.x + 14.f, 12.f}, {o.x, 30.f}}), o,
                                                 i * kPi / 4.f));
      }
      c.fill(points, gold);
      for (int i = 0; i < 4; ++i) {
        const float a = i * kPi / 2.f;
        c.fill(sdf::circle({o.x + 108.f * std::cos(a), o.y + 108.f * std::sin(a)}, 10.f), ruby);
      }
      break;
    }
  }
}

// ---- Fortune wheel and reward chest

// One twelfth of a disc, pointing along +x from the canvas centre (the wheel turns it into place).
void drawWheelWedge(Canvas& c) {
  const Vec2 o{256.f, 256.f};
  std::vector<Vec2> fan{o};
  for (int k = -4; k <= 4; ++k) {
    const float a = static_cast<float>(k) * (kPi / 12.f) / 4.f;
    fan.push_back({o.x + 300.f * std::cos(a), o.y + 300.f * std::sin(a)});
  }
  const Sdf slice = sdf::intersect(sdf::polygon(fan), sdf::circle(o, 250.f));
  c.fill(slice, [&](Vec2 p) {
    // Lighter towards the rim, for depth.
    const float d = std::hypot(p.x - o.x, p.y - o.y) / 250.f;
    const float light = 0.78f + 0.22f * d;
    return Color{light, light, light, 1.f};
  });
  // A thin light edge along the rim.
  c.fill(sdf::intersect(slice, sdf::ring(o, 244.f, 4.f)), kWhite.withAlpha(0.5f));
}

void drawWheelPointer(Canvas& c) {
  c.fill(sdf::polygon({{10.f, 26.f}, {122.f, 64.f}, {10.f, 102.f}}), kWhite);
  c.fill(sdf::circle({30.f, 64.f}, 12.f), Color::rgb(0x9C6B10));
}

void drawChest(Canvas& c) {
  const Color wood = Color::rgb(0x8A4B22), dark = Color::rgb(0x5A2E12), gold = Color::rgb(0xE5AE2C);
  c.fill(sdf::roundedRect({28.f, 104.f, 200.f, 128.f}, 14.f), dark);
  c.fill(sdf::roundedRect({36.f, 112.f, 184.f, 112.f}, 10.f), wood);
  c.fill(sdf::roundedRect({22.f, 40.f, 212.f, 80.f}, 30.f), dark);
  c.fill(sdf::roundedRect({30.f, 48.f, 196.f, 66.f}, 26.f), wood);
  for (float x : {60.f, 180.f}) c.fill(sdf::roundedRect({x, 40.f, 16.f, 192.f}, 4.f), gold);
  c.fill(sdf::roundedRect({22.f, 104.f, 212.f, 14.f}, 4.f), gold);
  c.fill(sdf::roundedRect({108.f, 96.f, 40.f, 48.f}, 8.f), gold);
  c.fill(sdf::circle({128.f, 124.f}, 7.f), dark);
}

}  // namespace

int registerProceduralSprites(SpriteRegistry& registry, TextEngine* text) {
  size_t before = registry.size();
  registerShapes(registry);

  struct ChipLook {
    const char* name;
    uint32_t body, edge;
  };
  for (ChipLook chip : {ChipLook{"chip/red", 0xD23A32, 0x8E1F1A}, ChipLook{"chip/green", 0x2E9E4F, 0x1B6432},
                        ChipLook{"chip/gold", 0xE5AE2C, 0x9C6B10}}) {
    Canvas c(192, 192);
    drawChip(c, Color::rgb(chip.body), Color::rgb(chip.edge));
    put(registry, chip.name, c);
  }
  {
    Canvas c(256, 256);
    drawPlayerAvatar(c);
    put(registry, "avatar/player", c);
  }
  {
    Canvas c(256, 256);
    drawBotAvatar(c);
    put(registry, "avatar/bot", c);
  }
  for (bool female : {false, true}) {
    Canvas c(256, 256);
    drawGenderAvatar(c, female);
    put(registry, female ? "avatar/female" : "avatar/male", c);
  }
  {
    Canvas c(256, 256);
    drawGlow(c);
    putRound(registry, "glow", c);
  }
  {
    // A faint one, for a light that pulses behind a screen's content.
    Canvas c(256, 256);
    drawGlow(c, 0.22f);
    put(registry, "glow/soft", c);
  }
  {
    Canvas c(480, 270);
    drawLobbyFelt(c);
    put(registry, "felt/lobby", c);
  }
  for (int tier = 0; tier < 4; ++tier) {
    Canvas c(256, 256);
    drawLevelFrame(c, tier);
    put(registry, "frame/level" + std::to_string(tier), c);
  }
  {
    Canvas c(256, 256);
    drawNewYearHat(c);
    put(registry, "festive/newyearhat", c);
  }
  {
    Canvas c(512, 512);
    drawWheelWedge(c);
    put(registry, "wheel/wedge", c);
  }
  {
    Canvas c(128, 128);
    drawWheelPointer(c);
    put(registry, "wheel/pointer", c);
  }
  {
    Canvas c(256, 256);
    drawChest(c);
    put(registry, "chest", c);
  }
  for (const auto& [name, draw] : kIcons) {
    Canvas c(128, 128);
    draw(c);
    put(registry, name, c);
  }
  {
    Canvas c(kCardW, kCardH);
    drawCardBack(c);
    put(registry, "card/back", c);
  }

  registerTableSprites(registry, text);
  registerTournamentSprites(registry);
  registerTeamSprites(registry);
  registerBadgeSprites(registry, text);
  if (!text || !text->ready()) {
    Log::error("sprites: no fonts, so no card faces or suit sprites");
    return static_cast<int>(registry.size() - before);
  }
  for (int suit = 0; suit < 4; ++suit) {
    Suit s = static_cast<Suit>(suit);
    {
      Canvas c(128, 128);
      c.text(*text, "regular", suitGlyph(s), {64.f, 64.f}, 104.f, isRedSuit(s) ? kRed : kBlack, false, 110.f);
      put(registry, "suit/" + std::string(suitName(s)), c);
    }
    {
      // A white one, for a tint of any colour on a dark background.
      Canvas c(128, 128);
      c.text(*text, "regular", suitGlyph(s), {64.f, 64.f}, 104.f, kWhite, false, 110.f);
      put(registry, "suit/" + std::string(suitName(s)) + "_white", c);
    }
    for (int rank = 0; rank < kRankCount; ++rank) {
      Canvas c(kCardW, kCardH);
      if (!drawCardFace(c, *text, s, rank)) {
        Log::error("sprites: card {} of {} drawn with missing glyphs", rankLabel(rank), suitName(s));
      }
      auto bitmap = std::make_shared<const Bitmap>(c.toBitmap());
      registry.add(cardSpriteName(suit, rank), bitmap, kTexels);
      registry.add("card/" + std::string(suitName(s)) + "/" + std::string(rankLabel(rank)), bitmap, kTexels);
    }
  }
  return static_cast<int>(registry.size() - before);
}

}  // namespace tess::render
