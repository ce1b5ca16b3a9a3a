#pragma once
// One frame's draws kept as a list, and what changed between two such lists.
//
// DrawList is a renderer that draws nothing: it keeps each draw with the clip in force and the
// pixels it can touch (its bounds). Two lists of consecutive frames give the damage: the pixels
// where the frames may differ. A draw present in both lists, equal in everything and in the same
// order relative to the other kept draws, leaves its pixels as they were; every other draw damages
// its bounds, in the old list (where it was) and in the new one (where it is). A pixel outside the
// damage is touched by the same draws in the same order in both frames, so it keeps its colour.
//
// The list holds the sprites, bitmaps and text layouts it names, so none of them can be freed and
// its address reused by another while the list lives (which would make a changed draw look equal).
// Bitmaps are compared by identity and version: a bitmap changed in place must be touch()ed, as
// for the renderers' texture caches.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/render/renderer.h"

namespace tess::render {

struct DrawCommand {
  enum class Kind : std::uint8_t { Image, Texture, Text, Triangles };
  Kind kind = Kind::Image;
  ImageDraw image;               // Kind::Image
  TextureDraw texture;           // Kind::Texture
  TextDraw text;                 // Kind::Text
  std::vector<Vertex> vertices;  // Kind::Triangles
  BitmapPtr bitmap;              // Kind::Triangles: the texture, or null
  std::uint64_t version = 0;     // the version of the bitmap it reads (an image's sprite's, a texture's)
  std::optional<PixelRect> clip;  // the clip in force, whole pixels; none: the whole output
  PixelRect bounds;              // the pixels it can touch: within the output and the clip, never empty
  std::size_t hash = 0;          // of everything that makes it draw what it draws
  // Where it leaves nothing of what lies under it (opaque pixels whatever the filtering at their
  // edges): a rect in its local units, and the transform from screen pixels to them.
  struct Cover {
    Rect local;
    Affine2D fromScreen;
    // Whether every pixel of `area` lies inside.
    bool covers(const PixelRect& area) const;
  };
  std::optional<Cover> cover;

  // Equal in everything that decides its pixels (the bounds follow from them).
  bool sameDraw(const DrawCommand& o) const;
};

class DrawList : public Renderer {
 public:
  explicit DrawList(Vec2 size = {}) : size_(size) {}

  // Starts a new list for an output of size() pixels; the draws of the last one are dropped.
  void beginFrame(Color clear) override;
  void endFrame() override;
  Vec2 size() const override { return size_; }
  void setSize(Vec2 size) { size_ = size; }

  // A draw that cannot touch a pixel (fully transparent, empty, outside the output or its clip) is
  // not kept.
  void drawImage(const ImageDraw& draw) override;
  void drawTexture(const TextureDraw& draw) override;
  void drawText(const TextDraw& draw) override;
  void drawTriangles(const std::vector<Vertex>& vertices, const BitmapPtr& bitmap = nullptr) override;
  // Nested clips intersect, in whole pixels as the SDL renderers apply them.
  void pushClip(const Rect& screenRect) override;
  void popClip() override;
  std::optional<Bitmap> readPixels() override { return std::nullopt; }

  const std::vector<DrawCommand>& commands() const { return commands_; }
  Color clearColor() const { return clear_; }
  // The whole output as a pixel rect.
  PixelRect outputRect() const;

  // Draws the kept draws [from, to) that touch `area` onto `target` inside a frame the caller began
  // and ends, each under its own clip within `area`. Where a draw covers a part of the area with
  // opaque pixels, the draws under it are left out there.
  void drawWithin(Renderer& target, const PixelRect& area, std::size_t from = 0, std::size_t to = SIZE_MAX) const;
  // Draws the kept draws [from, to) onto `target` inside a frame the caller began and ends.
  void drawRange(Renderer& target, std::size_t from, std::size_t to) const;
  void drawAll(Renderer& target) const { drawRange(target, 0, commands_.size()); }
  // How many draws at the start of both lists are the same.
  std::size_t sameStart(const DrawList& other) const;

 private:
  void keep(DrawCommand command, const Rect& screenBounds);
  // The opaque part of a draw of `source` (texels of `bitmap`) over `rect` under `transform`.
  std::optional<DrawCommand::Cover> coverOf(const Bitmap& bitmap, const Rect& source, const Rect& rect,
                                            const Affine2D& transform);
  // The largest rect of fully opaque texels within `source` that is inset equally from its sides.
  std::optional<Rect> opaqueTexels(const Bitmap& bitmap, const Rect& source);

  Vec2 size_;
  Color clear_ = Color::black();
  std::vector<DrawCommand> commands_;
  std::vector<PixelRect> clips_;
  struct OpaqueKey {
    std::uint64_t bitmap = 0, version = 0;
    Rect source;
    bool operator==(const OpaqueKey&) const = default;
  };
  struct OpaqueKeyHash {
    std::size_t operator()(const OpaqueKey& k) const;
  };
  std::unordered_map<OpaqueKey, std::optional<Rect>, OpaqueKeyHash> opaque_;
};

// The damage between two frames' lists: areas of whole pixels that do not overlap, within the
// output. Empty when the frames draw the same pixels; the whole output when the output size or
// the clear colour changed.
std::vector<PixelRect> damageBetween(const DrawList& before, const DrawList& after);

// Joins rects into ones that do not overlap: overlapping ones, and ones whose joint rect wastes
// little, become their joint rect; above `maxAreas` areas, everything becomes one rect. Empty rects
// are dropped.
std::vector<PixelRect> joinAreas(std::vector<PixelRect> rects, std::size_t maxAreas = 48);

}  // namespace tess::render
