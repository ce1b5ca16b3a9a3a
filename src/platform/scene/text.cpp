/*
 * Holds the text's settings in one TextSpec and turns them into a laid-out block when drawn.
 * Setters go through changed(), which drops the cached layout and measurement and asks the world
 * for a new layout pass. draw() and preferredSize() then rebuild their own cache on demand, and
 * both give up quietly while no ready text engine is reachable through the world.
 */
#include "platform/scene/text.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/canvas.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"

namespace tess::scene {
namespace {

// The alignments are numbered row by row, three to a row: 5 gives 5 % 3 = 2, right, and here below
// 5 / 3 = 1, middle. Reordering the enum breaks both functions.
render::HAlign hAlignOf(Alignment a) {
  switch (static_cast<int>(a) % 3) {
    case 0: return render::HAlign::Left;
    case 1: return render::HAlign::Center;
    default: return render::HAlign::Right;
  }
}

render::VAlign vAlignOf(Alignment a) {
  switch (static_cast<int>(a) / 3) {
    case 0: return render::VAlign::Top;
    case 1: return render::VAlign::Middle;
    default: return render::VAlign::Bottom;
  }
}

}  // namespace

void Text::changed() {
  layoutValid_ = false;
  measureValid_ = false;
  if (World* w = world()) w->markLayoutDirty();
}

void Text::setText(std::string text) {
  // Setting the same text again, for instance each frame, keeps the caches.
  if (spec_.text == text) return;
  spec_.text = std::move(text);
  changed();
}
void Text::setFont(std::string font) {
  if (spec_.font == font) return;
  spec_.font = std::move(font);
  changed();
}
void Text::setFontSize(float size) {
  if (spec_.size == size) return;
  spec_.size = size;
  changed();
}
void Text::setAlignment(Alignment a) {
  alignment_ = a;
  spec_.halign = hAlignOf(a);
  spec_.valign = vAlignOf(a);
  changed();
}
void Text::setWrap(bool wrap) {
  spec_.wrap = wrap;
  changed();
}
void Text::setOverflow(render::TextOverflow o) {
  spec_.overflow = o;
  changed();
}
void Text::setRichText(bool rich) {
  spec_.rich = rich;
  changed();
}
void Text::setPictures(std::vector<render::InlinePicture> pictures) {
  if (spec_.pictures == pictures) return;
  spec_.pictures = std::move(pictures);
  changed();
}

void Text::setLineSpacing(float s) {
  spec_.lineSpacing = s;
  changed();
}

void Text::setMinFontSize(float size) {
  if (minFontSize_ == size) return;
  minFontSize_ = size;
  changed();
}

// With size 40, width 200 and a natural width of 250 the first try is 40 * 200 / 250 = 32, then
// 30.4 if that is still too wide. The result never falls below minFontSize_, even if the text does
// not fit there.
float Text::fittedSize(render::TextEngine& te, float width) const {
  if (minFontSize_ <= 0 || minFontSize_ >= spec_.size || width <= 0) return spec_.size;
  render::TextSpec probe = spec_;
  const float natural = te.measure(probe).x;
  if (natural <= width) return spec_.size;
  // Widths grow almost in proportion to the size; the last step down takes what rounding left.
  float size = std::max(minFontSize_, spec_.size * width / natural);
  for (int i = 0; i < 8 && size > minFontSize_; ++i) {
    probe.size = size;
    if (te.measure(probe).x <= width) break;
    size = std::max(minFontSize_, size * 0.95f);
  }
  return size;
}

render::TextEngine* Text::engine() const {
  World* w = world();
  return w ? w->resources().text : nullptr;
}

void Text::draw(DrawContext& ctx) {
  render::TextEngine* te = engine();
  if (!te || !te->ready() || spec_.text.empty()) return;
  Rect r = node().transform().rect();
  float scale = 1.f;
  if (auto* canvas = node().getComponentInParent<Canvas>()) scale = canvas->scaleFactor();
  Vec3 ls = node().transform().localScale();
  // The absolute value keeps a mirrored node's scale positive.
  scale *= std::fabs(ls.y);
  // Box, scale and colour are compared here because they can change without a call to changed().
  if (!layoutValid_ || layoutBox_ != r.size() || layoutScale_ != scale || layoutColor_ != color()) {
    float maxW = spec_.wrap ? r.w : std::numeric_limits<float>::infinity();
    float maxH = spec_.overflow == render::TextOverflow::Overflow ? std::numeric_limits<float>::infinity() : r.h;
    // The colour goes into the TextSpec, so rich colour tags keep their own colours.
    render::TextSpec spec = spec_;
    spec.color = color();
    spec.size = fittedSize(*te, r.w);
    drawnSize_ = spec.size;
    layout_ = te->layout(spec, maxW, maxH, std::max(scale, 0.01f));
    layoutColor_ = color();
    layoutBox_ = r.size();
    // Stores the scale without the 0.01 floor, since the comparison above uses the raw value too.
    layoutScale_ = scale;
    layoutValid_ = true;
  }
  // Fading goes into the tint only, so a changing alpha does not force a new layout.
  render::Color tint = render::Color::white().withAlpha(ctx.alpha);
  if (!layout_ || tint.a <= 0.f || color().a <= 0.f) return;
  render::TextDraw d;
  d.layout = layout_;
  d.rect = drawRectOf(r);
  d.transform = screenTransformOf(node());
  d.tint = tint;
  ctx.renderer.drawText(d);
}

Vec2 Text::preferredSize(float maxWidth) const {
  render::TextEngine* te = engine();
  if (!te || !te->ready()) return {0, 0};
  // Without wrapping the width is ignored, so one cached measurement serves every maxWidth. The
  // measurement uses the full font size, not the shrunk one.
  float w = spec_.wrap ? maxWidth : std::numeric_limits<float>::infinity();
  if (!measureValid_ || measureWidth_ != w) {
    auto m = te->measure(spec_, w);
    measured_ = {m.x, m.y};
    measureWidth_ = w;
    measureValid_ = true;
  }
  return measured_;
}

}  // namespace tess::scene
