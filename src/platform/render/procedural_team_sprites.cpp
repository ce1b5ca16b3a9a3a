// The procedural pictures of the team screens: the shield a team's logo stands on, its name
// ribbon, and the eighty logo icons in four sets of twenty (white on transparent, tinted where they
// are shown). Each set has its own family of shapes so the sets look apart: main geometric badges,
// brutal spiked and bladed shapes, gentlemen rounded emblems, cool bolts and gems.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/canvas.h"
#include "platform/render/sprites.h"

namespace tess::render {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTexels = 2.f;
constexpr Vec2 kMid{64.f, 64.f};

void put(SpriteRegistry& registry, std::string name, const Canvas& canvas) {
  registry.add(std::move(name), std::make_shared<const Bitmap>(canvas.toBitmap()), kTexels, {});
}

// A star of `points` tips between the radii `outer` and `inner`, turned by `turn`.
Sdf star(int points, float outer, float inner, float turn = 0.f, Vec2 o = kMid) {
  std::vector<Vec2> p;
  for (int i = 0; i < 2 * points; ++i) {
    const float a = -kPi / 2.f + turn + i * kPi / points;
    const float r = i % 2 == 0 ? outer : inner;
    p.push_back({o.x + r * std::cos(a), o.y + r * std::sin(a)});
  }
  return sdf::polygon(std::move(p));
}

// A regular polygon of `sides` corners.
Sdf regular(int sides, float radius, float turn = 0.f, Vec2 o = kMid) {
  std::vector<Vec2> p;
  for (int i = 0; i < sides; ++i) {
    const float a = -kPi / 2.f + turn + i * 2.f * kPi / sides;
    p.push_back({o.x + radius * std::cos(a), o.y + radius * std::sin(a)});
  }
  return sdf::polygon(std::move(p));
}

// Main set (ids 1-20): polygons and stars with an optional ring or hole, by variant.
Sdf mainIcon(int v) {
  const int kind = v % 5;
  const int step = v / 5;  // 0..3
  Sdf shape = kind == 0   ? star(5 + step, 54.f, 24.f)
              : kind == 1 ? regular(3 + step, 52.f)
              : kind == 2 ? sdf::circle(kMid, 30.f + 5.f * step)
              : kind == 3 ? sdf::rotated(sdf::roundedRect({24.f, 24.f, 80.f, 80.f}, 6.f + 8.f * step), kMid, kPi / 4.f)
                          : star(4, 56.f, 14.f + 6.f * step, kPi / 4.f * (step % 2));
  if (step % 2 == 1) shape = sdf::subtract(shape, sdf::circle(kMid, 12.f));
  if (kind == 2) shape = sdf::unite(sdf::ring(kMid, 52.f, 5.f), sdf::subtract(shape, regular(3 + step, 16.f)));
  return shape;
}

// Brutal set (21-40): spiked wheels, crossed blades, fangs, jagged crowns.
Sdf brutalIcon(int v) {
  const int kind = v % 5;
  const int step = v / 5;
  switch (kind) {
    case 0: return sdf::subtract(star(8 + 2 * step, 58.f, 36.f), sdf::circle(kMid, 16.f));
    case 1: {
      Sdf blades = sdf::unite(sdf::segment({26.f, 26.f}, {102.f, 102.f}, 7.f), sdf::segment({102.f, 26.f}, {26.f, 102.f}, 7.f));
      Sdf guard = sdf::unite(sdf::segment({30.f, 86.f}, {42.f, 98.f}, 8.f), sdf::segment({98.f, 86.f}, {86.f, 98.f}, 8.f));
      return step % 2 == 0 ? sdf::unite(blades, guard) : sdf::unite(sdf::rotated(blades, kMid, kPi / 4.f), sdf::circle(kMid, 10.f + 3.f * step));
    }
    case 2: {
      std::vector<Vec2> jaw{{14.f, 30.f}};
      const int teeth = 3 + step;
      for (int i = 0; i < teeth; ++i) {
        const float x0 = 14.f + 100.f * i / teeth, x1 = 14.f + 100.f * (i + 0.5f) / teeth;
        jaw.push_back({x0, 30.f});
        jaw.push_back({x1, 98.f});
      }
      jaw.push_back({114.f, 30.f});
      jaw.push_back({114.f, 18.f});
      jaw.push_back({14.f, 18.f});
      return sdf::polygon(std::move(jaw));
    }
    case 3: {
      std::vector<Vec2> crown{{16.f, 100.f}, {112.f, 100.f}};
      const int tips = 3 + step;
      for (int i = tips; i >= 0; --i) {
        crown.push_back({16.f + 96.f * i / tips, 28.f});
        if (i > 0) crown.push_back({16.f + 96.f * (i - 0.5f) / tips, 66.f});
      }
      return sdf::polygon(std::move(crown));
    }
    default:
      return sdf::subtract(regular(6, 56.f, kPi / 6.f * step), star(3 + step, 40.f, 12.f));
  }
}

// Gentlemen set (41-60): rounded emblems: top hats, moustaches, bow ties, monocles, clovers.
Sdf gentlemanIcon(int v) {
  const int kind = v % 5;
  const int step = v / 5;
  switch (kind) {
    case 0: {
      Sdf crown = sdf::roundedRect({38.f, 18.f + 4.f * step, 52.f, 62.f - 4.f * step}, 6.f);
      Sdf brim = sdf::roundedRect({16.f, 78.f, 96.f, 14.f}, 7.f);
      return sdf::unite(crown, sdf::subtract(brim, sdf::circle({64.f, 110.f}, 4.f)));
    }
    case 1: {
      Sdf left = sdf::unite(sdf::circle({46.f, 64.f}, 16.f), sdf::segment({46.f, 64.f}, {16.f, 46.f - 4.f * step}, 7.f));
      Sdf right = sdf::unite(sdf::circle({82.f, 64.f}, 16.f), sdf::segment({82.f, 64.f}, {112.f, 46.f - 4.f * step}, 7.f));
      return sdf::unite(left, right);
    }
    case 2: {
      Sdf left = sdf::polygon({{64.f, 64.f}, {18.f, 36.f - 3.f * step}, {18.f, 92.f + 3.f * step}});
      Sdf right = sdf::polygon({{64.f, 64.f}, {110.f, 36.f - 3.f * step}, {110.f, 92.f + 3.f * step}});
      return sdf::unite(sdf::unite(left, right), sdf::circle(kMid, 13.f));
    }
    case 3:
      return sdf::unite(sdf::ring({56.f, 56.f}, 30.f + 2.f * step, 7.f), sdf::segment({80.f, 80.f}, {108.f, 112.f}, 4.f));
    default: {
      Sdf leaves = sdf::circle({64.f, 40.f}, 20.f);
      const int count = 3 + step % 2;
      for (int i = 1; i < count; ++i) leaves = sdf::unite(leaves, sdf::rotated(sdf::circle({64.f, 40.f}, 20.f), kMid, 2.f * kPi * i / count));
      return sdf::unite(leaves, sdf::segment(kMid, {64.f + 8.f * step, 116.f}, 5.f));
    }
  }
}

// Cool set (61-80): lightning bolts, gems, flames, rockets, waves.
Sdf coolIcon(int v) {
  const int kind = v % 5;
  const int step = v / 5;
  switch (kind) {
    case 0:
      return sdf::rotated(sdf::polygon({{72.f, 8.f}, {30.f, 70.f}, {60.f, 70.f}, {50.f, 120.f}, {98.f, 52.f}, {68.f, 52.f}}), kMid,
                          0.15f * (step - 1.5f));
    case 1: {
      Sdf gem = sdf::polygon({{34.f, 24.f}, {94.f, 24.f}, {116.f, 52.f}, {64.f, 112.f}, {12.f, 52.f}});
      return sdf::subtract(gem, sdf::segment({12.f, 52.f + 4.f * step}, {116.f, 52.f + 4.f * step}, 2.5f));
    }
    case 2: {
      Sdf flame = sdf::unite(sdf::circle({64.f, 82.f}, 32.f), sdf::polygon({{34.f, 78.f}, {64.f, 6.f + 6.f * step}, {94.f, 78.f}}));
      return sdf::subtract(flame, sdf::circle({64.f, 92.f}, 12.f));
    }
    case 3: {
      Sdf body = sdf::rotated(sdf::unite(sdf::roundedRect({50.f, 30.f, 28.f, 64.f}, 12.f), sdf::polygon({{50.f, 36.f}, {64.f, 8.f}, {78.f, 36.f}})),
                              kMid, kPi / 4.f * (step % 2));
      Sdf fins = sdf::rotated(sdf::polygon({{50.f, 70.f}, {30.f, 104.f}, {98.f, 104.f}, {78.f, 70.f}}), kMid, kPi / 4.f * (step % 2));
      return sdf::unite(body, fins);
    }
    default: {
      Sdf waves = sdf::segment({14.f, 36.f}, {26.5f, 28.f - 2.f * step}, 5.f);
      for (int i = 0; i < 3; ++i) {
        const float y = 36.f + 26.f * i;
        for (int k = 0; k < 4; ++k) {
          const float x = 14.f + 25.f * k;
          waves = sdf::unite(waves, sdf::segment({x, y}, {x + 12.5f, y - 8.f - 2.f * step}, 5.f));
          waves = sdf::unite(waves, sdf::segment({x + 12.5f, y - 8.f - 2.f * step}, {x + 25.f, y}, 5.f));
        }
      }
      return waves;
    }
  }
}

Sdf iconShape(int id) {
  const int v = (id - 1) % 20;
  if (id <= 20) return mainIcon(v);
  if (id <= 40) return brutalIcon(v);
  if (id <= 60) return gentlemanIcon(v);
  return coolIcon(v);
}

// A heater shield: a flat top with rounded corners narrowing to a point.
Sdf shieldShape(float inset) {
  const float l = 8.f + inset, r = 120.f - inset, t = 6.f + inset;
  std::vector<Vec2> p{{l, t}, {r, t}, {r, 60.f}};
  for (int i = 1; i < 12; ++i) {
    const float s = i / 12.f;
    p.push_back({r - (r - 64.f) * s, 60.f + (122.f - inset - 60.f) * std::sin(s * kPi / 2.f)});
  }
  p.push_back({64.f, 122.f - inset});
  for (int i = 11; i >= 1; --i) {
    const float s = i / 12.f;
    p.push_back({l + (64.f - l) * s, 60.f + (122.f - inset - 60.f) * std::sin(s * kPi / 2.f)});
  }
  p.push_back({l, 60.f});
  return sdf::polygon(std::move(p));
}

}  // namespace

