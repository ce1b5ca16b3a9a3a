// Text layout and the cache of rasterised runs (SDL_ttf).
#include "platform/render/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/log.h"
#include "platform/core/utf8.h"

namespace tess::render {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // …

// Font pixels divided by the pixel scale, so layout arithmetic stays in local units whatever the
// scale.
struct FontMetrics {
  float ascent = 0.f;   // units above the baseline
  float descent = 0.f;  // units below the baseline (positive)
  float height = 0.f;   // units of a rasterised line
  float lineSkip = 0.f; // units from one baseline to the next
};

// A word, a run of spaces, an inline picture or a line break, with its style and size.
struct Token {
  enum Kind { Word, Space, Picture, Break } kind = Word;
  std::string text;
  std::string font;
  // The size in whole font pixels, size times scale rounded; together with the font name it picks
  // the opened font.
  int px = 0;
  float size = 0.f;
  Color color;
  bool underline = false;
  SpriteHandle sprite;
  float width = 0.f;
  FontMetrics metrics;
};

struct Line {
  std::vector<Token> tokens;
  FontMetrics strut;  // metrics of the style in force, for empty lines
  // Leaves out spaces at the end, so they don't shift centred or right-aligned text; a line of
  // spaces alone is 0 wide. lineEnd() counts them.
  float width() const {
    float w = 0.f;
    size_t end = tokens.size();
    while (end > 0 && tokens[end - 1].kind == Token::Space) --end;
    for (size_t i = 0; i < end; ++i) w += tokens[i].width;
    return w;
  }
};

// One opaque white bitmap (2 x 2 x 4 = 16 bytes) shared by the underlines, whose runs carry the
// colour.
std::shared_ptr<const Bitmap> whiteBitmap() {
  static const auto white = std::make_shared<const Bitmap>(2, 2, std::vector<uint8_t>(16, 255));
  return white;
}

}  // namespace

struct TextEngine::Impl {
  // The map owns the font pointer: whoever erases an entry must close its font first, as addFont()
  // and closeUnusedFonts() do.
  struct OpenFont {
    TTF_Font* font = nullptr;
    uint64_t lastUse = 0;
  };
  // Font name to file. The transparent comparison lets hasFont() look up a string_view without
  // making a string.
  std::map<std::string, std::string, std::less<>> paths;
  std::map<std::pair<std::string, int>, OpenFont> fonts;
  // Weak on purpose: the layouts keep the bitmaps alive, and this map only lets a new layout share
  // one that is still in use.
  std::unordered_map<std::string, std::weak_ptr<const Bitmap>> rasters;
  // Counts up on each use of a font and serves as the clock for lastUse, so no two entries tie.
  uint64_t fontUses = 0;
  size_t maxOpenFonts = 32;
  bool ttfStarted = false;

  // Fonts must be closed while SDL_ttf is still running, hence before TTF_Quit().
  ~Impl() {
    for (auto& [key, open] : fonts) TTF_CloseFont(open.font);
    if (ttfStarted) TTF_Quit();
  }

