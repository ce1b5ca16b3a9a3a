#include "platform/render/pixel_blend.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tess::render {
namespace {

// x / 255 for 0 <= x <= 255 * 255, without a division.
inline unsigned div255(unsigned x) { return (x + 1u + (x >> 8)) >> 8; }

// Without a modulation SDL takes its fast path for pixels with their own alpha: an opaque pixel is
// copied, a transparent one leaves the pixel under it, and the others are mixed in 256ths
// (x * a >> 8), alpha as if the source's were 255.
inline void plainPixel(const std::uint8_t* s, std::uint8_t* d) {
  const unsigned sa = s[3];
  if (sa == 0) return;
  if (sa == 255) {
    std::memcpy(d, s, 4);
    return;
  }
  const unsigned keep = 255 - sa;
  d[0] = static_cast<std::uint8_t>(((s[0] * sa) >> 8) + ((keep * d[0]) >> 8));
  d[1] = static_cast<std::uint8_t>(((s[1] * sa) >> 8) + ((keep * d[1]) >> 8));
  d[2] = static_cast<std::uint8_t>(((s[2] * sa) >> 8) + ((keep * d[2]) >> 8));
  d[3] = static_cast<std::uint8_t>(((255 * sa) >> 8) + ((keep * d[3]) >> 8));
}

// With a modulation SDL's generic blit: colour and alpha multiplied by the modulation, the colour
// by its alpha, then over the pixel under it, each step divided by 255 and rounded down. (A
// factor of 255 changes nothing, so no step needs to be left out.)
inline void modulatedPixel(const std::uint8_t* s, std::uint8_t* d, Modulation mod) {
  const unsigned sa = div255(s[3] * mod.a);
  const unsigned sr = div255(div255(s[0] * mod.r) * sa);
  const unsigned sg = div255(div255(s[1] * mod.g) * sa);
  const unsigned sb = div255(div255(s[2] * mod.b) * sa);
  const unsigned keep = 255 - sa;
  d[0] = static_cast<std::uint8_t>(sr + div255(keep * d[0]));
  d[1] = static_cast<std::uint8_t>(sg + div255(keep * d[1]));
  d[2] = static_cast<std::uint8_t>(sb + div255(keep * d[2]));
  d[3] = static_cast<std::uint8_t>(sa + div255(keep * d[3]));
}

#if defined(__SSE2__)

// The same arithmetic on four pixels at a time, each channel in a 16-bit lane.
struct Lanes {
  __m128i zero = _mm_setzero_si128();
  __m128i one = _mm_set1_epi16(1);
  __m128i full = _mm_set1_epi16(255);
  __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);  // the alpha channel of each pixel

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
