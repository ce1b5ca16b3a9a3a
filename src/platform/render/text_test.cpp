/*
 * Exercises the text engine with installed fonts and checks what a caller can observe:
 * rasterisation counts, cache sizes, line geometry, run rects and log output. Tests on the shared
 * fixture use one engine whose cache carries over between them, so they compare the rasterised-run
 * counter before and after a call instead of expecting absolute values. Tests about eviction build
 * a private engine with small limits. The rich text tests need no engine: they call the parser
 * directly and compare whole span lists put together by small helper functions.
 */
#include "platform/render/text.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/utf8.h"

namespace tess::render {
namespace {

// The registry and engine are static so that fonts are opened once for the suite, not once per
// test. A test that needs an empty cache or its own limits must create its own TextEngine.
class TextTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sprites_ = new SpriteRegistry();
    // The 2:1 shape matters to InlinePicturesAndStyles: at font size 20 the picture becomes 20
    // high and 20 * 64 / 32 = 40 wide.
    sprites_->add("icon/star", std::make_shared<const Bitmap>(64, 32), 1.f);
    engine_ = new TextEngine(sprites_);
    ASSERT_TRUE(engine_->init());
  }
  static void TearDownTestSuite() {
    // The engine goes first because it was given a raw pointer to the registry.
    delete engine_;
    delete sprites_;
  }
  // Everything not set here keeps the TextSpec default: wrapping on, overflow drawn, left aligned,
  // not rich.
  static TextSpec spec(std::string text, float size = 20.f) {
    TextSpec s;
    s.text = std::move(text);
    s.size = size;
    return s;
  }

  static SpriteRegistry* sprites_;
  static TextEngine* engine_;
};
SpriteRegistry* TextTest::sprites_ = nullptr;
TextEngine* TextTest::engine_ = nullptr;

TEST_F(TextTest, GameLanguagesHaveEveryGlyphInBothFonts) {
  const char* samples[] = {
      "Բարի գալուստ։ Խաղալ, Կարգավորումներ, Խանութ, Ընկերներ",  // Armenian
      "Добро пожаловать! Играть, Настройки, Магазин, Ёжик",       // Russian
      "Welcome! Play, Settings, Store, Friends 0123456789 %+-:/",  // English
      "♥ ♦ ♣ ♠ … № ×",                                          // suits and signs in texts
  };
  for (const char* font : {"regular", "bold"}) {
    for (const char* text : samples) {
      // Compares the list itself, not just a yes or no, so a failure shows which code points are
      // missing.
      EXPECT_EQ(engine_->missingGlyphs(font, text), std::vector<char32_t>{}) << font << ": " << text;
    }
  }
  // And a glyph no DejaVu font has is reported.
  EXPECT_FALSE(engine_->hasAllGlyphs("regular", "\xF0\x9F\x80\x80"));  // U+1F000
}

TEST_F(TextTest, UnchangedTextIsNotRasterisedAgain) {
  TextSpec s = spec("Խաղալ Играть Play");
  TextLayoutPtr first = engine_->layout(s, 400.f);
  uint64_t made = engine_->rasterisedRuns();
  ASSERT_GT(made, 0u);
  for (int frame = 0; frame < 3; ++frame) {
    // Compares pointers: an unchanged text must give back the very same layout object, not merely
    // an equal one.
    EXPECT_EQ(engine_->layout(s, 400.f), first);
  }
  EXPECT_EQ(engine_->rasterisedRuns(), made);

  // A new colour is a new layout but reuses the rasterised glyphs (runs are tinted when drawn).
  s.color = Color::rgb(0xFF0000);
  TextLayoutPtr red = engine_->layout(s, 400.f);
  EXPECT_NE(red, first);
  EXPECT_EQ(engine_->rasterisedRuns(), made);
  EXPECT_EQ(red->runs[0].color, s.color);

  // One more character changes the text of a run, so at least one new bitmap is needed. The check
  // is "more than" because it does not depend on how the text is split into runs.
  s.text += "!";
  engine_->layout(s, 400.f);
  EXPECT_GT(engine_->rasterisedRuns(), made);
}

