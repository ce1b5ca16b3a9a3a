#include "platform/render/draw_list.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/render/geometry.h"

namespace tess::render {
namespace {

// Linear filtering, rounding of quad edges to whole pixels and the rasteriser's rules never reach
// further than this beyond a draw's exact outline.
constexpr int kBoundsMargin = 1;

struct Hasher {
  std::size_t h = 14695981039346656037ull;
  void add(std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  }
  void add(float v) { add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v))); }
  void add(const void* p) { add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
  void add(const Vec2& v) { add(v.x), add(v.y); }
  void add(const Rect& r) { add(r.x), add(r.y), add(r.w), add(r.h); }
  void add(const Color& c) { add(c.r), add(c.g), add(c.b), add(c.a); }
  void add(const Affine2D& t) { add(t.a), add(t.b), add(t.c), add(t.d), add(t.tx), add(t.ty); }
  void add(const PixelRect& r) {
    add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.x0)) << 32 | static_cast<std::uint32_t>(r.y0));
    add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.x1)) << 32 | static_cast<std::uint32_t>(r.y1));
  }
};

std::size_t hashOf(const DrawCommand& c) {
  Hasher h;
  h.add(static_cast<std::uint64_t>(c.kind));
  h.add(c.version);
  if (c.clip) h.add(*c.clip);
  switch (c.kind) {
    case DrawCommand::Kind::Image: {
      const ImageDraw& d = c.image;
      h.add(d.sprite.get()), h.add(d.rect), h.add(d.transform), h.add(d.tint);
      h.add(static_cast<std::uint64_t>(d.mode) << 16 | static_cast<std::uint64_t>(d.fillMethod) << 8 |
            static_cast<std::uint64_t>(d.fillOrigin) << 2 | (d.fillClockwise ? 2u : 0u) | (d.fillCenter ? 1u : 0u));
      h.add(d.fillAmount), h.add(d.borderScale), h.add(d.uvOffset);
      break;
    }
    case DrawCommand::Kind::Texture: {
      const TextureDraw& d = c.texture;
      h.add(d.bitmap.get()), h.add(d.rect), h.add(d.transform), h.add(d.tint), h.add(d.uvRect);
      break;
    }
    case DrawCommand::Kind::Text: {
      const TextDraw& d = c.text;
      h.add(d.layout.get()), h.add(d.rect), h.add(d.transform), h.add(d.tint);
      break;
    }
    case DrawCommand::Kind::Triangles:
      h.add(c.bitmap.get());
      for (const Vertex& v : c.vertices) h.add(v.position), h.add(v.color), h.add(v.uv);
      break;
  }
  return h.h;
}

// The bounding box of `rect`'s corners under `t`, in screen pixels.
Rect transformedBounds(const Rect& rect, const Affine2D& t) {
  const Vec2 corners[4] = {t.apply({rect.x, rect.y}), t.apply({rect.right(), rect.y}),
                           t.apply({rect.right(), rect.bottom()}), t.apply({rect.x, rect.bottom()})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vec2& p : corners) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect joined(const Rect& a, const Rect& b) {
  if (a.w < 0.f) return b;
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.right(), b.right()) - x0, std::max(a.bottom(), b.bottom()) - y0};
}

}  // namespace

bool DrawCommand::sameDraw(const DrawCommand& o) const {
  if (kind != o.kind || hash != o.hash || version != o.version || clip != o.clip) return false;
  switch (kind) {
    case Kind::Image: {
      const ImageDraw &a = image, &b = o.image;
      return a.sprite == b.sprite && a.rect == b.rect && a.transform == b.transform && a.tint == b.tint &&
             a.mode == b.mode && a.fillMethod == b.fillMethod && a.fillOrigin == b.fillOrigin &&
             a.fillClockwise == b.fillClockwise && a.fillAmount == b.fillAmount && a.borderScale == b.borderScale &&
             a.fillCenter == b.fillCenter && a.uvOffset == b.uvOffset;
    }
    case Kind::Texture: {
      const TextureDraw &a = texture, &b = o.texture;
      return a.bitmap == b.bitmap && a.rect == b.rect && a.transform == b.transform && a.tint == b.tint &&
             a.uvRect == b.uvRect;
    }
    case Kind::Text: {
      const TextDraw &a = text, &b = o.text;
      return a.layout == b.layout && a.rect == b.rect && a.transform == b.transform && a.tint == b.tint;
    }
    case Kind::Triangles:
      if (bitmap != o.bitmap || vertices.size() != o.vertices.size()) return false;
      for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex &a = vertices[i], &b = o.vertices[i];
        if (!(a.position == b.position && a.color == b.color && a.uv == b.uv)) return false;
      }
      return true;
  }
  return false;
}