  // Returns the opened font, opening it on first use, or null when the name is unknown or the file
  // won't open. The map keeps ownership, so the pointer holds only until closeUnusedFonts() or
  // addFont() drops the entry. A failed opening isn't remembered: the next call tries, and logs,
  // again.
  TTF_Font* font(const std::string& name, int px) {
    // Clamped before the key is made, so 2000 px and 1024 px share one entry.
    px = std::clamp(px, 1, 1024);
    auto key = std::make_pair(name, px);
    if (auto it = fonts.find(key); it != fonts.end()) {
      it->second.lastUse = ++fontUses;
      return it->second.font;
    }
    auto path = paths.find(name);
    if (path == paths.end()) return nullptr;
    TTF_Font* f = TTF_OpenFont(path->second.c_str(), px);
    if (!f) {
      Log::error("text: cannot open font {} at {} px: {}", path->second, px, TTF_GetError());
      return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts.emplace(key, OpenFont{f, ++fontUses});
    return f;
  }

  // Closes the least recently used sizes beyond maxOpenFonts. Only between layouts: a layout being
  // built holds font pointers.
  void closeUnusedFonts() {
    while (fonts.size() > maxOpenFonts) {
      auto oldest = std::min_element(fonts.begin(), fonts.end(), [](const auto& a, const auto& b) {
        return a.second.lastUse < b.second.lastUse;
      });
      TTF_CloseFont(oldest->second.font);
      fonts.erase(oldest);
    }
  }

  // SDL_ttf gives the descent as a negative number; the sign is turned so that descent is a
  // positive depth.
  FontMetrics metrics(TTF_Font* f, float scale) const {
    return {TTF_FontAscent(f) / scale, -TTF_FontDescent(f) / scale, TTF_FontHeight(f) / scale,
            TTF_FontLineSkip(f) / scale};
  }

  // Width in local units; 0 for an empty text and also when SDL_ttf can't size it.
  float width(TTF_Font* f, const std::string& text, float scale) const {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0.f;
    return static_cast<float>(w) / scale;
  }
};

TextEngine::TextEngine(const SpriteRegistry* sprites) : impl_(std::make_unique<Impl>()), sprites_(sprites) {}
TextEngine::~TextEngine() = default;

// Sets the cache bounds, starts SDL_ttf and adds the fonts "regular" and "bold", searching for
// DejaVu Sans where no path is given. It may be called again after a failure: SDL_ttf is started
// only once, and ready_ is set only when both fonts are in.
bool TextEngine::init(const TextEngineOptions& options, std::string* error) {
  auto fail = [&](std::string message) {
    Log::error("text: {}", message);
    if (error) *error = std::move(message);
    return false;
  };
  // At least one layout and one font size, whatever the options say.
  maxCachedLayouts_ = std::max<size_t>(options.maxCachedLayouts, 1);
  maxCachedBitmapBytes_ = options.maxCachedBitmapBytes;
  impl_->maxOpenFonts = std::max<size_t>(options.maxOpenFontSizes, 1);
  if (!impl_->ttfStarted) {
    if (TTF_Init() != 0) return fail(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    impl_->ttfStarted = true;
  }
  std::string regular = options.regularPath;
  std::string bold = options.boldPath;
  if (regular.empty()) regular = findFontFile("DejaVu Sans", false).value_or("");
  if (bold.empty()) bold = findFontFile("DejaVu Sans", true).value_or("");
  if (regular.empty()) return fail("font DejaVu Sans not found (install fonts-dejavu-core or set a font path)");
  if (bold.empty()) return fail("font DejaVu Sans Bold not found (install fonts-dejavu-core or set a font path)");
  if (!addFont("regular", regular) || !addFont("bold", bold)) {
    return fail("cannot open the fonts " + regular + " and " + bold);
  }
  ready_ = true;
  return true;
}

bool TextEngine::addFont(std::string name, std::string path) {
  // Opened once as a trial before anything changes, so a bad file leaves an earlier font of that
  // name working.
  TTF_Font* probe = TTF_OpenFont(path.c_str(), 16);
  if (!probe) {
    Log::error("text: cannot open font {}: {}", path, TTF_GetError());
    return false;
  }
  TTF_CloseFont(probe);
  // Sizes opened from an earlier file of the same name are dropped.
  for (auto it = impl_->fonts.begin(); it != impl_->fonts.end();) {
    if (it->first.first == name) {
      TTF_CloseFont(it->second.font);
      it = impl_->fonts.erase(it);
    } else {
      ++it;
    }
  }
  impl_->paths[std::move(name)] = std::move(path);
  // Layouts and rasters are keyed by the font's name, not its file, so entries made from the
  // earlier file would still be found.
  clearCache();
  return true;
}

bool TextEngine::hasFont(std::string_view name) const { return impl_->paths.find(name) != impl_->paths.end(); }

void TextEngine::clearCache() {
  layoutCache_.clear();
  lru_.clear();
  // The bitmap counts belong to the layouts just dropped, so they and the byte total must be reset
  // together with them.
  heldBitmaps_.clear();
  cachedBitmapBytes_ = 0;
  impl_->rasters.clear();
}

size_t TextEngine::openFontSizes() const { return impl_->fonts.size(); }

// Lists the characters the font lacks, once each and in order of first appearance. Line ends are
// skipped since they are not drawn. With an unknown font the rest of the text is reported as
// missing.
std::vector<char32_t> TextEngine::missingGlyphs(std::string_view fontName, std::string_view utf8) const {
  std::vector<char32_t> missing;
  // The size hardly matters for asking which glyphs exist, but the font enters the shared map and
  // counts as an open size.
  TTF_Font* f = impl_->font(std::string(fontName), 24);
  for (char32_t cp : decodeUtf8(utf8)) {
    if (cp == '\n' || cp == '\r') continue;
    if (!f || !TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp))) {
      if (std::find(missing.begin(), missing.end(), cp) == missing.end()) missing.push_back(cp);
    }
  }
  return missing;
}

