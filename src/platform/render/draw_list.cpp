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

// Whether a draw's tint leaves its texels' alpha as it is (255 stays 255 in whole bytes).
bool opaqueTint(const Color& tint) { return tint.a * 255.f >= 254.5f; }

// Pixels inside a cover rect are kept this far from its edge (screen pixels, texels): what the
// rounding of a copy's edges and the filtering of a stretched or turned draw reach.
constexpr float kCoverInsetPixels = 2.f;
constexpr float kCoverInsetTexels = 1.5f;

}  // namespace

bool DrawCommand::Cover::covers(const PixelRect& area) const {
  const float x0 = static_cast<float>(area.x0), y0 = static_cast<float>(area.y0);
  const float x1 = static_cast<float>(area.x1), y1 = static_cast<float>(area.y1);
  for (const Vec2 corner : {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, y1}, Vec2{x0, y1}}) {
    const Vec2 p = fromScreen.apply(corner);
    if (!(p.x >= local.x && p.x <= local.right() && p.y >= local.y && p.y <= local.bottom())) return false;
  }
  return true;  // a rect is convex: its corners inside, all of it inside
}

std::size_t DrawList::OpaqueKeyHash::operator()(const OpaqueKey& k) const {
  Hasher h;
  h.add(k.bitmap), h.add(k.version), h.add(k.source);
  return h.h;
}

std::optional<Rect> DrawList::opaqueTexels(const Bitmap& bitmap, const Rect& source) {
  const OpaqueKey key{bitmap.id(), bitmap.version(), source};
  if (auto it = opaque_.find(key); it != opaque_.end()) return it->second;
  if (opaque_.size() > 4096) opaque_.clear();  // bitmaps come and go: keep it small
  std::optional<Rect> found;
  const int sx0 = std::max(0, static_cast<int>(std::ceil(source.x))), sy0 = std::max(0, static_cast<int>(std::ceil(source.y)));
  const int sx1 = std::min(bitmap.width(), static_cast<int>(std::floor(source.right())));
  const int sy1 = std::min(bitmap.height(), static_cast<int>(std::floor(source.bottom())));
  const int w = sx1 - sx0, h = sy1 - sy0;
  if (w >= 4 && h >= 4) {
    // Counts of opaque texels in [sx0, sx0 + x) x [sy0, sy0 + y), to test a rect at once.
    std::vector<int> sums(static_cast<std::size_t>(w + 1) * (h + 1), 0);
    auto at = [&](int x, int y) -> int& { return sums[static_cast<std::size_t>(y) * (w + 1) + x]; };
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        at(x + 1, y + 1) = at(x, y + 1) + at(x + 1, y) - at(x, y) + (bitmap.at(sx0 + x, sy0 + y).a == 255 ? 1 : 0);
    for (int inset = 0; 2 * inset < std::min(w, h) - 2; ++inset) {
      const int x0 = inset, y0 = inset, x1 = w - inset, y1 = h - inset;
      if (at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0) == (x1 - x0) * (y1 - y0)) {
        found = Rect{static_cast<float>(sx0 + x0), static_cast<float>(sy0 + y0), static_cast<float>(x1 - x0),
                     static_cast<float>(y1 - y0)};
        break;
      }
    }
  }
  opaque_[key] = found;
  return found;
}

std::optional<DrawCommand::Cover> DrawList::coverOf(const Bitmap& bitmap, const Rect& source, const Rect& rect,
                                                    const Affine2D& transform) {
  const auto inverse = transform.inverse();
  if (!inverse || rect.empty() || source.empty()) return std::nullopt;
  const auto texels = opaqueTexels(bitmap, source);
  if (!texels) return std::nullopt;
  // The opaque texels, inset, in the draw's local units.
  const float kx = rect.w / source.w, ky = rect.h / source.h;
  const float scaleX = std::hypot(transform.a, transform.b), scaleY = std::hypot(transform.c, transform.d);
  if (!(scaleX > 0.f && scaleY > 0.f)) return std::nullopt;
  const float insetX = kCoverInsetTexels * kx + kCoverInsetPixels / scaleX;
  const float insetY = kCoverInsetTexels * ky + kCoverInsetPixels / scaleY;
  const Rect local{rect.x + (texels->x - source.x) * kx + insetX, rect.y + (texels->y - source.y) * ky + insetY,
                   texels->w * kx - 2.f * insetX, texels->h * ky - 2.f * insetY};
  if (local.empty()) return std::nullopt;
  return DrawCommand::Cover{local, *inverse};
}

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
  if (draw.sprite && draw.sprite->bitmap && opaqueTint(draw.tint)) {
    const Sprite& sprite = *draw.sprite;
    if (draw.mode == ImageMode::Simple && draw.uvOffset == Vec2{}) {
      c.cover = coverOf(*sprite.bitmap, sprite.source, draw.rect, draw.transform);
    } else if (draw.mode == ImageMode::Sliced && draw.fillCenter) {
      // The centre patch: the centre texels stretched over the rect less its borders (when the
      // borders fit; shrunk borders leave no centre).
      const SpriteBorders b = sprite.borders;
      const SpriteBorders u = sprite.unitBorders();
      const float k = draw.borderScale > 0.f ? draw.borderScale : 1.f;  // as the sliced mesh takes it
      const Rect centre{sprite.source.x + b.left, sprite.source.y + b.top, sprite.source.w - b.left - b.right,
                        sprite.source.h - b.top - b.bottom};
      const Rect inner{draw.rect.x + u.left * k, draw.rect.y + u.top * k, draw.rect.w - (u.left + u.right) * k,
                       draw.rect.h - (u.top + u.bottom) * k};
      if (!centre.empty() && !inner.empty()) c.cover = coverOf(*sprite.bitmap, centre, inner, draw.transform);
    }
  }
  const Rect bounds = transformedBounds(draw.rect, draw.transform);
  keep(std::move(c), bounds);
}

