#pragma once
// Draws each frame onto the pixels the last one left, only where the two differ. The frame's draws
// are kept in a list (DrawList) and compared with the last frame's; only the damaged areas are
// cleared, drawn again (every draw that touches one, clipped to it) and shown. A frame that changes
// nothing draws and shows nothing at all. A target that does not keep its pixels
// (beginPartialFrame() refuses) gets every frame whole.
//
// With a target that keeps a base layer, the draws under everything that changed in the last few
// frames (a screen's background and whatever lies still on it) are drawn into the base layer once;
// a damaged area then starts from the base layer's pixels and draws only the draws above it. The
// base layer follows the list: a change among its draws drops it (the frame is drawn from the
// start), and once the changes have stayed above some draw for a few frames it is drawn again up to
// there.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/render/draw_list.h"

namespace tess::render {

class KeptFrameRenderer : public Renderer {
 public:
  // `target` outlives this renderer.
  explicit KeptFrameRenderer(Renderer& target) : target_(target) {}

  void beginFrame(Color clear) override;
  // Compares the frame with the last one and draws what changed onto the target.
  void endFrame() override;
  Vec2 size() const override { return target_.size(); }

  void drawImage(const ImageDraw& draw) override { current_.drawImage(draw); }
  void drawTexture(const TextureDraw& draw) override { current_.drawTexture(draw); }
  void drawText(const TextDraw& draw) override { current_.drawText(draw); }
  void drawTriangles(const std::vector<Vertex>& vertices, const BitmapPtr& bitmap) override {
    current_.drawTriangles(vertices, bitmap);
  }
  void pushClip(const Rect& screenRect) override { current_.pushClip(screenRect); }
  void popClip() override { current_.popClip(); }
  // The target's pixels: those of the last frame drawn.
  std::optional<Bitmap> readPixels() override { return target_.readPixels(); }

  // The target lost its pixels (a new surface, a window shown again): the next frame is drawn whole.
  void invalidate() { whole_ = true; }

  struct Counters {
    std::uint64_t frames = 0;       // frames ended
    std::uint64_t framesDrawn = 0;  // of them, frames that drew anything
    std::uint64_t pixelsDrawn = 0;  // the damaged areas' pixels, summed over the frames
  };
  const Counters& counters() const { return counters_; }
  // The areas the last frame drew (empty when it changed nothing).
  const std::vector<PixelRect>& lastDamage() const { return damage_; }
  // How many of the frame's first draws the base layer holds (0: none).
  std::size_t baseDraws() const { return baseDraws_; }

  // The base layer is drawn when the changes of this many frames in a row (frames that drew) all
  // lay above its draws, and only when it holds at least kLeastBaseDraws draws.
  static constexpr std::size_t kSteadyFrames = 6;
  static constexpr std::size_t kLeastBaseDraws = 3;

 private:
  void followBase(std::size_t sameStart);

  Renderer& target_;
  DrawList previous_;
  DrawList current_;
  bool whole_ = true;  // nothing drawn yet, or the target's pixels are gone
  std::vector<PixelRect> damage_;
  Counters counters_;
  std::size_t baseDraws_ = 0;             // the base layer holds previous_'s first baseDraws_ draws
  std::deque<std::size_t> recentStarts_;  // the unchanged starts of the last frames that drew
};

}  // namespace tess::render