void DrawList::beginFrame(Color clear) {
  clear_ = clear;
  commands_.clear();
  clips_.clear();
}

void DrawList::endFrame() {
  if (!clips_.empty()) {
    Log::error("render: {} clip(s) still pushed at the end of the frame", clips_.size());
    clips_.clear();
  }
}

PixelRect DrawList::outputRect() const {
  return PixelRect::covering({0.f, 0.f, std::max(size_.x, 0.f), std::max(size_.y, 0.f)});
}

void DrawList::keep(DrawCommand command, const Rect& screenBounds) {
  PixelRect bounds = PixelRect::covering(screenBounds);
  bounds = {bounds.x0 - kBoundsMargin, bounds.y0 - kBoundsMargin, bounds.x1 + kBoundsMargin, bounds.y1 + kBoundsMargin};
  bounds = bounds.intersect(outputRect());
  if (!clips_.empty()) {
    command.clip = clips_.back();
    bounds = bounds.intersect(clips_.back());
  }
  if (bounds.empty()) return;
  command.bounds = bounds;
  command.hash = hashOf(command);
  commands_.push_back(std::move(command));
}

void DrawList::drawImage(const ImageDraw& draw) {
  if (draw.tint.a <= 0.f || draw.rect.empty() || (draw.mode == ImageMode::Filled && !(draw.fillAmount > 0.f))) return;
  DrawCommand c;
  c.kind = DrawCommand::Kind::Image;
  c.image = draw;
  if (draw.sprite && draw.sprite->bitmap) c.version = draw.sprite->bitmap->version();
  const Rect bounds = transformedBounds(draw.rect, draw.transform);
  keep(std::move(c), bounds);
}

void DrawList::drawTexture(const TextureDraw& draw) {
  if (!draw.bitmap || draw.rect.empty() || draw.tint.a <= 0.f) return;
  DrawCommand c;
  c.kind = DrawCommand::Kind::Texture;
  c.texture = draw;
  c.version = draw.bitmap->version();
  const Rect bounds = transformedBounds(draw.rect, draw.transform);
  keep(std::move(c), bounds);
}

void DrawList::drawText(const TextDraw& draw) {
  if (!draw.layout || draw.layout->runs.empty() || draw.tint.a <= 0.f) return;
  const Vec2 origin = textOrigin(draw);
  Rect bounds{0.f, 0.f, -1.f, -1.f};
  for (const GlyphRun& run : draw.layout->runs) {
    const Rect r{run.rect.x + origin.x, run.rect.y + origin.y, run.rect.w, run.rect.h};
    bounds = joined(bounds, transformedBounds(r, draw.transform));
  }
  DrawCommand c;
  c.kind = DrawCommand::Kind::Text;
  c.text = draw;
  keep(std::move(c), bounds);
}

void DrawList::drawTriangles(const std::vector<Vertex>& vertices, const BitmapPtr& bitmap) {
  if (vertices.size() < 3) return;
  float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
  for (const Vertex& v : vertices) {
    x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
  }
  DrawCommand c;
  c.kind = DrawCommand::Kind::Triangles;
  c.vertices = vertices;
  c.bitmap = bitmap;
  if (bitmap) c.version = bitmap->version();
  keep(std::move(c), {x0, y0, x1 - x0, y1 - y0});
}

void DrawList::pushClip(const Rect& screenRect) {
  const PixelRect r = PixelRect::covering(screenRect);
  clips_.push_back(clips_.empty() ? r : clips_.back().intersect(r));
}

void DrawList::popClip() {
  if (clips_.empty()) {
    Log::error("render: popClip without a matching pushClip");
    return;
  }
  clips_.pop_back();
}

namespace {

void drawCommand(const DrawCommand& c, Renderer& target) {
  switch (c.kind) {
    case DrawCommand::Kind::Image: target.drawImage(c.image); break;
    case DrawCommand::Kind::Texture: target.drawTexture(c.texture); break;
    case DrawCommand::Kind::Text: target.drawText(c.text); break;
    case DrawCommand::Kind::Triangles: target.drawTriangles(c.vertices, c.bitmap); break;
  }
}

// Draws commands in order, pushing each one's clip only when it differs from the one before.
class ClipTracker {
 public:
  explicit ClipTracker(Renderer& target) : target_(target) {}
  ~ClipTracker() {
    if (pushed_) target_.popClip();
  }
  void draw(const DrawCommand& c) {
    if (c.clip != current_) {
      if (pushed_) target_.popClip();
      pushed_ = c.clip.has_value();
      if (pushed_) target_.pushClip(c.clip->toRect());
      current_ = c.clip;
    }
    drawCommand(c, target_);
  }

