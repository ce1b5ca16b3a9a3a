// Every text of the catalogue can be drawn with the client's fonts: no character lacks a glyph, and
// each lays out, rich-text tags included, to something visible.

#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "localisation/all_getters_test_table.h"
#include "localisation/language_test_support.h"
#include "platform/render/text.h"

namespace tess::texts_test {
namespace {

namespace lm = LanguageManager;
using lm::Language;

class TextsGlyphsTest : public LanguageTest {
 protected:
  void SetUp() override {
    LanguageTest::SetUp();
    // The client's fonts, DejaVu Sans regular and bold, named by their files so that the test does
    // not depend on the font lookup.
    render::TextEngineOptions fonts;
    fonts.regularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    fonts.boldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::string error;
    ASSERT_TRUE(engine.init(fonts, &error)) << error;
    // Every network with a text, so that the exit popup's text is drawn too, and a team for the
    // texts that name it.
    lm::SetSignInKindSource([] { return 3; });
    lm::SetCurrentTeamNameSource([] { return std::optional<std::string>("Lions"); });
    texts = AllGetters();
    texts.insert(texts.end(), AllChosenTexts().begin(), AllChosenTexts().end());
  }

  render::TextEngine engine;
  // Every getter, then every text of the getters that choose by an argument.
  std::vector<Getter> texts;
};

TEST_F(TextsGlyphsTest, EveryTextHasAGlyphForEachCharacter) {
  for (Language language : lm::kLanguages) {
    lm::ApplyStoredLanguage(language);
    for (const auto& getter : texts) {
      const std::string text = getter.get();
      for (const char* font : {"regular", "bold"}) {
        std::vector<char32_t> missing = engine.missingGlyphs(font, text);
        std::string codes;
        for (char32_t c : missing) codes += fmt::format(" U+{:04X}", static_cast<unsigned>(c));
        EXPECT_TRUE(missing.empty()) << getter.name << " in " << lm::LanguageName(language) << " ("
                                     << font << ") lacks" << codes;
      }
    }
  }
}

TEST_F(TextsGlyphsTest, EveryTextLaysOutAsRichText) {
  for (Language language : lm::kLanguages) {
    lm::ApplyStoredLanguage(language);
    for (const auto& getter : texts) {
      render::TextSpec spec;
      spec.text = getter.get();
      // The few texts that are empty by design have nothing to lay out (the catalogue test knows them).
      if (spec.text.empty()) continue;
      spec.rich = true;
      auto layout = engine.layout(spec);
      ASSERT_NE(layout, nullptr) << getter.name;
      EXPECT_GT(layout->size.x, 0.f) << getter.name << " in " << lm::LanguageName(language);
      EXPECT_GT(layout->size.y, 0.f) << getter.name << " in " << lm::LanguageName(language);
    }
  }
}

}  // namespace
}  // namespace tess::texts_test