bool TextEngine::hasAllGlyphs(std::string_view fontName, std::string_view utf8) const {
  return missingGlyphs(fontName, utf8).empty();
}

namespace {

// Builds one layout. A small class so the steps share the TextSpec and the font lookups.
class LayoutBuilder {
 public:
  // Keeps references to the spec and the engine's state, so both must outlive the builder.
  LayoutBuilder(TextEngine::Impl& impl, const SpriteRegistry* sprites, const TextSpec& spec, float maxWidth,
                float maxHeight, float scale)
      : impl_(impl), sprites_(sprites), spec_(spec), maxWidth_(maxWidth), maxHeight_(maxHeight), scale_(scale) {
    baseFont_ = spec.font;
    if (!impl_.paths.contains(baseFont_)) {
      Log::error("text: unknown font '{}', using regular", spec.font);
      // The replacement name is used from here on, for the text as well as for empty lines and the
      // ellipsis.
      baseFont_ = "regular";
    }
  }

  bool usable() const { return impl_.font(baseFont_, 16) != nullptr; }

  // Greedy wrapping: tokens go onto the current line until one doesn't fit, then a new line
  // starts. Explicit breaks work even without wrapping. The result has at least one line, so an
  // empty text still has the height of its strut.
  std::vector<Line> lines() {
    std::vector<Token> tokens = tokenize();
    std::vector<Line> lines(1);
    lines.back().strut = strut(spec_.size, baseFont_);
    bool wrapped = false;  // the current line began at a wrap, not at a line break
    // An infinite width means there is no edge to wrap at.
    bool bounded = spec_.wrap && std::isfinite(maxWidth_);
    auto newLine = [&](bool byWrap, FontMetrics strut) {  // by value: it may point into `lines`
      lines.emplace_back();
      lines.back().strut = strut;
      wrapped = byWrap;
    };
    for (Token& t : tokens) {
      Line* line = &lines.back();
      switch (t.kind) {
        case Token::Break:
          // The break's own style becomes the strut, so a blank line is as high as the style it
          // was written in.
          newLine(false, t.metrics);
          continue;
        case Token::Space:
          // Spaces at a wrap vanish, but those after an explicit break stay as an indent.
          if (line->tokens.empty() && wrapped) continue;
          line->tokens.push_back(std::move(t));
          continue;
        case Token::Word:
        case Token::Picture:
          break;
      }
      // With a width of 100, a line ending at 65 including its space and a word of 40 make 105, so
      // the word wraps. The 0.01 absorbs float rounding. A line holding only spaces has width 0
      // and doesn't wrap here.
      if (bounded && !line->tokens.empty() && line->width() > 0.f && lineEnd(*line) + t.width > maxWidth_ + 0.01f) {
        dropTrailingSpaces(*line);
        newLine(true, line->strut);
        // Adding a line may move the vector's storage, so the old pointer must not be used again.
        line = &lines.back();
      }
      if (bounded && t.kind == Token::Word && t.width > maxWidth_ + 0.01f) {
        // A word longer than the line: break it between characters.
        for (Token& piece : splitWord(t, maxWidth_)) {
          // The first piece takes the current line if that is empty; the others start lines of
          // their own. The last piece leaves its line open for the tokens that follow.
          if (!lines.back().tokens.empty()) newLine(true, lines.back().strut);
          lines.back().tokens.push_back(std::move(piece));
        }
        continue;
      }
      line->tokens.push_back(std::move(t));
    }
    for (Line& l : lines) dropTrailingSpaces(l);
    return lines;
  }

