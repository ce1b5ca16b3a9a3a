// Finding installed fonts through fontconfig.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/render/text.h"

namespace tess::render {

namespace {

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::optional<std::string> findFontFile(std::string_view family, bool bold) {
  // A configuration of our own, destroyed after the lookup, so nothing of fontconfig outlives it.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return std::nullopt;
  std::string name(family);
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) {
    FcConfigDestroy(config);
    return std::nullopt;
  }

  std::optional<std::string> path;
  FcChar8* matchedFamily = nullptr;
  FcChar8* file = nullptr;
  int weight = 0;
  // fontconfig falls back to any font; only the family asked for (in the weight asked for) will do.
  if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
      sameName(reinterpret_cast<const char*>(matchedFamily), family) &&
      FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
      (bold ? weight >= FC_WEIGHT_DEMIBOLD : weight < FC_WEIGHT_DEMIBOLD) &&
      FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    path = std::string(reinterpret_cast<const char*>(file));
  }
  FcPatternDestroy(match);
  FcConfigDestroy(config);
  return path;
}

}  // namespace tess::render