TEST_F(TextTest, CacheIsBounded) {
  TextEngine small;
  TextEngineOptions options;
  options.maxCachedLayouts = 3;
  ASSERT_TRUE(small.init(options));
  TextLayoutPtr kept = small.layout(spec("0"));
  // Ten layouts pass through a cache of three, so "7", "8" and "9" are what remains.
  for (int i = 1; i < 10; ++i) small.layout(spec(std::to_string(i)));
  EXPECT_EQ(small.cachedLayouts(), 3u);
  uint64_t made = small.rasterisedRuns();
  small.layout(spec("9"));  // recent: still cached
  EXPECT_EQ(small.rasterisedRuns(), made);
}

// The bytes of the distinct bitmaps in `layouts`.
size_t distinctBitmapBytes(const std::vector<TextLayoutPtr>& layouts) {
  // Keyed by bitmap id, so a bitmap found in several layouts overwrites its own entry and is
  // summed once, the way the engine counts. Runs without a bitmap, such as pictures, add nothing.
  std::map<uint64_t, size_t> bytes;
  for (const auto& layout : layouts)
    for (const GlyphRun& run : layout->runs)
      if (run.bitmap) bytes[run.bitmap->id()] = run.bitmap->pixels().size();
  size_t sum = 0;
  for (auto& [id, n] : bytes) sum += n;
  return sum;
}

TEST_F(TextTest, CacheIsBoundedByTheBytesOfItsBitmapsLeastRecentlyUsedFirst) {
  // Five one-run texts of about the same size; the bound takes three of them.
  TextEngine probe;
  ASSERT_TRUE(probe.init());
  const size_t one = distinctBitmapBytes({probe.layout(spec("Text 0"))});
  ASSERT_GT(one, 0u);
  TextEngine small;
  TextEngineOptions options;
  // The extra half absorbs small differences in width between the digits. If one text took 1000
  // bytes the bound would be 3500: three texts fit, a fourth would reach about 4000 and force an
  // eviction.
  options.maxCachedBitmapBytes = one * 3 + one / 2;
  ASSERT_TRUE(small.init(options));

  TextLayoutPtr first = small.layout(spec("Text 0"));
  TextSpec red = spec("Text 0");
  red.color = Color::rgb(0xFF0000);
  TextLayoutPtr firstRed = small.layout(red);  // shares the bitmap: counted once
  EXPECT_EQ(small.cachedBitmapBytes(), one);
  TextLayoutPtr second = small.layout(spec("Text 1"));
  TextLayoutPtr third = small.layout(spec("Text 2"));
  EXPECT_EQ(small.cachedBitmapBytes(), distinctBitmapBytes({first, second, third}));

  small.layout(spec("Text 0"));  // used again: now the most recent
  // From oldest to newest the cache now holds red "Text 0", "Text 1", "Text 2" and white "Text 0".
  // Dropping the red layout frees no bytes, since the white one shares its bitmap, so "Text 1" has
  // to go as well.
  small.layout(spec("Text 3"));  // over the bound: "Text 1", the least recently used, goes
  EXPECT_LE(small.cachedBitmapBytes(), options.maxCachedBitmapBytes);
  uint64_t made = small.rasterisedRuns();
  // A bitmap that is still held can be used again without rasterising, so this reference must be
  // released before the count of made + 1 below can hold.
  second.reset();  // nobody holds it any more, so its bitmap is gone
  small.layout(spec("Text 0"));
  small.layout(red);
  EXPECT_EQ(small.rasterisedRuns(), made) << "the recently used text was dropped";
  small.layout(spec("Text 1"));
  EXPECT_EQ(small.rasterisedRuns(), made + 1) << "the least recently used text was kept";

  // However many sizes are drawn, the cache stays within its bound; after the evictions the
  // accounting still matches what the remaining layouts hold.
  for (int px = 10; px <= 200; px += 5) {
    // Bitmap area grows roughly with the square of the size: at 40 the text needs about four times
    // the bytes it took at 20, which is already over the bound of three and a half. The larger
    // sizes therefore test texts that cannot stay cached at all.
    small.layout(spec("Text 0", static_cast<float>(px)));
    ASSERT_LE(small.cachedBitmapBytes(), options.maxCachedBitmapBytes) << px;
  }
  std::vector<TextLayoutPtr> last;
  // The last text of the loop, at size 200, is far over the bound and leaves the cache empty, so
  // exactly these three layouts are counted.
  for (const char* text : {"Text 5", "Text 6", "Text 7"}) last.push_back(small.layout(spec(text)));
  EXPECT_EQ(small.cachedLayouts(), 3u);
  EXPECT_EQ(small.cachedBitmapBytes(), distinctBitmapBytes(last));
  // A text bigger than the bound on its own is handed out whole and not kept.
  TextLayoutPtr huge = small.layout(spec("A text far bigger than the whole cache", 120.f));
  ASSERT_FALSE(huge->runs.empty());
  // Confirms the premise of the next two checks: this single bitmap exceeds the bound. Being the
  // newest entry it is the last to go, so the three older layouts are dropped before it and the
  // cache ends up empty.
  EXPECT_GT(huge->runs[0].bitmap->pixels().size(), options.maxCachedBitmapBytes);
  EXPECT_EQ(small.cachedLayouts(), 0u);
  EXPECT_EQ(small.cachedBitmapBytes(), 0u);
}