  // Drops lines below maxHeight and cuts unwrapped lines at maxWidth, per the overflow mode.
  bool applyOverflow(std::vector<Line>& lines) {
    if (spec_.overflow == TextOverflow::Overflow) return false;
    bool ellipsis = spec_.overflow == TextOverflow::Ellipsis;
    bool truncated = false;
    if (std::isfinite(maxHeight_)) {
      float y = 0.f;
      size_t keep = 0;
      for (; keep < lines.size(); ++keep) {
        float h = lineHeight(lines[keep]);
        if (y + h > maxHeight_ + 0.5f) break;
        y += h;
      }
      if (keep < lines.size()) {
        lines.resize(keep);
        truncated = true;
        // The last kept line gets the mark even if it is short, to show that text follows. If not
        // even one line fits, nothing is left to mark, but the layout still counts as truncated.
        if (ellipsis && !lines.empty()) {
          // Without a width limit, cutLine() removes only trailing spaces and adds the mark.
          float limit = std::isfinite(maxWidth_) ? maxWidth_ : std::numeric_limits<float>::infinity();
          cutLine(lines.back(), limit, true);
        }
      }
    }
    if (!spec_.wrap && std::isfinite(maxWidth_)) {
      for (Line& l : lines) {
        if (l.width() > maxWidth_ + 0.01f) {
          cutLine(l, maxWidth_, ellipsis);
          truncated = true;
        }
      }
    }
    return truncated;
  }

  // The tallest token decides, times the line spacing; the strut counts only when the line is
  // empty.
  float lineHeight(const Line& line) const {
    float skip = line.strut.lineSkip;
    if (!line.tokens.empty()) {
      skip = 0.f;
      for (const Token& t : line.tokens) skip = std::max(skip, t.metrics.lineSkip);
    }
    return skip * spec_.lineSpacing;
  }

  float ascent(const Line& line) const {
    float a = line.tokens.empty() ? line.strut.ascent : 0.f;
    for (const Token& t : line.tokens) a = std::max(a, t.metrics.ascent);
    return a;
  }

