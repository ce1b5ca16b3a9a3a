#pragma once
// A renderer that draws nothing and records every call, for tests of the scene graph and views.

#include <string>
#include <vector>

#include "platform/render/renderer.h"

namespace tess::render {

class RecordingRenderer : public Renderer {
 public:
  enum class Kind { Image, Texture, Text, Triangles };
  struct Call {
    Kind kind = Kind::Image;
    ImageDraw image;      // Kind::Image
    TextureDraw texture;  // Kind::Texture
    TextDraw text;        // Kind::Text
    std::vector<Vertex> vertices;  // Kind::Triangles
    Rect clip;            // the clip in force (screen pixels); the whole output when none
    bool clipped = false; // a clip was in force
  };

  explicit RecordingRenderer(Vec2 size = {1280.f, 720.f}) : size_(size) {}

  void beginFrame(Color clear) override;
  void endFrame() override { ++framesEnded_; }
  Vec2 size() const override { return size_; }
  void setSize(Vec2 size) { size_ = size; }

  void drawImage(const ImageDraw& draw) override;
  void drawTexture(const TextureDraw& draw) override;
  void drawText(const TextDraw& draw) override;
  void drawTriangles(const std::vector<Vertex>& vertices, const BitmapPtr& bitmap) override;
  void pushClip(const Rect& screenRect) override;
  void popClip() override;
  std::optional<Bitmap> readPixels() override { return std::nullopt; }

  // Calls since the last beginFrame().
  const std::vector<Call>& calls() const { return calls_; }
  // Sprite names of the image calls, in order (empty string for a plain rect).
  std::vector<std::string> spriteNames() const;
  Color lastClearColor() const { return clear_; }
  int framesBegun() const { return framesBegun_; }
  int framesEnded() const { return framesEnded_; }
  size_t clipDepth() const { return clips_.size(); }

 private:
  void record(Call call);

  Vec2 size_;
  Color clear_;
  std::vector<Call> calls_;
  std::vector<Rect> clips_;
  int framesBegun_ = 0;
  int framesEnded_ = 0;
};

}  // namespace tess::render
