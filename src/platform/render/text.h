#pragma once
// Fonts, text layout and the cache of rasterised texts.
//
// layout() turns a TextSpec into a TextLayout: lines of runs, each run a rasterised bitmap (or an
// inline sprite) with its rect in layout coordinates. Layouts are cached by everything that shapes
// them, and rasterised runs by (font, size, bold, text), so drawing an unchanged text each frame
// rasterises nothing. The cache is bounded by the number of layouts and by the bytes of the bitmaps
// they hold (each bitmap counted once however many layouts share it); the least recently used
// layouts go first. A layout handed out stays whole while its holder keeps it, cached or not.
//
// Rich text (TextSpec::rich): <color=#RRGGBB>, <color=#RRGGBBAA>, <color=red> (red, green, blue,
// white, black, yellow, orange, grey) ... </color>; <b>...</b>; <u>...</u>; <size=N>...</size>;
// <sprite=NAME> or <sprite name="NAME"> (an inline picture from the sprite registry, as tall as the
// line's font size); <br> and "\n" break lines. A tag it does not know is shown as text.
// TextSpec::pictures names words that stand for inline pictures (e.g. "icon" -> "icon/star"); they
// apply with and without rich text.
//
// Main thread only, like everything that draws.

#include <cstdint>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/sprites.h"
#include "platform/render/types.h"

namespace tess::render {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
// What happens to lines that do not fit maxHeight (and, without wrapping, maxWidth):
// Overflow draws them anyway, Truncate drops them, Ellipsis drops them and ends the last kept line
// with "…".
enum class TextOverflow { Overflow, Truncate, Ellipsis };

struct InlinePicture {
  std::string key;     // the word in the text
  std::string sprite;  // the sprite's registry name
  bool operator==(const InlinePicture&) const = default;
};

struct TextSpec {
  std::string text;            // UTF-8
  std::string font = "regular";  // "regular" or "bold", or a name given to addFont()
  float size = 24.f;           // font size in local units
  Color color = Color::white();
  HAlign halign = HAlign::Left;
  VAlign valign = VAlign::Top;
  bool wrap = true;            // wrap at word boundaries to maxWidth
  TextOverflow overflow = TextOverflow::Overflow;
  bool rich = false;
  float lineSpacing = 1.f;     // multiplier of the font's line height
  std::vector<InlinePicture> pictures;
  bool operator==(const TextSpec&) const = default;
};

// One piece of a line: a rasterised text run, an inline sprite, or an underline bar.
struct GlyphRun {
  Rect rect;             // in layout coordinates (units), top-left of the layout box is (0, 0)
  BitmapPtr bitmap;      // white glyphs on transparent (coloured by `color`), or null for a sprite
  SpriteHandle sprite;   // inline picture, or null
  Color color;           // the run's colour (the TextSpec's colour or a <color> tag); multiplied by the draw tint
};

struct TextLine {
  float y = 0.f;          // top of the line in layout coordinates
  float height = 0.f;
  float width = 0.f;      // advance width of its content
  size_t firstRun = 0;    // index into TextLayout::runs
  size_t runCount = 0;
};

struct TextLayout {
  std::vector<TextLine> lines;
  std::vector<GlyphRun> runs;
  Vec2 size;               // width of the widest line and height of all lines (units)
  float boxWidth = 0.f;    // the width lines are aligned within: maxWidth when finite, else size.x
  HAlign halign = HAlign::Left;
  VAlign valign = VAlign::Top;
  bool truncated = false;  // some text was dropped by Truncate or Ellipsis
  float pixelScale = 1.f;  // texels per unit of the bitmaps
};
using TextLayoutPtr = std::shared_ptr<const TextLayout>;

// One styled span of rich text, as the parser sees it.
struct RichSpan {
  std::string text;            // UTF-8, no line breaks
  bool bold = false;
  bool underline = false;
  std::optional<Color> color;  // from <color>, else the TextSpec's colour
  std::optional<float> size;   // from <size>, else the TextSpec's size
  std::string sprite;          // inline picture name (text is empty then)
  bool lineBreak = false;      // a line break (text and sprite empty)
  bool operator==(const RichSpan&) const = default;
};
// Splits text into styled spans. With rich == false only line feeds and `pictures` are interpreted.
std::vector<RichSpan> parseRichText(std::string_view text, bool rich,
                                    const std::vector<InlinePicture>& pictures = {});

// The path of an installed font file found by fontconfig, e.g. ("DejaVu Sans", bold) ->
// "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"; nullopt when none matches the family.
std::optional<std::string> findFontFile(std::string_view family, bool bold);

struct TextEngineOptions {
  // Font files; empty = found by fontconfig ("DejaVu Sans" regular and bold).
  std::string regularPath;
  std::string boldPath;
  size_t maxCachedLayouts = 4096;  // least recently used layouts beyond this are dropped
  // Least recently used layouts are dropped while their bitmaps hold more than this.
  size_t maxCachedBitmapBytes = 64u * 1024 * 1024;
  // Fonts open at this many sizes at most (each keeps its own glyph cache); the least recently
  // used size is closed first and opened again when it is needed.
  size_t maxOpenFontSizes = 32;
};

class TextEngine {
 public:
  explicit TextEngine(const SpriteRegistry* sprites = nullptr);
  ~TextEngine();
  TextEngine(const TextEngine&) = delete;
  TextEngine& operator=(const TextEngine&) = delete;