  // Rasterises (when asked) and places the runs.
  void place(std::vector<Line>& lines, TextLayout& out, bool rasterise, uint64_t& rasterised) {
    float y = 0.f;
    float widest = 0.f;
    for (const Line& l : lines) widest = std::max(widest, l.width());
    // Without a width limit the widest line is the box, so shorter lines are centred or
    // right-aligned against it.
    out.boxWidth = std::isfinite(maxWidth_) ? maxWidth_ : widest;
    for (Line& l : lines) {
      TextLine tl;
      tl.y = y;
      tl.height = lineHeight(l);
      tl.width = l.width();
      tl.firstRun = out.runs.size();
      float x = 0.f;
      if (spec_.halign == HAlign::Center) x = (out.boxWidth - tl.width) / 2.f;
      if (spec_.halign == HAlign::Right) x = out.boxWidth - tl.width;
      // The space added by lineSpacing is split evenly above and below. With a skip of 20, spacing
      // 1.5 and ascent 15, the line is 30 high and its baseline lies at 15 + 10 / 2 = 20.
      float baseline = y + ascent(l) + (tl.height - (l.tokens.empty() ? l.strut.lineSkip : maxSkip(l))) / 2.f;
      size_t i = 0;
      while (i < l.tokens.size()) {
        const Token& first = l.tokens[i];
        if (first.kind == Token::Picture) {
          float h = first.size;
          float w = first.width;
          // Four fifths of the picture stand above the baseline and one fifth below. An unknown
          // picture adds no run, but its width is still skipped.
          if (first.sprite) out.runs.push_back({{x, baseline - h * 0.8f, w, h}, nullptr, first.sprite, first.color});
          x += w;
          ++i;
          continue;
        }
        // Words and spaces of one style make one run.
        std::string text;
        float w = 0.f;
        size_t j = i;
        while (j < l.tokens.size() && l.tokens[j].kind != Token::Picture && sameStyle(l.tokens[j], first)) {
          text += l.tokens[j].text;
          w += l.tokens[j].width;
          ++j;
        }
        // A run of spaces needs no bitmap, yet it moves x on and may still be underlined.
        bool blank = text.find_first_not_of(' ') == std::string::npos;
        if (!blank) {
          GlyphRun run;
          run.color = first.color;
          run.rect = {x, baseline - first.metrics.ascent, w, first.metrics.height};
          if (rasterise) {
            run.bitmap = raster(first.font, first.px, text, rasterised);
            // The bitmap's own width replaces the sum of the token widths, so its texels aren't
            // stretched; x still advances by the sum.
            if (run.bitmap) run.rect.w = run.bitmap->width() / scale_;
          }
          out.runs.push_back(run);
        }
        if (first.underline) {
          // At least one pixel thick: at size 10 and scale 2 it is 10 / 14 = 0.71 units, above the
          // minimum of 0.5.
          float thickness = std::max(first.size / 14.f, 1.f / scale_);
          out.runs.push_back({{x, baseline + first.metrics.descent * 0.35f, w, thickness}, whiteBitmap(), nullptr,
                              first.color});
        }
        x += w;
        i = j;
      }
      tl.runCount = out.runs.size() - tl.firstRun;
      out.lines.push_back(tl);
      y += tl.height;
    }
    out.size = {widest, y};
  }

 private:
  // The kind isn't compared, so words and the spaces between them join into one run.
  static bool sameStyle(const Token& a, const Token& b) {
    return a.font == b.font && a.px == b.px && a.color == b.color && a.underline == b.underline;
  }

  static float maxSkip(const Line& l) {
    float s = 0.f;
    for (const Token& t : l.tokens) s = std::max(s, t.metrics.lineSkip);
    return s;
  }

  // Where the next token would begin, trailing spaces included; wrapping and cutting need this
  // rather than width().
  static float lineEnd(const Line& l) {
    float w = 0.f;
    for (const Token& t : l.tokens) w += t.width;
    return w;
  }

  static void dropTrailingSpaces(Line& l) {
    while (!l.tokens.empty() && l.tokens.back().kind == Token::Space) l.tokens.pop_back();
  }

  FontMetrics strut(float size, const std::string& font) {
    TTF_Font* f = impl_.font(font, pixels(size));
    // Rough proportions stand in when the font won't open: size 20 gives ascent 16, descent 4 and
    // a skip of 24.
    return f ? impl_.metrics(f, scale_) : FontMetrics{size * 0.8f, size * 0.2f, size, size * 1.2f};
  }

  int pixels(float size) const { return std::max(1, static_cast<int>(std::lround(size * scale_))); }