int registerTeamSprites(SpriteRegistry& registry) {
  const std::size_t before = registry.size();
  {
    Canvas c(128, 128);
    c.fill(shieldShape(0.f), Color::rgb(0x8A6A2E));
    c.fill(shieldShape(6.f), [](Vec2 p) { return p.x < 64.f ? Color::rgb(0xF2E3B8) : Color::rgb(0xE6D29C); });
    c.fill(sdf::subtract(shieldShape(12.f), shieldShape(15.f)), Color::rgb(0xC9A55A));
    put(registry, "team/shield", c);
  }
  {
    // A ribbon across: a band with two swallow-tailed ends, 256 by 64.
    Canvas c(256, 64);
    Sdf band = sdf::roundedRect({30.f, 10.f, 196.f, 40.f}, 6.f);
    Sdf ends = sdf::unite(sdf::polygon({{4.f, 18.f}, {40.f, 18.f}, {40.f, 58.f}, {4.f, 58.f}, {18.f, 38.f}}),
                          sdf::polygon({{252.f, 18.f}, {216.f, 18.f}, {216.f, 58.f}, {252.f, 58.f}, {238.f, 38.f}}));
    c.fill(ends, Color::rgb(0x7E1F1A));
    c.fill(band, Color::rgb(0xB4302A));
    c.fill(sdf::roundedRect({30.f, 12.f, 196.f, 6.f}, 3.f), Color::white().withAlpha(0.25f));
    put(registry, "team/ribbon", c);
  }
  {
    // The leader's mark beside his role: a small gold crown.
    Canvas c(128, 128);
    Sdf crown = sdf::polygon({{14.f, 100.f}, {114.f, 100.f}, {120.f, 34.f}, {88.f, 62.f}, {64.f, 20.f}, {40.f, 62.f}, {8.f, 34.f}});
    c.fill(crown, Color::rgb(0xE8B93A));
    c.fill(sdf::roundedRect({14.f, 92.f, 100.f, 18.f}, 4.f), Color::rgb(0xC9962A));
    put(registry, "team/crown", c);
  }
  // The battle tab's header highlight: red while the current battle is shown, cream for the past
  // one; pills lit from above with a fine light edge, sliced at their round ends.
  for (const auto& [name, top, bottom] : {std::tuple{"team/header/red", 0xD9473CU, 0xB32B22U},
                                          std::tuple{"team/header/cream", 0xF3E6C6U, 0xDCC89AU}}) {
    Canvas c(132, 132);
    const Color high = Color::rgb(top), low = Color::rgb(bottom);
    c.fill(sdf::roundedRect({0.f, 0.f, 132.f, 132.f}, 64.f), [high, low](Vec2 p) {
      const float t = std::clamp(p.y / 132.f, 0.f, 1.f);
      return Color(high.r + (low.r - high.r) * t, high.g + (low.g - high.g) * t, high.b + (low.b - high.b) * t, 1.f);
    });
    c.fill(sdf::subtract(sdf::roundedRect({0.f, 0.f, 132.f, 132.f}, 64.f), sdf::roundedRect({3.f, 3.f, 126.f, 126.f}, 61.f)),
           Color::white().withAlpha(0.35f));
    registry.add(name, std::make_shared<const Bitmap>(c.toBitmap()), kTexels, {64.f, 64.f, 64.f, 64.f});
  }
  for (int id = 1; id <= 80; ++id) {
    Canvas c(128, 128);
    c.fill(iconShape(id), Color::white());
    put(registry, "team/icon/" + std::to_string(id), c);
  }
  return static_cast<int>(registry.size() - before);
}

}  // namespace tess::render