TEST_F(TextTest, ALayoutInUseStaysWholeAfterItIsDroppedFromTheCache) {
  TextEngine small;
  TextEngineOptions options;
  options.maxCachedLayouts = 2;
  options.maxOpenFontSizes = 2;
  ASSERT_TRUE(small.init(options));
  const TextSpec shown = spec("Bazar 120", 48.f);
  TextLayoutPtr inUse = small.layout(shown);
  ASSERT_EQ(inUse->runs.size(), 1u);
  // A copy, so that the later comparisons do not read the same memory twice.
  const std::vector<uint8_t> pixels = inUse->runs[0].bitmap->pixels();
  // Other texts at other sizes push it out of the cache and close its font size.
  for (int px = 10; px <= 100; px += 10) small.layout(spec("Other " + std::to_string(px), static_cast<float>(px)));
  // Ten other sizes were drawn with room for two open ones, so size 48 is closed by now while its
  // bitmap is still in use.
  EXPECT_LE(small.openFontSizes(), 2u);
  EXPECT_EQ(inUse->runs[0].bitmap->pixels(), pixels);

  // Asked for again while in use: a new cache entry over the same rasterised run.
  uint64_t made = small.rasterisedRuns();
  TextLayoutPtr again = small.layout(shown);
  EXPECT_EQ(small.rasterisedRuns(), made);
  EXPECT_EQ(again->runs[0].bitmap, inUse->runs[0].bitmap);
  // Once nobody holds it, it is rasterised anew from a reopened font, to the same pixels.
  inUse.reset();
  again.reset();
  // Three new entries in a cache of two push the shown text out again, and with both references
  // released nothing keeps its bitmap.
  for (int px = 10; px <= 30; px += 10) small.layout(spec("Other " + std::to_string(px), static_cast<float>(px)));
  TextLayoutPtr fresh = small.layout(shown);
  // Three runs for the "Other" texts, whose first layouts were dropped long ago with no holder,
  // plus one for the shown text.
  EXPECT_EQ(small.rasterisedRuns(), made + 4);
  EXPECT_EQ(fresh->runs[0].bitmap->pixels(), pixels);
}

TEST_F(TextTest, MeasureRasterisesNothing) {
  uint64_t made = engine_->rasterisedRuns();
  // No other test uses this text, so an unchanged counter cannot be explained by a layout that was
  // already cached.
  Vec2 size = engine_->measure(spec("Measured only, never drawn"));
  EXPECT_GT(size.x, 100.f);
  EXPECT_GT(size.y, 15.f);
  EXPECT_EQ(engine_->rasterisedRuns(), made);
}