  // Turns the parsed spans into tokens already measured at the current scale, so wrapping only has
  // to add widths.
  std::vector<Token> tokenize() {
    std::vector<Token> tokens;
    for (const RichSpan& span : parseRichText(spec_.text, spec_.rich, spec_.pictures)) {
      Token base;
      // Bold text takes the font named "bold", whichever font the spec asks for.
      base.font = span.bold ? std::string("bold") : baseFont_;
      base.size = span.size.value_or(spec_.size);
      base.px = pixels(base.size);
      base.color = span.color.value_or(spec_.color);
      base.underline = span.underline;
      TTF_Font* f = impl_.font(base.font, base.px);
      // A span whose font can't be opened is left out of the layout. The font is needed even for
      // breaks and pictures, as their metrics set the line's height.
      if (!f) continue;
      base.metrics = impl_.metrics(f, scale_);
      if (span.lineBreak) {
        base.kind = Token::Break;
        tokens.push_back(base);
        continue;
      }
      if (!span.sprite.empty()) {
        base.kind = Token::Picture;
        base.sprite = sprites_ ? sprites_->find(span.sprite) : nullptr;
        if (!base.sprite) Log::error("text: unknown inline picture '{}'", span.sprite);
        Vec2 natural = base.sprite ? base.sprite->size() : Vec2{1.f, 1.f};
        // The picture is as high as the text size and keeps its proportions: a 128 x 32 sprite at
        // size 20 is 80 wide. An unknown one is taken as square.
        base.width = natural.y > 0.f ? base.size * natural.x / natural.y : base.size;
        tokens.push_back(base);
        continue;
      }
      // Words and runs of spaces.
      const std::string& s = span.text;
      size_t i = 0;
      while (i < s.size()) {
        // Only plain spaces and tabs separate words; a no-break space is a multi-byte character
        // and stays inside its word.
        bool space = s[i] == ' ' || s[i] == '\t';
        size_t j = i;
        while (j < s.size() && ((s[j] == ' ' || s[j] == '\t') == space)) ++j;
        Token t = base;
        t.kind = space ? Token::Space : Token::Word;
        // Each tab becomes one space, so spans never pass a tab on as a space token.
        t.text = space ? std::string(j - i, ' ') : s.substr(i, j - i);
        t.width = impl_.width(f, t.text, scale_);
        tokens.push_back(std::move(t));
        i = j;
      }
    }
    return tokens;
  }

  // Pieces of a word, each as wide as fits `limit` (at least one character each).
  std::vector<Token> splitWord(const Token& word, float limit) {
    std::vector<Token> pieces;
    TTF_Font* f = impl_.font(word.font, word.px);
    std::string_view s = word.text;
    size_t start = 0;
    while (start < s.size()) {
      // The first character is taken without measuring, so the loop moves on even when the limit
      // is 0.
      size_t end = start + utf8SequenceLength(s, start);
      while (end < s.size()) {
        size_t next = end + utf8SequenceLength(s, end);
        // Measures the whole piece again instead of adding character widths, so kerning is
        // counted.
        if (impl_.width(f, std::string(s.substr(start, next - start)), scale_) > limit) break;
        end = next;
      }
      Token piece = word;
      piece.text = std::string(s.substr(start, end - start));
      piece.width = impl_.width(f, piece.text, scale_);
      pieces.push_back(std::move(piece));
      start = end;
    }
    return pieces;
  }

  // Cuts a line so it fits `limit`, ending it with an ellipsis when asked.
  void cutLine(Line& line, float limit, bool ellipsis) {
    Token mark;
    if (ellipsis) {
      const Token* style = nullptr;
      for (const Token& t : line.tokens) {
        // Ends on the last token that isn't a picture, so the mark looks like the text it follows.
        if (t.kind != Token::Picture) style = &t;
      }
      if (style) {
        mark = *style;
      } else {
        mark.font = baseFont_;
        mark.size = spec_.size;
        mark.px = pixels(spec_.size);
        mark.color = spec_.color;
      }
      mark.kind = Token::Word;
      mark.text = std::string(kEllipsis);
      TTF_Font* f = impl_.font(mark.font, mark.px);
      if (!f) return;
      mark.metrics = impl_.metrics(f, scale_);
      mark.width = impl_.width(f, mark.text, scale_);
    }
    // Without an ellipsis the mark has width 0 and the full limit is available.
    float room = limit - mark.width;
    while (!line.tokens.empty() && lineEnd(line) > room + 0.01f) {
      Token& last = line.tokens.back();
      float before = lineEnd(line) - last.width;
      // With room 90, "Hello" at 50, a space of 5 and "world" at 45, the line ends at 100; before
      // is 55, so "world" keeps the characters that fit in 35. Spaces and pictures are removed
      // whole.
      if (last.kind == Token::Word && before < room) {
        // Keep the part of the word that fits.
        TTF_Font* f = impl_.font(last.font, last.px);
        std::string_view s = last.text;
        size_t end = 0;
        while (end < s.size()) {
          size_t next = end + utf8SequenceLength(s, end);
          if (before + impl_.width(f, std::string(s.substr(0, next)), scale_) > room + 0.01f) break;
          end = next;
        }
        // If not one character fits, the word is removed below and the loop goes on with the token
        // before it.
        if (end > 0) {
          last.text = std::string(s.substr(0, end));
          last.width = impl_.width(f, last.text, scale_);
          break;
        }
      }
      line.tokens.pop_back();
    }
    // The mark follows the text directly, with no space between.
    dropTrailingSpaces(line);
    if (ellipsis) line.tokens.push_back(std::move(mark));
  }