void DrawList::drawTexture(const TextureDraw& draw) {
  if (!draw.bitmap || draw.rect.empty() || draw.tint.a <= 0.f) return;
  DrawCommand c;
  c.kind = DrawCommand::Kind::Texture;
  c.texture = draw;
  c.version = draw.bitmap->version();
  const Rect& uv = draw.uvRect;
  if (opaqueTint(draw.tint) && uv.x >= 0.f && uv.y >= 0.f && uv.right() <= 1.f && uv.bottom() <= 1.f) {
    const float bw = static_cast<float>(draw.bitmap->width()), bh = static_cast<float>(draw.bitmap->height());
    c.cover = coverOf(*draw.bitmap, {uv.x * bw, uv.y * bh, uv.w * bw, uv.h * bh}, draw.rect, draw.transform);
  }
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
  to = std::min(to, commands_.size());
  // The draws that cover part of the area with opaque pixels: where one covers a tile of it, the
  // tile is drawn from that draw on.
  std::vector<std::size_t> covers;
  for (std::size_t i = from; i < to; ++i)
    if (commands_[i].cover && commands_[i].bounds.overlaps(area)) covers.push_back(i);
  // The last draw that covers all of `tile`, or `from`.
  auto startOf = [&](const PixelRect& tile) {
    for (auto it = covers.rbegin(); it != covers.rend(); ++it)
      if (commands_[*it].bounds.contains(tile) && commands_[*it].cover->covers(tile)) return *it;
    return from;
  };
  auto drawPart = [&](const PixelRect& part, std::size_t start) {
    target.pushClip(part.toRect());
    {
      ClipTracker clips(target);
      for (std::size_t i = start; i < to; ++i)
        if (commands_[i].bounds.overlaps(part)) clips.draw(commands_[i]);
    }
    target.popClip();
  };
  if (covers.empty()) {
    drawPart(area, from);
    return;
  }
  // Tiles of the area, each with the draw it starts from; tiles side by side, and then rows of
  // them, that start from the same draw are drawn as one part.
  constexpr int kTile = 32;
  struct Part {
    PixelRect rect;
    std::size_t start;
  };
  std::vector<Part> parts, rowAbove;
  for (int y = area.y0; y < area.y1; y += kTile) {
    std::vector<Part> row;
    for (int x = area.x0; x < area.x1; x += kTile) {
      const PixelRect tile{x, y, std::min(x + kTile, area.x1), std::min(y + kTile, area.y1)};
      const std::size_t start = startOf(tile);
      if (!row.empty() && row.back().start == start)
        row.back().rect.x1 = tile.x1;
      else
        row.push_back({tile, start});
    }
    // A part of this row that matches one of the row above exactly extends it downwards.
    std::vector<Part> next;
    for (const Part& p : row) {
      auto same = std::find_if(rowAbove.begin(), rowAbove.end(), [&](const Part& a) {
        return a.start == p.start && a.rect.x0 == p.rect.x0 && a.rect.x1 == p.rect.x1;
      });
      if (same != rowAbove.end()) {
        Part grown = *same;
        grown.rect.y1 = p.rect.y1;
        rowAbove.erase(same);
        next.push_back(grown);
      } else {
        next.push_back(p);
      }
    }
    parts.insert(parts.end(), rowAbove.begin(), rowAbove.end());
    rowAbove = std::move(next);
  }
  parts.insert(parts.end(), rowAbove.begin(), rowAbove.end());
  for (const Part& p : parts) drawPart(p.rect, p.start);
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