  // Initialises SDL_ttf and opens "regular" and "bold". False (with `error` set and logged) when a
  // font cannot be found or opened.
  bool init(const TextEngineOptions& options = {}, std::string* error = nullptr);
  bool ready() const { return ready_; }
  // Registers another font file under `name`. False (logged) when it cannot be opened.
  bool addFont(std::string name, std::string path);
  bool hasFont(std::string_view name) const;
  void setSprites(const SpriteRegistry* sprites) { sprites_ = sprites; }

  // Lays out and rasterises (cached). maxWidth bounds the lines when wrapping (infinity = no bound);
  // maxHeight applies the overflow mode. pixelScale is texels per unit in the bitmaps (pass the
  // scale the text will be drawn at, so it stays sharp). An unknown font logs an error and falls back
  // to "regular".
  TextLayoutPtr layout(const TextSpec& spec, float maxWidth = std::numeric_limits<float>::infinity(),
                       float maxHeight = std::numeric_limits<float>::infinity(), float pixelScale = 1.f);
  // The size the text wants (units) within maxWidth; lays out without rasterising.
  Vec2 measure(const TextSpec& spec, float maxWidth = std::numeric_limits<float>::infinity());

  // True when the font has a glyph for every code point of the UTF-8 text (line feeds aside).
  bool hasAllGlyphs(std::string_view fontName, std::string_view utf8) const;
  // The code points of `utf8` that the font has no glyph for.
  std::vector<char32_t> missingGlyphs(std::string_view fontName, std::string_view utf8) const;

  // Counters for tests and the diagnostics overlay.
  uint64_t rasterisedRuns() const { return rasterised_; }  // bitmaps made so far
  size_t cachedLayouts() const { return layoutCache_.size(); }
  size_t cachedBitmapBytes() const { return cachedBitmapBytes_; }  // of the bitmaps cached layouts hold
  size_t openFontSizes() const;
  void clearCache();

  struct Impl;

 private:
  TextLayoutPtr build(const TextSpec& spec, float maxWidth, float maxHeight, float pixelScale, bool rasterise);
  void cache(std::string key, TextLayoutPtr layout);
  void dropLeastRecentlyUsed();
  void holdBitmaps(const TextLayout& layout);
  void releaseBitmaps(const TextLayout& layout);

  std::unique_ptr<Impl> impl_;
  const SpriteRegistry* sprites_ = nullptr;
  bool ready_ = false;
  uint64_t rasterised_ = 0;

  struct CacheEntry {
    TextLayoutPtr layout;
    std::list<std::string>::iterator lru;
  };
  std::unordered_map<std::string, CacheEntry> layoutCache_;
  std::list<std::string> lru_;  // most recent first
  size_t maxCachedLayouts_ = 4096;
  size_t maxCachedBitmapBytes_ = 64u * 1024 * 1024;
  // The bitmaps cached layouts hold, by bitmap id: its size and how many runs of cached layouts use it.
  struct HeldBitmap {
    size_t bytes = 0;
    size_t runs = 0;
  };
  std::unordered_map<uint64_t, HeldBitmap> heldBitmaps_;
  size_t cachedBitmapBytes_ = 0;
};

}  // namespace tess::render