TEST_F(TextTest, WrapsAtWordsWithinTheWidth) {
  TextSpec s = spec("one two three four five six seven eight nine ten");
  TextLayoutPtr wide = engine_->layout(s);
  ASSERT_EQ(wide->lines.size(), 1u);
  // The text is 2.5 times as wide as the box, so it cannot fit on two lines: 500 units of text in
  // a box of 200 need at least three.
  float maxWidth = wide->size.x / 2.5f;
  TextLayoutPtr wrapped = engine_->layout(s, maxWidth);
  EXPECT_GE(wrapped->lines.size(), 3u);
  // The small tolerance allows for rounding when float advances are added up.
  for (const TextLine& line : wrapped->lines) EXPECT_LE(line.width, maxWidth + 0.01f);
  EXPECT_FLOAT_EQ(wrapped->boxWidth, maxWidth);
  EXPECT_NEAR(wrapped->size.y, wrapped->lines.size() * wrapped->lines[0].height, 0.01f);

  s.wrap = false;
  // With wrapping off and the default Overflow mode, the width limit neither breaks nor cuts the
  // line.
  EXPECT_EQ(engine_->layout(s, maxWidth)->lines.size(), 1u);
}

TEST_F(TextTest, WordLongerThanTheLineIsBrokenBetweenLetters) {
  // There is no space to wrap at, so the width limit can only be kept by splitting the word
  // itself.
  TextLayoutPtr l = engine_->layout(spec("Supercalifragilisticexpialidocious"), 80.f);
  EXPECT_GT(l->lines.size(), 1u);
  for (const TextLine& line : l->lines) EXPECT_LE(line.width, 80.01f);
}

TEST_F(TextTest, OverflowModes) {
  TextSpec s = spec("first line\nsecond line\nthird line");
  float lineHeight = engine_->layout(s)->lines[0].height;
  struct Case {
    TextOverflow mode;
    size_t lines;
    bool truncated;
  };
  for (Case c : {Case{TextOverflow::Overflow, 3, false}, Case{TextOverflow::Truncate, 2, true},
                 Case{TextOverflow::Ellipsis, 2, true}}) {
    s.overflow = c.mode;
    // A height of 2.2 lines holds two whole lines but not a third, so the two dropping modes keep
    // two and report truncation, while Overflow keeps all three.
    TextLayoutPtr l = engine_->layout(s, 1000.f, lineHeight * 2.2f);
    EXPECT_EQ(l->lines.size(), c.lines) << static_cast<int>(c.mode);
    EXPECT_EQ(l->truncated, c.truncated) << static_cast<int>(c.mode);
  }
  // An ellipsis line is no wider than a truncated one plus the ellipsis, and fits the width.
  TextSpec one = spec("A name far too long for its label");
  // Without wrapping, the width becomes a limit that the overflow mode has to enforce.
  one.wrap = false;
  one.overflow = TextOverflow::Ellipsis;
  TextLayoutPtr cut = engine_->layout(one, 120.f);
  ASSERT_EQ(cut->lines.size(), 1u);
  EXPECT_TRUE(cut->truncated);
  EXPECT_LE(cut->lines[0].width, 120.01f);
  // More than half of the box must be used, which rules out cutting the text down to little more
  // than the ellipsis.
  EXPECT_GT(cut->lines[0].width, 60.f);
}

TEST_F(TextTest, AlignmentPlacesLinesInTheBox) {
  TextSpec s = spec("centre");
  s.halign = HAlign::Center;
  TextLayoutPtr c = engine_->layout(s, 300.f);
  const GlyphRun& run = c->runs.at(0);
  EXPECT_NEAR(run.rect.x + c->lines[0].width / 2.f, 150.f, 1.f);
  s.halign = HAlign::Right;
  TextLayoutPtr r = engine_->layout(s, 300.f);
  EXPECT_NEAR(r->runs.at(0).rect.x + r->lines[0].width, 300.f, 1.f);
}

