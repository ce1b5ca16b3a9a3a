#pragma once
// Passes every draw to another renderer; when asked, keeps the pixels of the next frame as a PNG
// before the frame is presented (a window's pixels are undefined after that).

#include <optional>
#include <string>

#include "platform/render/renderer.h"

namespace tess::app {

class CapturingRenderer : public render::Renderer {
 public:
  explicit CapturingRenderer(render::Renderer& target) : target_(target) {}

  // The next frame is written to `path`; captured() then tells how it went.
  void captureNextFrame(std::string path) { pending_ = std::move(path); }
  std::optional<bool> captured() const { return result_; }

  void beginFrame(render::Color clear) override { target_.beginFrame(clear); }
  bool beginPartialFrame(render::Color clear, const std::vector<render::PixelRect>& areas) override {
    return target_.beginPartialFrame(clear, areas);
  }
  render::BaseLayer* baseLayer() override { return target_.baseLayer(); }
  void endFrame() override {
    if (pending_) {
      result_ = target_.saveScreenshotPng(*pending_);
      pending_.reset();
    }
    target_.endFrame();
  }
  render::Vec2 size() const override { return target_.size(); }
  void drawImage(const render::ImageDraw& d) override { target_.drawImage(d); }
  void drawTexture(const render::TextureDraw& d) override { target_.drawTexture(d); }
  void drawText(const render::TextDraw& d) override { target_.drawText(d); }
  void drawTriangles(const std::vector<render::Vertex>& v, const render::BitmapPtr& b) override {
    target_.drawTriangles(v, b);
  }
  void pushClip(const render::Rect& r) override { target_.pushClip(r); }
  void popClip() override { target_.popClip(); }
  std::optional<render::Bitmap> readPixels() override { return target_.readPixels(); }

 private:
  render::Renderer& target_;
  std::optional<std::string> pending_;
  std::optional<bool> result_;
};

}  // namespace tess::app
