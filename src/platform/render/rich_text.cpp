// Rich-text tags to styled spans.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/render/text.h"

namespace tess::render {

namespace {

// The formatting in force at one point of the text. Bold and underline count their open tags, so
// in <b><b>x</b>y</b> the y is still bold; colours and sizes are stacks whose last entry applies,
// so a closing tag brings back the enclosing value.
struct Style {
  int bold = 0;
  int underline = 0;
  std::vector<Color> colors;
  std::vector<float> sizes;
};

std::optional<Color> namedColor(std::string_view name) {
  struct Named {
    std::string_view name;
    uint32_t rgb;
  };
  static constexpr Named kNames[] = {{"red", 0xFF0000},   {"green", 0x00FF00},  {"blue", 0x0000FF},
                                     {"white", 0xFFFFFF}, {"black", 0x000000},  {"yellow", 0xFFFF00},
                                     {"orange", 0xFF8000}, {"grey", 0x808080}, {"gray", 0x808080}};
  for (const auto& n : kNames) {
    if (n.name == name) return Color::rgb(n.rgb);
  }
  return std::nullopt;
}

// Strips one pair of matching quotes. The length check keeps a lone quote from counting as both
// ends.
std::string_view unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

class Builder {
 public:
  std::vector<RichSpan> spans;

  // Text in the same style as the span before it is joined to that span, so pieces cut around a
  // dropped carriage return or an unknown tag become one span again. Sprites and line breaks are
  // never extended.
  void text(std::string_view t, const Style& s) {
    if (t.empty()) return;
    RichSpan span = styled(s);
    if (!spans.empty()) {
      RichSpan& last = spans.back();
      if (last.sprite.empty() && !last.lineBreak && last.bold == span.bold && last.underline == span.underline &&
          last.color == span.color && last.size == span.size) {
        last.text.append(t);
        return;
      }
    }
    span.text = std::string(t);
    spans.push_back(std::move(span));
  }
  void sprite(std::string name, const Style& s) {
    RichSpan span = styled(s);
    span.sprite = std::move(name);
    spans.push_back(std::move(span));
  }
  void lineBreak(const Style& s) {
    RichSpan span = styled(s);
    span.lineBreak = true;
    span.underline = false;
    spans.push_back(std::move(span));
  }

 private:
  // With no open colour or size tag, the span keeps RichSpan's own default for it.
  static RichSpan styled(const Style& s) {
    RichSpan span;
    span.bold = s.bold > 0;
    span.underline = s.underline > 0;
    if (!s.colors.empty()) span.color = s.colors.back();
    if (!s.sizes.empty()) span.size = s.sizes.back();
    return span;
  }
};

// Applies one tag (the text between '<' and '>'); false when it is not a tag we know.
bool applyTag(std::string_view tag, Style& style, Builder& out) {
  // True even on an empty stack: a stray closing tag is consumed, not shown as text.
  auto popOr = [](auto& stack) {
    if (!stack.empty()) stack.pop_back();
    return true;
  };
  if (tag == "b") return ++style.bold, true;
  // Held at 0, so a stray </b> cannot cancel a later <b>.
  if (tag == "/b") return style.bold = std::max(style.bold - 1, 0), true;
  if (tag == "u") return ++style.underline, true;
  if (tag == "/u") return style.underline = std::max(style.underline - 1, 0), true;
  if (tag == "/color") return popOr(style.colors);
  if (tag == "/size") return popOr(style.sizes);
  if (tag == "br") return out.lineBreak(style), true;
  if (tag.starts_with("color=")) {
    std::string_view v = unquote(tag.substr(6));
    std::optional<Color> c = v.starts_with("#") ? Color::fromHex(v) : namedColor(v);
    if (!c) return false;
    style.colors.push_back(*c);
    return true;
  }
  if (tag.starts_with("size=")) {
    // Copied because strtof needs a terminated string, which a string_view does not promise.
    std::string value(unquote(tag.substr(5)));
    char* end = nullptr;
    float size = std::strtof(value.c_str(), &end);
    // The end check refuses trailing characters, as in "12px"; the negated comparison also refuses
    // NaN, and the upper limit infinity.
    if (value.empty() || end != value.c_str() + value.size() || !(size > 0.f) || size > 1000.f) return false;
    style.sizes.push_back(size);
    return true;
  }
  std::string_view name;
  if (tag.starts_with("sprite=")) {
    name = unquote(tag.substr(7));
  } else if (tag.starts_with("sprite name=")) {
    name = unquote(tag.substr(12));
  } else {
    return false;
  }
  if (name.empty()) return false;
  out.sprite(std::string(name), style);
  return true;
}

// Splits plain text at line feeds and picture keys.
void emitPlain(std::string_view text, const Style& style, const std::vector<InlinePicture>& pictures,
               Builder& out) {
  size_t plainStart = 0;
  size_t i = 0;
  while (i < text.size()) {
    // Both characters end the plain run but only the line feed makes a break, so "\r\n" gives one.
    if (text[i] == '\n' || text[i] == '\r') {
      out.text(text.substr(plainStart, i - plainStart), style);
      if (text[i] == '\n') out.lineBreak(style);
      plainStart = ++i;
      continue;
    }
    const InlinePicture* match = nullptr;
    for (const auto& p : pictures) {
      // The longest key wins, and the earlier picture on a tie: with keys ":a" and ":ab", ":ab"
      // takes the second. An empty key would match everywhere without advancing i, so it is
      // skipped.
      if (!p.key.empty() && text.substr(i).starts_with(p.key) && (!match || p.key.size() > match->key.size())) {
        match = &p;
      }
    }
    if (match) {
      out.text(text.substr(plainStart, i - plainStart), style);
      out.sprite(match->sprite, style);
      i += match->key.size();
      plainStart = i;
      continue;
    }
    ++i;
  }
  out.text(text.substr(plainStart), style);
}

}  // namespace

// Without rich, tags stay as literal text, but line feeds and picture keys still take effect.
std::vector<RichSpan> parseRichText(std::string_view text, bool rich, const std::vector<InlinePicture>& pictures) {
  Builder out;
  Style style;
  if (!rich) {
    emitPlain(text, style, pictures, out);
    return std::move(out.spans);
  }
  size_t plainStart = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    size_t close = text.find('>', i + 1);
    size_t nextOpen = text.find('<', i + 1);
    // A '<' with no '>' before the next '<' is plain text: in "1 < 2 <b>x" only the second one
    // opens a tag.
    if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
      ++i;
      continue;
    }
    // The text before the tag must go out first, while style is still the one it was written
    // under. Picture keys are matched within each piece, so a tag in the middle of a key prevents
    // the match.
    emitPlain(text.substr(plainStart, i - plainStart), style, pictures, out);
    if (!applyTag(text.substr(i + 1, close - i - 1), style, out)) {
      // Not a tag we know: it stays in the text as written.
      emitPlain(text.substr(i, close + 1 - i), style, pictures, out);
    }
    i = close + 1;
    plainStart = i;
  }
  emitPlain(text.substr(plainStart), style, pictures, out);
  return std::move(out.spans);
}

}  // namespace tess::render