TEST_F(TextTest, InlinePicturesAndStyles) {
  TextSpec s = spec("Leader icon <b>bold</b> <u>under</u>");
  s.rich = true;
  s.pictures = {{"icon", "icon/star"}};
  TextLayoutPtr l = engine_->layout(s);
  int pictures = 0, underlines = 0;
  for (const GlyphRun& run : l->runs) {
    // Runs have no field for their kind. A picture is known by its sprite, and an underline by
    // being under 5 units high, which the text runs at size 20 are not.
    if (run.sprite) {
      ++pictures;
      EXPECT_EQ(run.sprite->name, "icon/star");
      EXPECT_FLOAT_EQ(run.rect.h, 20.f);  // as tall as the font size
      EXPECT_FLOAT_EQ(run.rect.w, 40.f);  // keeping the sprite's 2:1 shape
    } else if (run.rect.h < 5.f) {
      ++underlines;
    }
  }
  EXPECT_EQ(pictures, 1);
  EXPECT_EQ(underlines, 1);
}

TEST_F(TextTest, UnknownFontFallsBackAndLogs) {
  // Must exist before layout() is called, since the message is logged during that call.
  ScopedLogCapture log;
  TextSpec s = spec("text");
  s.font = "no such font";
  TextLayoutPtr l = engine_->layout(s);
  EXPECT_FALSE(l->runs.empty());
  EXPECT_TRUE(log.contains("unknown font 'no such font'"));
}

// Uses its own engine, as the failed init() must not affect the shared one.
TEST(TextEngineInit, MissingFontFileFailsClearly) {
  ScopedLogCapture log;
  TextEngine engine;
  TextEngineOptions options;
  options.regularPath = "/nonexistent/font.ttf";
  std::string error;
  EXPECT_FALSE(engine.init(options, &error));
  EXPECT_FALSE(engine.ready());
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
  // Layout without fonts gives an empty layout rather than crashing.
  TextSpec s;
  s.text = "hello";
  EXPECT_TRUE(engine.layout(s)->runs.empty());
}

TEST(FindFontFile, FindsDejaVuAndRejectsUnknownFamilies) {
  auto regular = findFontFile("DejaVu Sans", false);
  auto bold = findFontFile("DejaVu Sans", true);
  ASSERT_TRUE(regular);
  ASSERT_TRUE(bold);
  EXPECT_NE(*regular, *bold);
  EXPECT_NE(bold->find("Bold"), std::string::npos);
  EXPECT_FALSE(findFontFile("No Such Family Anywhere", false));
}

// ---- Rich text

RichSpan text(std::string t) {
  // The expected spans leave other fields at their defaults, and == compares every field. A span
  // without a colour or size tag must therefore carry nullopt, not the values of a TextSpec.
  RichSpan s;
  s.text = std::move(t);
  return s;
}
RichSpan colored(std::string t, uint32_t rgb) {
  RichSpan s = text(std::move(t));
  s.color = Color::rgb(rgb);
  return s;
}
RichSpan bold(std::string t) {
  RichSpan s = text(std::move(t));
  s.bold = true;
  return s;
}
RichSpan sized(std::string t, float size) {
  RichSpan s = text(std::move(t));
  s.size = size;
  return s;
}
RichSpan picture(std::string name) {
  RichSpan s;
  s.sprite = std::move(name);
  return s;
}
RichSpan lineBreak() {
  RichSpan s;
  s.lineBreak = true;
  return s;
}

