#pragma once
// Image: a sprite drawn simple, nine-sliced or filled (radial 360 or horizontal), tinted by its
// colour. Without a sprite it draws a plain rectangle of its colour.

#include <string>

#include "platform/render/sprites.h"
#include "platform/scene/graphic.h"
#include "platform/scene/layout.h"

namespace tess::scene {

class Image : public Graphic, public LayoutElement {
 public:
  using Mode = render::ImageMode;
  using FillMethod = render::FillMethod;
  using FillOrigin = render::FillOrigin;

  const render::SpriteHandle& sprite() const { return sprite_; }
  void setSprite(render::SpriteHandle sprite) { sprite_ = std::move(sprite); }
  // By registry name; false (logged) when the world's registry has no such sprite.
  bool setSpriteByName(std::string_view name);
  std::string spriteName() const { return sprite_ ? sprite_->name : std::string(); }

  Mode mode = Mode::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  FillOrigin fillOrigin = FillOrigin::Top;
  bool fillClockwise = true;
  float pixelsPerUnitMultiplier = 1.f;  // sliced border scale
  Vec2 uvOffset;

  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float f);

  void draw(DrawContext& ctx) override;
  Vec2 preferredSize(float maxWidth) const override;

 private:
  render::SpriteHandle sprite_;
  float fillAmount_ = 1.f;
};

// A raw image shows a whole bitmap (a downloaded picture) or a part of it.
class RawImage : public Graphic {
 public:
  render::BitmapPtr texture;
  render::Rect uvRect{0, 0, 1, 1};
  void draw(DrawContext& ctx) override;
};

// Clips the drawing and the hit tests of everything below it to its rectangle.
class RectMask : public Component {};

}  // namespace tess::scene
