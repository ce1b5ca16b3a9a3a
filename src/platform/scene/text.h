#pragma once
// Text: UTF-8 text in a font, size, colour and alignment, wrapped and cut to its rectangle by the
// overflow mode, with rich tags (<color=#RRGGBB>, <color=#RRGGBBAA>, <b>, inline <sprite=NAME>,
// line feeds). The laid-out block is kept until something that shapes it changes, so an unchanged
// text costs no layout and no rasterising per frame.

#include <string>
#include <vector>

#include "platform/render/text.h"
#include "platform/scene/graphic.h"
#include "platform/scene/layout.h"

namespace tess::scene {

class Text : public Graphic, public LayoutElement {
 public:
  const std::string& text() const { return spec_.text; }
  void setText(std::string text);
  const std::string& font() const { return spec_.font; }
  void setFont(std::string font);
  float fontSize() const { return spec_.size; }
  void setFontSize(float size);
  Alignment alignment() const { return alignment_; }
  void setAlignment(Alignment a);
  bool wrap() const { return spec_.wrap; }
  void setWrap(bool wrap);
  render::TextOverflow overflow() const { return spec_.overflow; }
  void setOverflow(render::TextOverflow o);
  bool richText() const { return spec_.rich; }
  void setRichText(bool rich);
  float lineSpacing() const { return spec_.lineSpacing; }
  void setLineSpacing(float s);
  // The smallest size the text may shrink to so that its longest line fits the rectangle's width
  // (0: the text keeps its size). A number that grows keeps to one line instead of breaking.
  float minFontSize() const { return minFontSize_; }
  void setMinFontSize(float size);
  // The size the text was last laid out at (its font size unless it had to shrink).
  float drawnFontSize() const { return drawnSize_; }
  // Words that stand for inline pictures ("chip" -> "chip/red").
  const std::vector<render::InlinePicture>& pictures() const { return spec_.pictures; }
  void setPictures(std::vector<render::InlinePicture> pictures);

  void draw(DrawContext& ctx) override;
  Vec2 preferredSize(float maxWidth) const override;

  // The layout drawn last (null before the first draw).
  const render::TextLayoutPtr& currentLayout() const { return layout_; }

 private:
  void changed();
  render::TextEngine* engine() const;
  float fittedSize(render::TextEngine& te, float width) const;

  render::TextSpec spec_;
  Alignment alignment_ = Alignment::UpperLeft;
  float minFontSize_ = 0;
  float drawnSize_ = 0;
  render::TextLayoutPtr layout_;
  Vec2 layoutBox_{-1, -1};
  float layoutScale_ = 0;
  render::Color layoutColor_;
  bool layoutValid_ = false;
  mutable bool measureValid_ = false;
  mutable float measureWidth_ = -1;
  mutable Vec2 measured_;
};

}  // namespace tess::scene
