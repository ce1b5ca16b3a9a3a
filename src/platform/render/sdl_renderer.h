#pragma once
// Renderers on SDL2: a window (resizable, high-DPI aware, vsync) and a headless software target
// (a surface in memory, no display needed). Both draw with SDL_RenderGeometry.

#include <memory>
#include <optional>
#include <string>

#include "platform/render/renderer.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;

namespace tess::render {

// The drawing shared by both targets. Textures are uploaded from bitmaps on first use and kept while
// the bitmap lives (and is not touched).
class SdlRenderer : public Renderer {
 public:
  ~SdlRenderer() override;

  void beginFrame(Color clear) override;
  void endFrame() override;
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

  struct State;

 protected:
  SdlRenderer();
  // Takes over `renderer` (destroyed with this object).
  void attach(SDL_Renderer* renderer);
  SDL_Renderer* sdl() const;

 private:
  std::unique_ptr<State> state_;
};

// Draws into a surface in memory with SDL's software renderer. Needs no video device.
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
  bool vsync = true;
  bool highDpi = true;
};

// A window with an accelerated renderer (a software one when no accelerated driver exists).
class WindowRenderer : public SdlRenderer {
 public:
  // nullptr when there is no display; `error` then reads "no display available: <SDL's reason>"
  // (also logged).
  static std::unique_ptr<WindowRenderer> create(const WindowOptions& options, std::string* error = nullptr);
  ~WindowRenderer() override;

  void endFrame() override;  // presents the frame

  uint32_t windowId() const;
  // Window size in points (input coordinates) and output pixels per point (2 on a high-DPI screen).
  Vec2 windowSize() const;
  float pixelDensity() const;
  // The refresh rate of the display the window is on, in frames per second; 60 when the display
  // does not tell.
  double refreshRate() const;

 private:
  WindowRenderer() = default;
  SDL_Window* window_ = nullptr;
};

}  // namespace tess::render
