#pragma once
// The drawing interface the scene graph draws through. Implementations: the SDL window renderer
// and the headless (software) renderer in sdl_renderer.h, and RecordingRenderer for tests.
//
// Every draw takes a local rect and an Affine2D from local units to screen pixels, so rotation,
// scale and canvas scaling are the caller's; the renderer turns each draw into triangles.

#include <optional>
#include <string>
#include <vector>

#include "platform/render/sprites.h"
#include "platform/render/text.h"
#include "platform/render/types.h"

namespace tess::render {

enum class ImageMode {
  Simple,  // the sprite stretched over the rect
  Sliced,  // nine patches: corners keep their size, edges and centre stretch
  Filled,  // part of the sprite, by fill method and amount
};

enum class FillMethod {
  Horizontal,  // a bar growing from the origin side
  Radial360,   // a pie growing around the centre from the origin edge
};

// For Horizontal: Left or Right. For Radial360: the edge the pie starts from (Bottom, Right, Top, Left).
enum class FillOrigin { Bottom = 0, Right = 1, Top = 2, Left = 3 };

struct ImageDraw {
  SpriteHandle sprite;            // null draws the tint colour as a plain rect
  Rect rect;                      // local units
  Affine2D transform;             // local -> screen pixels
  Color tint = Color::white();    // multiplies the sprite's colours (alpha includes group fades)
  ImageMode mode = ImageMode::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  FillOrigin fillOrigin = FillOrigin::Bottom;
  bool fillClockwise = true;      // Radial360 only, as seen on screen
  float fillAmount = 1.f;         // 0..1
  float borderScale = 1.f;        // Sliced only: multiplies the sprite's borders (in local units)
  bool fillCenter = true;         // Sliced only: false leaves the centre patch out
  Vec2 uvOffset;                  // Simple only: shifts the texture by this fraction of its size, wrapping
};

// A raw image (a downloaded texture) over a rect, showing the part uvRect of it (0..1 units).
struct TextureDraw {
  BitmapPtr bitmap;
  Rect rect;
  Affine2D transform;
  Color tint = Color::white();
  Rect uvRect{0.f, 0.f, 1.f, 1.f};
};

// A laid-out text block placed in `rect` by the layout's alignment (horizontal within rect.w,
// vertical within rect.h). Runs are drawn in their colours times `tint`.
struct TextDraw {
  TextLayoutPtr layout;
  Rect rect;
  Affine2D transform;
  Color tint = Color::white();
};

// A plain coloured triangle list (screen pixels), for debugging shapes and overlays.
struct Vertex {
  Vec2 position;  // screen pixels
  Color color;
  Vec2 uv;        // 0..1, unused without a bitmap
};

// A picture a renderer keeps beside its frame, for KeptFrameRenderer: the first draws of the
// frames (what lies under everything that changes) drawn once, so that a partial frame can start
// from them instead of drawing them again in every area.
class BaseLayer {
 public:
  virtual ~BaseLayer() = default;
  // The draws until endDrawing() go to the base layer; first, when `clear` is given, `areas` of it
  // (all of it when there are none) are cleared to it. False when it cannot be drawn (then the
  // draws go nowhere until endDrawing()).
  virtual bool beginDrawing(std::optional<Color> clear, const std::vector<PixelRect>& areas = {}) = 0;
  virtual void endDrawing() = 0;
  // Inside a frame: the frame's pixels in `area` become the base layer's.
  virtual void copyInto(const PixelRect& area) = 0;
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  virtual void beginFrame(Color clear) = 0;
  // Begins a frame that keeps the pixels the last one left outside `areas` (whole pixels that do
  // not overlap): only they are cleared to `clear` and, at endFrame(), shown. The draws are not
  // limited to them: the caller clips. False, with no frame begun, when this renderer does not keep
  // its pixels from one frame to the next.
  virtual bool beginPartialFrame(Color /*clear*/, const std::vector<PixelRect>& /*areas*/) { return false; }
  // The base layer of a renderer that keeps its pixels and can keep one; null otherwise.
  virtual BaseLayer* baseLayer() { return nullptr; }
  virtual void endFrame() = 0;
  // Output size in pixels.
  virtual Vec2 size() const = 0;

  virtual void drawImage(const ImageDraw& draw) = 0;
  virtual void drawTexture(const TextureDraw& draw) = 0;
  virtual void drawText(const TextDraw& draw) = 0;
  // Triangles in screen pixels, textured by `bitmap` when given.
  virtual void drawTriangles(const std::vector<Vertex>& vertices, const BitmapPtr& bitmap = nullptr) = 0;

  // Rect masks in screen pixels. Nested clips intersect; popClip() restores the previous one.
  virtual void pushClip(const Rect& screenRect) = 0;
  virtual void popClip() = 0;

  // The pixels drawn so far in this frame, nullopt when unavailable. The window renderer presents in
  // endFrame(), after which its pixels are undefined: read them before that.
  virtual std::optional<Bitmap> readPixels() = 0;
  // Writes readPixels() as a PNG. False (logged) when it cannot.
  bool saveScreenshotPng(const std::string& path);
};

}  // namespace tess::render
