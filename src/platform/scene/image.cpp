/*
 * Fills a draw request from the node's rect, transform and tinted colour and hands it to the
 * renderer, for sprites and for raw bitmaps. Anything whose final alpha is zero or less is dropped
 * before the renderer sees it.
 */
#include "platform/scene/image.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/render/geometry.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"

namespace tess::scene {

// On failure the current sprite stays in place, whether the registry or the name is missing.
bool Image::setSpriteByName(std::string_view name) {
  World* w = world();
  const render::SpriteRegistry* reg = w ? w->resources().sprites : nullptr;
  if (!reg) {
    Log::error("scene: image on '{}' cannot find sprite '{}': no sprite registry", node().name(), name);
    return false;
  }
  auto s = reg->require(name, node().name());
  if (!s) return false;
  sprite_ = std::move(s);
  return true;
}

void Image::setFillAmount(float f) { fillAmount_ = std::clamp(f, 0.f, 1.f); }

void Image::draw(DrawContext& ctx) {
  render::ImageDraw d;
  d.sprite = sprite_;
  d.rect = drawRectOf(node().transform().rect());
  d.transform = screenTransformOf(node());
  d.tint = tinted(ctx);
  // The tint already includes the canvas group's alpha, so a faded-out group skips its images here
  // too.
  if (d.tint.a <= 0.f) return;
  d.mode = mode;
  d.fillMethod = fillMethod;
  d.fillOrigin = fillOrigin;
  d.fillClockwise = fillClockwise;
  d.fillAmount = fillAmount_;
  d.borderScale = pixelsPerUnitMultiplier;
  d.uvOffset = {uvOffset.x, uvOffset.y};
  ctx.renderer.drawImage(render::withoutTurn(d));
}

// Ignores the width limit; without a sprite the node's present size is reported, so layout leaves
// it as it is.
Vec2 Image::preferredSize(float) const {
  if (!sprite_) return node().transform().size();
  auto s = sprite_->size();
  return {s.x, s.y};
}

void RawImage::draw(DrawContext& ctx) {
  if (!texture) return;
  render::TextureDraw d;
  d.bitmap = texture;
  d.rect = drawRectOf(node().transform().rect());
  d.transform = screenTransformOf(node());
  d.tint = tinted(ctx);
  if (d.tint.a <= 0.f) return;
  d.uvRect = uvRect;
  ctx.renderer.drawTexture(d);
}

}  // namespace tess::scene
