// The procedural pictures of the tournament screens: the countdown's three clocks, the place
// medals of the leaderboard and the cups of the rewards.

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/render/canvas.h"
#include "platform/render/sprites.h"

namespace tess::render {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTexels = 2.f;

void put(SpriteRegistry& registry, std::string name, const Canvas& canvas) {
  registry.add(std::move(name), std::make_shared<const Bitmap>(canvas.toBitmap()), kTexels, {});
}

Color darker(Color c, float by) { return {c.r * (1.f - by), c.g * (1.f - by), c.b * (1.f - by), c.a}; }

// A clock face in `tint`: rim, white dial, two hands.
void drawClock(Canvas& c, Color tint) {
  const Vec2 o{64.f, 64.f};
  c.fill(sdf::circle(o, 60.f), tint);
  c.fill(sdf::circle(o, 46.f), Color::white());
  for (int i = 0; i < 12; ++i) {
    const float a = i * kPi / 6.f;
    const Vec2 outer{o.x + 40.f * std::cos(a), o.y + 40.f * std::sin(a)};
    const Vec2 inner{o.x + 34.f * std::cos(a), o.y + 34.f * std::sin(a)};
    c.fill(sdf::segment(inner, outer, 2.5f), darker(tint, 0.3f));
  }
  c.fill(sdf::segment(o, {o.x, o.y - 30.f}, 4.f), darker(tint, 0.45f));
  c.fill(sdf::segment(o, {o.x + 22.f, o.y + 8.f}, 4.f), darker(tint, 0.45f));
  c.fill(sdf::circle(o, 6.f), darker(tint, 0.45f));
}

// A medal: a disc with a ring and, for the first three places, a star.
void drawMedal(Canvas& c, Color tint, bool star) {
  const Vec2 o{64.f, 64.f};
  c.fill(sdf::circle(o, 60.f), darker(tint, 0.25f));
  c.fill(sdf::circle(o, 52.f), tint);
  c.fill(sdf::ring(o, 44.f, 3.f), darker(tint, 0.2f));
  if (!star) return;
  std::vector<Vec2> points;
  for (int i = 0; i < 10; ++i) {
    const float a = -kPi / 2.f + i * kPi / 5.f;
    const float radius = i % 2 == 0 ? 30.f : 13.f;
    points.push_back({o.x + radius * std::cos(a), o.y + 2.f + radius * std::sin(a)});
  }
  c.fill(sdf::polygon(points), Color::white().withAlpha(0.85f));
}

// A cup with two handles on a foot.
void drawCup(Canvas& c, Color tint) {
  Sdf bowl = sdf::polygon({{30.f, 18.f}, {98.f, 18.f}, {90.f, 64.f}, {76.f, 80.f}, {52.f, 80.f}, {38.f, 64.f}});
  Sdf handles = sdf::unite(sdf::ring({30.f, 40.f}, 15.f, 6.f), sdf::ring({98.f, 40.f}, 15.f, 6.f));
  Sdf stem = sdf::roundedRect({57.f, 78.f, 14.f, 18.f}, 3.f);
  Sdf foot = sdf::roundedRect({36.f, 94.f, 56.f, 16.f}, 5.f);
  Sdf cup = sdf::unite(sdf::unite(bowl, handles), sdf::unite(stem, foot));
  c.fill(cup, [tint](Vec2 p) { return p.x < 64.f ? tint : darker(tint, 0.15f); });
  c.fill(sdf::roundedRect({44.f, 26.f, 8.f, 34.f}, 4.f), Color::white().withAlpha(0.45f));
}

}  // namespace

int registerTournamentSprites(SpriteRegistry& registry) {
  const std::size_t before = registry.size();
  const std::array<Color, 3> clocks = {Color::rgb(0x3FA34D), Color::rgb(0xE8B93A), Color::rgb(0xD0312D)};
  for (std::size_t i = 0; i < clocks.size(); ++i) {
    Canvas c(128, 128);
    drawClock(c, clocks[i]);
    put(registry, "tournament/timer/" + std::to_string(i), c);
  }
  // Gold, silver, bronze, a rewarded place, any other place.
  const std::array<Color, 5> places = {Color::rgb(0xE8C36A), Color::rgb(0xC9D1D9), Color::rgb(0xC8814A),
                                       Color::rgb(0x4F9D7E), Color::rgb(0x7A8494)};
  for (std::size_t i = 0; i < places.size(); ++i) {
    Canvas medal(128, 128);
    drawMedal(medal, places[i], i < 3);
    put(registry, "tournament/rank/" + std::to_string(i), medal);
    Canvas cup(128, 128);
    drawCup(cup, places[i]);
    put(registry, "tournament/cup/" + std::to_string(i), cup);
  }
  return static_cast<int>(registry.size() - before);
}

}  // namespace tess::render