  BitmapPtr raster(const std::string& font, int px, const std::string& text, uint64_t& rasterised) {
    // Has no colour in it: glyphs are drawn white and the run carries the colour, so texts
    // differing only in colour share a bitmap.
    std::string key = font + '\x1f' + std::to_string(px) + '\x1f' + text;
    if (auto it = impl_.rasters.find(key); it != impl_.rasters.end()) {
      // An expired entry falls through and is drawn again, and the new bitmap then takes its
      // place.
      if (auto alive = it->second.lock()) return alive;
    }
    TTF_Font* f = impl_.font(font, px);
    if (!f) return nullptr;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) {
      Log::error("text: cannot rasterise a text of {} bytes: {}", text.size(), TTF_GetError());
      return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (!rgba) return nullptr;
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
      // A surface row may be padded beyond w * 4 bytes, so rows are copied one at a time by pitch
      // into the tightly packed buffer.
      const auto* src = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(row) * rgba->pitch;
      std::copy(src, src + static_cast<size_t>(rgba->w) * 4, pixels.begin() + static_cast<size_t>(row) * rgba->w * 4);
    }
    SDL_UnlockSurface(rgba);
    auto bitmap = std::make_shared<const Bitmap>(rgba->w, rgba->h, std::move(pixels));
    SDL_FreeSurface(rgba);
    ++rasterised;
    // Clears out entries whose bitmaps are gone; live ones stay, so 8192 starts a sweep rather
    // than capping the size.
    if (impl_.rasters.size() > 8192) {
      std::erase_if(impl_.rasters, [](const auto& entry) { return entry.second.expired(); });
    }
    impl_.rasters[key] = bitmap;
    return bitmap;
  }

  TextEngine::Impl& impl_;
  const SpriteRegistry* sprites_;
  const TextSpec& spec_;
  float maxWidth_;
  float maxHeight_;
  float scale_;
  std::string baseFont_;
};

// Whatever changes a layout must be part of this key, or a stale layout would be returned: a new
// TextSpec field has to be added here too. The leading 'r' or 'm' keeps measured layouts, which
// have no glyph bitmaps, from being handed out for drawing.
std::string cacheKey(const TextSpec& s, float maxWidth, float maxHeight, float scale, bool rasterise) {
  std::string key = fmt::format("{}|{}|{}|{},{},{},{}|{}{}{}{}|{}|{}|{}|{}|{}|", rasterise ? 'r' : 'm', s.font,
                                s.size, s.color.r, s.color.g, s.color.b, s.color.a, static_cast<int>(s.halign),
                                static_cast<int>(s.valign), s.wrap ? 1 : 0, static_cast<int>(s.overflow),
                                s.rich ? 1 : 0, s.lineSpacing, maxWidth, maxHeight, scale);
  for (const auto& p : s.pictures) key += p.key + '\x1e' + p.sprite + '\x1d';
  key += '\x1f';
  key += s.text;
  return key;
}

}  // namespace

TextLayoutPtr TextEngine::layout(const TextSpec& spec, float maxWidth, float maxHeight, float pixelScale) {
  return build(spec, maxWidth, maxHeight, pixelScale, true);
}

// Measures at scale 1 with no height limit, through the same cache but without drawing glyphs.
Vec2 TextEngine::measure(const TextSpec& spec, float maxWidth) {
  return build(spec, maxWidth, std::numeric_limits<float>::infinity(), 1.f, false)->size;
}

