/*
 * Turns each draw call into a stored Call, so that a test can read back what was drawn and under
 * which clip. The draw methods fill the field that matches their kind and hand over to record(),
 * which adds the clip in force. beginFrame() discards the previous calls and any clips left open,
 * so results must be read before the next frame.
 */
#include "platform/render/recording_renderer.h"

#include "platform/core/log.h"

namespace tess::render {

void RecordingRenderer::beginFrame(Color clear) {
  clear_ = clear;
  calls_.clear();
  clips_.clear();
  ++framesBegun_;
}

void RecordingRenderer::record(Call call) {
  if (!clips_.empty()) {
    call.clipped = true;
    call.clip = clips_.back();
  } else {
    call.clip = {0.f, 0.f, size_.x, size_.y};
  }
  calls_.push_back(std::move(call));
}

void RecordingRenderer::drawImage(const ImageDraw& draw) {
  Call c;
  c.kind = Kind::Image;
  c.image = draw;
  record(std::move(c));
}

void RecordingRenderer::drawTexture(const TextureDraw& draw) {
  Call c;
  c.kind = Kind::Texture;
  c.texture = draw;
  record(std::move(c));
}

void RecordingRenderer::drawText(const TextDraw& draw) {
  Call c;
  c.kind = Kind::Text;
  c.text = draw;
  record(std::move(c));
}

void RecordingRenderer::drawTriangles(const std::vector<Vertex>& vertices, const BitmapPtr&) {
  Call c;
  c.kind = Kind::Triangles;
  c.vertices = vertices;
  record(std::move(c));
}

void RecordingRenderer::pushClip(const Rect& screenRect) {
  // Storing the intersection makes the top entry the whole effective clip: record() needs only
  // back(), and popping restores the outer clip.
  clips_.push_back(clips_.empty() ? screenRect : clips_.back().intersect(screenRect));
}

void RecordingRenderer::popClip() {
  if (clips_.empty()) {
    Log::error("render: popClip without a matching pushClip");
    return;
  }
  clips_.pop_back();
}

std::vector<std::string> RecordingRenderer::spriteNames() const {
  std::vector<std::string> names;
  for (const Call& c : calls_) {
    if (c.kind == Kind::Image) names.push_back(c.image.sprite ? c.image.sprite->name : std::string());
  }
  return names;
}

}  // namespace tess::render
