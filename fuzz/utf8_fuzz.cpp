// The UTF-8 helpers: the validator and decoder of platform/core, the request-body encoders and the
// upper-casing of the localisation, over any bytes.

#include "fuzz_support.h"
#include "localisation/text_case.h"
#include "platform/core/utf8.h"
#include "shell/extensions.h"

namespace {

// An independent reading of RFC 3629, by bit patterns rather than by the table of lead bytes the
// validator uses: the two must agree.
bool wellFormedByBits(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      n = 2, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      n = 3, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      n = 4, cp = lead & 0x07, least = 0x10000;
    } else {
      return false;
    }
    if (i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tess;
  const std::string_view text = fuzz::asText(data, size);
  const bool valid = isValidUtf8(text);
  TESS_FUZZ_CHECK(valid == wellFormedByBits(text));

  const std::string repaired = toValidUtf8(text);
  TESS_FUZZ_CHECK(wellFormedByBits(repaired));
  TESS_FUZZ_CHECK(!valid || repaired == text);

  // Decoding and re-encoding gives the repaired text; the steps cover the text exactly.
  std::string encoded;
  const std::vector<char32_t> codePoints = decodeUtf8(text);
  for (char32_t cp : codePoints) appendUtf8(cp, encoded);
  TESS_FUZZ_CHECK(encoded == repaired);
  std::size_t steps = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    at += utf8SequenceLength(text, at);
    ++steps;
  }
  TESS_FUZZ_CHECK(at == text.size() && steps == codePoints.size());

  const std::vector<std::uint8_t> body = QuillonExtensions::GetUTF8Bytes(text);
  TESS_FUZZ_CHECK(std::string(body.begin(), body.end()) == repaired);
  const std::vector<std::uint8_t> ascii = QuillonExtensions::GetASCIIBytes(text);
  TESS_FUZZ_CHECK(ascii.size() == codePoints.size());
  for (std::uint8_t b : ascii) TESS_FUZZ_CHECK(b < 0x80);

  const std::string upper = UpperCase(text);
  TESS_FUZZ_CHECK(!valid || wellFormedByBits(upper));
  return 0;
}