TextLayoutPtr TextEngine::build(const TextSpec& spec, float maxWidth, float maxHeight, float pixelScale,
                                bool rasterise) {
  // Written as a negation so that NaN is caught along with zero and negative scales.
  if (!(pixelScale > 0.f) || !std::isfinite(pixelScale)) pixelScale = 1.f;
  // Infinity passes and means no limit; NaN and negative widths become 0. Done before the key is
  // made, so equal requests share an entry.
  if (std::isnan(maxWidth) || maxWidth < 0.f) maxWidth = 0.f;
  if (std::isnan(maxHeight) || maxHeight < 0.f) maxHeight = 0.f;
  std::string key = cacheKey(spec, maxWidth, maxHeight, pixelScale, rasterise);
  if (auto it = layoutCache_.find(key); it != layoutCache_.end()) {
    // Splicing moves the node without invalidating iterators, so the one stored in the entry stays
    // good.
    lru_.splice(lru_.begin(), lru_, it->second.lru);
    return it->second.layout;
  }

  auto out = std::make_shared<TextLayout>();
  out->halign = spec.halign;
  out->valign = spec.valign;
  out->pixelScale = pixelScale;
  LayoutBuilder builder(*impl_, sprites_, spec, maxWidth, maxHeight, pixelScale);
  if (!ready_ || !builder.usable()) {
    Log::error("text: no fonts loaded; text not drawn");
    return out;  // not cached: a later init() makes it work
  }
  std::vector<Line> lines = builder.lines();
  out->truncated = builder.applyOverflow(lines);
  builder.place(lines, *out, rasterise, rasterised_);
  // The builder has finished with its font pointers. Sizes opened by missingGlyphs() since the
  // last build are trimmed here as well.
  impl_->closeUnusedFonts();
  cache(std::move(key), out);
  return out;
}

void TextEngine::cache(std::string key, TextLayoutPtr layout) {
  holdBitmaps(*layout);
  // The list gets a copy of the key before the map takes the original; the two must hold the same
  // keys, since eviction finds the entry through the list.
  lru_.push_front(key);
  layoutCache_.emplace(std::move(key), CacheEntry{std::move(layout), lru_.begin()});
  // The new layout itself goes too when it alone is over the byte bound; its holder keeps it whole.
  while (!lru_.empty() && (layoutCache_.size() > maxCachedLayouts_ || cachedBitmapBytes_ > maxCachedBitmapBytes_)) {
    dropLeastRecentlyUsed();
  }
}

// Needs a non-empty list. The bitmaps are released while the entry still holds the layout, and the
// list's key goes last because it was used to find the entry.
void TextEngine::dropLeastRecentlyUsed() {
  auto it = layoutCache_.find(lru_.back());
  releaseBitmaps(*it->second.layout);
  layoutCache_.erase(it);
  lru_.pop_back();
}

void TextEngine::holdBitmaps(const TextLayout& layout) {
  for (const GlyphRun& run : layout.runs) {
    if (!run.bitmap) continue;
    HeldBitmap& held = heldBitmaps_[run.bitmap->id()];
    // Bytes are added only for the first run using a bitmap: two runs sharing one of 4000 bytes
    // count 4000, with runs at 2.
    if (held.runs++ == 0) {
      held.bytes = run.bitmap->pixels().size();
      cachedBitmapBytes_ += held.bytes;
    }
  }
}

// The counterpart of holdBitmaps(), to be called once per held layout; the bytes are taken off
// when the last run using a bitmap goes.
void TextEngine::releaseBitmaps(const TextLayout& layout) {
  for (const GlyphRun& run : layout.runs) {
    if (!run.bitmap) continue;
    auto it = heldBitmaps_.find(run.bitmap->id());
    if (it == heldBitmaps_.end() || --it->second.runs > 0) continue;
    cachedBitmapBytes_ -= it->second.bytes;
    heldBitmaps_.erase(it);
  }
}

}  // namespace tess::render