TEST(RichText, Tags) {
  RichSpan translucent = text("a");
  // 0x80 is 8 * 16 + 0 = 128. The comparison is exact, so the alpha is written as the same
  // division by 255 that Color::fromHex does.
  translucent.color = Color{1.f, 1.f, 1.f, 128.f / 255.f};
  RichSpan boldRed = bold("x");
  boldRed.color = Color::rgb(0xFF0000);
  RichSpan underlined = text("link");
  underlined.underline = true;
  struct Case {
    const char* input;
    std::vector<RichSpan> expected;
  };
  // Rules the cases pin down: closing an inner colour brings back the outer one; "\r\n" is one
  // break; neighbouring text of the same style is one span. A rejected opening tag stays as text,
  // yet its closing tag then matches nothing and vanishes, so "<color=#GG0000>x</color>" becomes
  // "<color=#GG0000>x".
  const std::vector<Case> cases = {
      {"plain", {text("plain")}},
      {"<color=#FF0000>red</color> rest", {colored("red", 0xFF0000), text(" rest")}},
      {"<color=#FFFFFF80>a</color>", {translucent}},
      {"<color=red> ▼ </color>", {colored(" ▼ ", 0xFF0000)}},
      {"<color=blue>A</color><color=green>B</color>", {colored("A", 0x0000FF), colored("B", 0x00FF00)}},
      {"<b>bold</b> normal", {bold("bold"), text(" normal")}},
      {"<b><color=#FF0000>x</color></b>", {boldRed}},
      {"<color=#FF0000>a<color=#00FF00>b</color>c</color>",
       {colored("a", 0xFF0000), colored("b", 0x00FF00), colored("c", 0xFF0000)}},
      {"<u>link</u>", {underlined}},
      {"<size=52>12</size>\n<size=32>pts</size>", {sized("12", 52.f), lineBreak(), sized("pts", 32.f)}},
      {"a<br>b", {text("a"), lineBreak(), text("b")}},
      {"one\r\ntwo", {text("one"), lineBreak(), text("two")}},
      {"<sprite=icon/star> 5", {picture("icon/star"), text(" 5")}},
      {"<sprite name=\"red-chip\">", {picture("red-chip")}},
      // What is not a tag we know stays text, as written.
      {"a < b > c", {text("a < b > c")}},
      {"<i>x</i>", {text("<i>x</i>")}},
      {"<color=#GG0000>x</color>", {text("<color=#GG0000>x")}},
      {"<size=-3>x", {text("<size=-3>x")}},
      {"unclosed <b", {text("unclosed <b")}},
      {"<<b>x</b>", {text("<"), bold("x")}},
      // Closing tags that were never opened are ignored.
      {"</color></b>x", {text("x")}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parseRichText(c.input, true), c.expected) << c.input;
  }
}

TEST(RichText, PlainTextKeepsTagsAndReplacesPictureWords) {
  EXPECT_EQ(parseRichText("<b>x</b>", false), std::vector<RichSpan>{text("<b>x</b>")});
  // The shorter key is a prefix of the longer one and is listed first, so taking the first match
  // would turn "iconBig!" into a star followed by "Big!".
  std::vector<InlinePicture> pictures = {{"icon", "icon/star"}, {"iconBig", "icon/lock"}};
  EXPECT_EQ(parseRichText("Leader icon", false, pictures), (std::vector<RichSpan>{text("Leader "), picture("icon/star")}));
  // The longest key wins where keys overlap.
  EXPECT_EQ(parseRichText("iconBig!", false, pictures), (std::vector<RichSpan>{picture("icon/lock"), text("!")}));
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
  // Covers sequences of one, two and three bytes.
  EXPECT_EQ(decodeUtf8("aԲЖ♥"), (std::vector<char32_t>{U'a', U'Բ', U'Ж', U'♥'}));
  // A lead byte that announces one more byte, at the end of the input.
  EXPECT_EQ(decodeUtf8("\xC3"), (std::vector<char32_t>{0xFFFD}));
  // 0xE2 needs two continuation bytes but only 0x99 follows. Each of the two bytes gives its own
  // replacement, and decoding resumes at the "x", which is not swallowed.
  EXPECT_EQ(decodeUtf8("\xE2\x99x"), (std::vector<char32_t>{0xFFFD, 0xFFFD, U'x'}));
}

}  // namespace
}  // namespace tess::render
