/*
 * Blends a block of RGBA pixels row by row, with one formula for unmodulated pixels and another
 * for modulated ones. Where SSE2 is available a row goes four pixels at a time and its remainder
 * one by one; elsewhere the whole row goes one by one. The vector and single-pixel forms must give
 * identical bytes, or the result would depend on a pixel's place in the row, so a change to one
 * has to be made in the other.
 */
#include "platform/render/pixel_blend.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tess::render {
namespace {

inline void plainPixel(const std::uint8_t* s, std::uint8_t* d) { blendPlainPixel(s, d); }
inline void modulatedPixel(const std::uint8_t* s, std::uint8_t* d, Modulation mod) { blendModulatedPixel(s, d, mod); }

#if defined(__SSE2__)

// The same arithmetic on four pixels at a time, each channel in a 16-bit lane.
struct Lanes {
  __m128i zero = _mm_setzero_si128();
  __m128i one = _mm_set1_epi16(1);
  __m128i full = _mm_set1_epi16(255);
  // The intrinsic lists the highest lane first, so the -1 entries are lanes 7 and 3, where the
  // fourth byte of each pixel lands.
  __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);  // the alpha channel of each pixel

  // The sum stays within an unsigned 16-bit lane: for the largest product, 65025, it is 65025 + 1
  // + 254 = 65280, which shifts down to 255.
  __m128i div255(__m128i x) const {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
  }
  // Each pixel's alpha in all four of its lanes.
  static __m128i alphas(__m128i px) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  }
  // Two pixels (16-bit lanes) of the source over two of the destination, modulated by `mod`.
  __m128i modulated(__m128i s, __m128i d, __m128i mod) const {
    s = div255(_mm_mullo_epi16(s, mod));
    const __m128i a = alphas(s);
    // The colour by its alpha; the alpha itself by 255, which leaves it.
    s = div255(_mm_mullo_epi16(s, _mm_or_si128(_mm_andnot_si128(alphaLane, a), _mm_and_si128(alphaLane, full))));
    return _mm_add_epi16(s, div255(_mm_mullo_epi16(_mm_sub_epi16(full, a), d)));
  }
  __m128i plain(__m128i s, __m128i d) const {
    const __m128i a = alphas(s);
    const __m128i s255 = _mm_or_si128(_mm_andnot_si128(alphaLane, s), _mm_and_si128(alphaLane, full));
    const __m128i mixed = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s255, a), 8),
                                        _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(full, a), d), 8));
    // The mixed value is wrong at both ends, as 255 * 255 >> 8 is 254. Masks therefore pick the
    // source where alpha is 255 and the destination where it is 0. `a` repeats the alpha across a
    // pixel's lanes, so a mask covers whole pixels.
    const __m128i opaque = _mm_cmpeq_epi16(a, full);
    const __m128i clear = _mm_cmpeq_epi16(a, zero);
    const __m128i rest = _mm_andnot_si128(_mm_or_si128(opaque, clear), mixed);
    return _mm_or_si128(_mm_or_si128(_mm_and_si128(opaque, s), _mm_and_si128(clear, d)), rest);
  }
};

void blendRow(const std::uint8_t* s, std::uint8_t* d, int width, Modulation mod) {
  static const Lanes lanes;
  const bool none = mod.none();
  const __m128i mod16 = _mm_set_epi16(mod.a, mod.b, mod.g, mod.r, mod.a, mod.b, mod.g, mod.r);
  int x = 0;
  for (; x + 4 <= width; x += 4, s += 16, d += 16) {
    const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    const __m128i sLo = _mm_unpacklo_epi8(sp, lanes.zero), sHi = _mm_unpackhi_epi8(sp, lanes.zero);
    const __m128i dLo = _mm_unpacklo_epi8(dp, lanes.zero), dHi = _mm_unpackhi_epi8(dp, lanes.zero);
    const __m128i lo = none ? lanes.plain(sLo, dLo) : lanes.modulated(sLo, dLo, mod16);
    const __m128i hi = none ? lanes.plain(sHi, dHi) : lanes.modulated(sHi, dHi, mod16);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(lo, hi));
  }
  // The up to three pixels left over: a width of 93 leaves one after 23 rounds.
  for (; x < width; ++x, s += 4, d += 4) {
    if (none)
      plainPixel(s, d);
    else
      modulatedPixel(s, d, mod);
  }
}

#else

void blendRow(const std::uint8_t* s, std::uint8_t* d, int width, Modulation mod) {
  const bool none = mod.none();
  for (int x = 0; x < width; ++x, s += 4, d += 4) {
    if (none)
      plainPixel(s, d);
    else
      modulatedPixel(s, d, mod);
  }
}

#endif

}  // namespace

void blendPixels(PixelBlock from, std::uint8_t* to, int toPitch, int width, int height, Modulation mod) {
  if (!from.pixels || !to || width <= 0 || height <= 0) return;
  for (int y = 0; y < height; ++y)
    blendRow(from.pixels + static_cast<long>(y) * from.pitch, to + static_cast<long>(y) * toPitch, width, mod);
}

}  // namespace tess::render