 private:
  Renderer& target_;
  std::optional<PixelRect> current_;
  bool pushed_ = false;
};

}  // namespace

void DrawList::drawWithin(Renderer& target, const PixelRect& area, std::size_t from, std::size_t to) const {
  if (area.empty()) return;
  target.pushClip(area.toRect());
  {
    ClipTracker clips(target);
    for (std::size_t i = from; i < to && i < commands_.size(); ++i)
      if (commands_[i].bounds.overlaps(area)) clips.draw(commands_[i]);
  }
  target.popClip();
}

void DrawList::drawRange(Renderer& target, std::size_t from, std::size_t to) const {
  ClipTracker clips(target);
  for (std::size_t i = from; i < to && i < commands_.size(); ++i) clips.draw(commands_[i]);
}

std::size_t DrawList::sameStart(const DrawList& other) const {
  std::size_t n = 0;
  while (n < commands_.size() && n < other.commands_.size() && commands_[n].sameDraw(other.commands_[n])) ++n;
  return n;
}

std::vector<PixelRect> damageBetween(const DrawList& before, const DrawList& after) {
  const PixelRect whole = after.outputRect();
  if (before.outputRect() != whole || before.clearColor() != after.clearColor()) {
    if (whole.empty()) return {};
    return {whole};
  }
  const auto& a = before.commands();
  const auto& b = after.commands();
  // The same draws at the start and at the end of both lists are kept.
  std::size_t prefix = 0;
  while (prefix < a.size() && prefix < b.size() && a[prefix].sameDraw(b[prefix])) ++prefix;
  std::size_t suffix = 0;
  while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
         a[a.size() - 1 - suffix].sameDraw(b[b.size() - 1 - suffix]))
    ++suffix;
  const std::size_t aEnd = a.size() - suffix, bEnd = b.size() - suffix;

  // In between, each new draw is matched to the first equal old one after the last match, so the
  // kept draws stay in their order. Whatever is not matched is damage where it was or where it is.
  std::vector<PixelRect> damage;
  std::unordered_multimap<std::size_t, std::size_t> oldByHash;
  oldByHash.reserve(aEnd - prefix);
  for (std::size_t i = prefix; i < aEnd; ++i) oldByHash.emplace(a[i].hash, i);
  std::vector<bool> matched(aEnd - prefix, false);
  std::size_t nextOld = prefix;  // old draws before this one can no longer be matched
  for (std::size_t j = prefix; j < bEnd; ++j) {
    std::size_t found = aEnd;
    const auto [first, last] = oldByHash.equal_range(b[j].hash);
    for (auto it = first; it != last; ++it)
      if (it->second >= nextOld && it->second < found && a[it->second].sameDraw(b[j])) found = it->second;
    if (found == aEnd) {
      damage.push_back(b[j].bounds);
      continue;
    }
    matched[found - prefix] = true;
    nextOld = found + 1;
  }
  for (std::size_t i = prefix; i < aEnd; ++i)
    if (!matched[i - prefix]) damage.push_back(a[i].bounds);
  return joinAreas(std::move(damage));
}

std::vector<PixelRect> joinAreas(std::vector<PixelRect> rects, std::size_t maxAreas) {
  // Two rects are joined when their joint rect holds little more than both do (a quarter more, and a
  // few pixels): an area costs a pass over the draw list and a clip for each draw in it, so slivers
  // are not worth keeping apart, but small things far from each other are not joined into one
  // large area.
  std::erase_if(rects, [](const PixelRect& r) { return r.empty(); });
  auto oneRect = [&rects] {
    PixelRect all;
    for (const PixelRect& r : rects) all = all.unite(r);
    return std::vector<PixelRect>{all};
  };
  if (rects.size() > 8 * maxAreas) return oneRect();  // not worth the pairwise joining
  bool joinedAny = true;
  while (joinedAny) {
    joinedAny = false;
    for (std::size_t i = 0; i < rects.size(); ++i) {
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        const PixelRect u = rects[i].unite(rects[j]);
        const long long both = rects[i].area() + rects[j].area();
        const bool join = rects[i].overlaps(rects[j]) || u.area() <= both + both / 4 + 256;
        if (!join) continue;
        rects[i] = u;
        rects[j] = rects.back();
        rects.pop_back();
        joinedAny = true;
        --j;  // the rect moved into j is looked at next
      }
    }
  }
  if (rects.size() > maxAreas) return oneRect();
  return rects;
}

}  // namespace tess::render
