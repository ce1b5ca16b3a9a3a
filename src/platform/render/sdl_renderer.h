#pragma once
// Renderers on SDL2: a window (resizable, high-DPI aware) and a headless target (no display
// needed). Both draw with SDL's software renderer into a surface in memory that keeps its pixels
// from one frame to the next, so a frame may redraw only what changed (beginPartialFrame()); the
// window shows the areas a frame drew through its own framebuffer. The two draw the same pixels.
//
// A scaled copy of a texture is stretched once into a texture of the size it is drawn at and kept
// while it is drawn at that size, then copied pixel for pixel: the same pixels as SDL's scaled
// copy, for less work each frame, and the same pixels under any clip (SDL's scaled copy shifts its
// sampling when a clip cuts it, which would show as seams where a partial frame meets kept pixels).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/renderer.h"

struct SDL_Window;
struct SDL_Surface;

namespace tess::render {

// The drawing shared by both targets. Textures are uploaded from bitmaps on first use and kept while
// the bitmap lives (and is not touched).
class SdlRenderer : public Renderer {
 public:
  ~SdlRenderer() override;

  void beginFrame(Color clear) override;
  bool beginPartialFrame(Color clear, const std::vector<PixelRect>& areas) override;
  void endFrame() override;
  // A texture of the output's size in the same renderer (the draws into it are the frame's draws).
  BaseLayer* baseLayer() override;
  Vec2 size() const override;

  void drawImage(const ImageDraw& draw) override;
  void drawTexture(const TextureDraw& draw) override;
  void drawText(const TextDraw& draw) override;
  void drawTriangles(const std::vector<Vertex>& vertices, const BitmapPtr& bitmap) override;
  void pushClip(const Rect& screenRect) override;
  void popClip() override;
  std::optional<Bitmap> readPixels() override;

  // Draw calls and textures, for the diagnostics overlay and tests.
  size_t geometryCallsLastFrame() const;
  size_t cachedTextures() const;
  // Textures stretched to the size they are drawn at, and their bytes.
  size_t stretchedTextures() const;
  size_t stretchedBytes() const;

  struct State;

 protected:
  SdlRenderer();
  // Draws into `surface` (RGBA32, kept by the caller) from now on, with a software renderer of its
  // own; the textures of the last one go. False (SDL's error set) when the renderer cannot be made.
  bool attach(SDL_Surface* surface);
  SDL_Surface* surface() const;
  // The areas the frame being drawn shows: the whole output, or a partial frame's areas.
  const std::vector<PixelRect>& frameAreas() const;

 private:
  std::unique_ptr<State> state_;
  std::unique_ptr<BaseLayer> baseLayer_;
};

// Draws into a surface in memory. Needs no video device.
class HeadlessRenderer : public SdlRenderer {
 public:
  // nullptr (error set and logged) when the surface or renderer cannot be made.
  static std::unique_ptr<HeadlessRenderer> create(int width, int height, std::string* error = nullptr);
  ~HeadlessRenderer() override;

  Vec2 size() const override;
  // Replaces the target with a new surface of this size (its pixels are cleared). False when it fails.
  bool resize(int width, int height);

 private:
  HeadlessRenderer() = default;
  SDL_Surface* surface_ = nullptr;
};

struct WindowOptions {
  std::string title = "Tessarine";
  int width = 1280;   // window size in points
  int height = 720;
  bool resizable = true;
  bool highDpi = true;
};

// A window shown from a frame in memory: endFrame() copies the areas the frame drew into the
// window's framebuffer and shows those areas alone. There is no vsync: the loop paces itself.
class WindowRenderer : public SdlRenderer {
 public:
  // nullptr when there is no display; `error` then reads "no display available: <SDL's reason>"
  // (also logged).
  static std::unique_ptr<WindowRenderer> create(const WindowOptions& options, std::string* error = nullptr);
  ~WindowRenderer() override;

  Vec2 size() const override;
  void endFrame() override;  // shows the frame's areas
  // Shows the whole frame in memory again, drawing nothing (the window was uncovered).
  void showAgain();
  // Follows a change of the window's size: the frame in memory takes the new size, cleared, so the
  // next frame must be drawn whole. False (logged) when the new frame cannot be made.
  bool followWindowSize();

  uint32_t windowId() const;
  // Window size in points (input coordinates) and output pixels per point (2 on a high-DPI screen).
  Vec2 windowSize() const;
  float pixelDensity() const;
  // The refresh rate of the display the window is on, in frames per second; 60 when the display
  // does not tell.
  double refreshRate() const;

 private:
  WindowRenderer() = default;
  bool makeFrame();
  void show(const std::vector<PixelRect>& areas);

  SDL_Window* window_ = nullptr;
  SDL_Surface* frame_ = nullptr;  // the frame in memory the renderer draws into
};

}  // namespace tess::render
