#include "platform/render/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/render/geometry.h"
#include "platform/render/pixel_blend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tess::render {

namespace {

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
SDL_Color sdlColor(const Color& c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

// True when the transform only scales (positively) and moves, so quads stay upright rectangles.
bool axisAligned(const Affine2D& t) { return t.b == 0.f && t.c == 0.f && t.a > 0.f && t.d > 0.f; }

// Larger quads are stretched by SDL each time they are drawn.
constexpr float kLargestStretched = 4096.f;

}  // namespace

struct SdlRenderer::State {
  // A surface with SDL's software renderer drawing into it, and the textures that renderer made.
  struct Target {
    SDL_Surface* surface = nullptr;    // owned only by the base layer's target
    bool ownsSurface = false;
    SDL_Renderer* renderer = nullptr;  // owned
    struct CachedTexture {
      std::weak_ptr<const Bitmap> bitmap;
      uint64_t version = 0;
      SDL_Texture* texture = nullptr;
    };
    std::unordered_map<uint64_t, CachedTexture> textures;

    ~Target() { reset(); }
    void reset() {
      for (auto& [id, t] : textures) SDL_DestroyTexture(t.texture);
      textures.clear();
      if (renderer) SDL_DestroyRenderer(renderer);
      renderer = nullptr;
      if (ownsSurface && surface) SDL_FreeSurface(surface);
      surface = nullptr;
      ownsSurface = false;
    }
    // Draws into `s` from now on; false (SDL's error set) when no renderer can be made for it.
    bool use(SDL_Surface* s, bool owned) {
      reset();
      if (!s) return true;
      renderer = SDL_CreateSoftwareRenderer(s);
      if (!renderer) {
        if (owned) SDL_FreeSurface(s);
        return false;
      }
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
      surface = s;
      ownsSurface = owned;
      return true;
    }
    void sweep() {
      for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.bitmap.expired()) {
          SDL_DestroyTexture(it->second.texture);
          it = textures.erase(it);
        } else {
          ++it;
        }
      }
    }
  };

  Target frame;
  Target base;             // the base layer, made on first use
  Target* active = &frame;  // where draws go

  // A part of a bitmap stretched to the whole-pixel size it is drawn at.
  struct StretchKey {
    uint64_t bitmap = 0, version = 0;
    int sx = 0, sy = 0, sw = 0, sh = 0, dw = 0, dh = 0;
    bool operator==(const StretchKey&) const = default;
  };
  struct StretchKeyHash {
    size_t operator()(const StretchKey& k) const {
      size_t h = std::hash<uint64_t>{}(k.bitmap) ^ (std::hash<uint64_t>{}(k.version) << 1);
      for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh}) h = h * 1000003u ^ std::hash<int>{}(v);
      return h;
    }
  };
  struct Stretched {
    std::vector<uint8_t> pixels;  // dw x dh, RGBA32
    uint64_t lastFrame = 0;       // the frame it was last drawn in
    uint32_t frames = 0;          // how many frames it was drawn in
  };
  std::unordered_map<StretchKey, Stretched, StretchKeyHash> stretched;
  size_t stretchedBytes = 0;
  uint64_t frameNumber = 1;

  std::vector<PixelRect> clips;
  std::vector<PixelRect> areas;  // what the frame being drawn shows
  bool clippedOut = false;       // the clip in force is empty: draw nothing
  size_t geometryCalls = 0;
  size_t geometryCallsLastFrame = 0;

  SDL_Texture* texture(const BitmapPtr& bitmap) {
    if (!bitmap || bitmap->width() == 0 || bitmap->height() == 0 || !active->renderer) return nullptr;
    auto& textures = active->textures;
    auto it = textures.find(bitmap->id());
    if (it != textures.end() && it->second.version == bitmap->version()) return it->second.texture;
    SDL_Texture* tex = it != textures.end() ? it->second.texture : nullptr;
    if (!tex) {
      tex = SDL_CreateTexture(active->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, bitmap->width(),
                              bitmap->height());
      if (!tex) {
        Log::error("render: cannot make a {}x{} texture: {}", bitmap->width(), bitmap->height(), SDL_GetError());
        return nullptr;
      }
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(tex, nullptr, bitmap->data(), bitmap->width() * 4);
    textures[bitmap->id()] = {bitmap, bitmap->version(), tex};
    return tex;
  }

  void sweep() {
    frame.sweep();
    base.sweep();
    sweepStretched();
    ++frameNumber;
  }

  // A size drawn in one frame only is a step of an animation and goes two frames later; one drawn
  // in more frames stays until it was not drawn for kStretchedFramesKept frames, or until the
  // stretched pixels take more than kStretchedBytes (the least recently drawn go first).
  static constexpr uint64_t kStretchedFramesKept = 600;
  static constexpr size_t kStretchedBytes = 64u * 1024 * 1024;
  void sweepStretched() {
    std::vector<std::pair<uint64_t, StretchKey>> byAge;
    for (auto it = stretched.begin(); it != stretched.end();) {
      const uint64_t age = frameNumber - it->second.lastFrame;
      if ((it->second.frames <= 1 && age >= 2) || age >= kStretchedFramesKept) {
        stretchedBytes -= it->second.pixels.size();
        it = stretched.erase(it);
        continue;
      }
      if (stretchedBytes > kStretchedBytes) byAge.emplace_back(it->second.lastFrame, it->first);
      ++it;
    }
    if (stretchedBytes <= kStretchedBytes) return;
    std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [lastFrame, key] : byAge) {
      if (stretchedBytes <= kStretchedBytes || lastFrame == frameNumber) break;
      if (auto it = stretched.find(key); it != stretched.end()) {
        stretchedBytes -= it->second.pixels.size();
        stretched.erase(it);
      }
    }
  }

  // The texels `src` of `bitmap` stretched to `dw` x `dh` pixels, as SDL's scaled copy stretches
  // them before it blends (linear filtering); null (logged) when they cannot be made.
  const std::vector<uint8_t>* stretchedPixels(const BitmapPtr& bitmap, const SDL_Rect& src, int dw, int dh) {
    const StretchKey key{bitmap->id(), bitmap->version(), src.x, src.y, src.w, src.h, dw, dh};
    auto it = stretched.find(key);
    if (it != stretched.end()) {
      if (it->second.lastFrame != frameNumber) {
        it->second.lastFrame = frameNumber;
        ++it->second.frames;
      }
      return &it->second.pixels;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(dw) * static_cast<size_t>(dh) * 4);
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(bitmap->data()), bitmap->width(),
                                                           bitmap->height(), 32, bitmap->width() * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), dw, dh, 32, dw * 4, SDL_PIXELFORMAT_RGBA32);
    const bool made = from && to && SDL_SoftStretchLinear(from, &src, to, nullptr) == 0;
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    if (!made) {
      Log::error("render: cannot stretch a {}x{} texture: {}", dw, dh, SDL_GetError());
      return nullptr;
    }
    stretchedBytes += pixels.size();
    auto& entry = stretched[key];
    entry = {std::move(pixels), frameNumber, 1};
    return &entry.pixels;
  }

  void applyClip() {
    clippedOut = false;
    if (!active->renderer) return;
    if (clips.empty()) {
      SDL_RenderSetClipRect(active->renderer, nullptr);
      return;
    }
    const PixelRect& c = clips.back();
    if (c.empty()) {
      clippedOut = true;
      return;
    }
    SDL_Rect r{c.x0, c.y0, c.width(), c.height()};
    SDL_RenderSetClipRect(active->renderer, &r);
  }

  // Blends a block of pixels onto the active target at `at` (whole pixels), within the clip and
  // the surface: what SDL's copy of the same pixels without scaling does.
  void blendAt(const uint8_t* pixels, int pitch, const PixelRect& at, Modulation mod) {
    SDL_Surface* s = active->surface;
    if (!s || !active->renderer) return;
    PixelRect r = at.intersect({0, 0, s->w, s->h});
    if (!clips.empty()) r = r.intersect(clips.back());
    if (r.empty()) return;
    SDL_RenderFlush(active->renderer);  // what SDL has queued lies under this
    const PixelBlock from{pixels + static_cast<long>(r.y0 - at.y0) * pitch + (r.x0 - at.x0) * 4, pitch};
    uint8_t* to = static_cast<uint8_t*>(s->pixels) + static_cast<long>(r.y0) * s->pitch + r.x0 * 4;
    blendPixels(from, to, s->pitch, r.width(), r.height(), mod);
  }

  // Quads (6 vertices each, as buildImageMesh makes them) as copies with whole-pixel edges: sharper
  // than triangles, which the software renderer samples without filtering. A quad drawn at another
  // size than its texels is copied from its texels stretched to that size.
  void copyQuads(const Mesh& mesh, const Affine2D& t, SDL_Texture* tex, const BitmapPtr& bitmap, const Color& tint) {
    const SDL_Color c = sdlColor(tint);
    const Modulation mod{c.r, c.g, c.b, c.a};
    const float bw = static_cast<float>(bitmap->width()), bh = static_cast<float>(bitmap->height());
    for (size_t i = 0; i + 5 < mesh.size(); i += 6) {
      const MeshVertex& tl = mesh[i];
      const MeshVertex& br = mesh[i + 2];
      Vec2 p0 = t.apply(tl.position), p1 = t.apply(br.position);
      p0 = {std::round(p0.x), std::round(p0.y)};
      p1 = {std::round(p1.x), std::round(p1.y)};
      if (!(p1.x > p0.x && p1.y > p0.y)) continue;
      const float sx = tl.uv.x * bw, sy = tl.uv.y * bh;
      const SDL_Rect src{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
                         static_cast<int>(std::lround(br.uv.x * bw - sx)),
                         static_cast<int>(std::lround(br.uv.y * bh - sy))};
      if (src.w <= 0 || src.h <= 0) continue;
      ++geometryCalls;
      const SDL_FRect dst{p0.x, p0.y, p1.x - p0.x, p1.y - p0.y};
      if (std::fabs(p0.x) > kLargestStretched * 4 || std::fabs(p0.y) > kLargestStretched * 4 ||
          dst.w > kLargestStretched || dst.h > kLargestStretched) {
        // Too large to keep stretched: SDL scales it each time.
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        SDL_RenderCopyF(active->renderer, tex, &src, &dst);
        continue;
      }
      const PixelRect at{static_cast<int>(p0.x), static_cast<int>(p0.y), static_cast<int>(p1.x), static_cast<int>(p1.y)};
      if (at.width() == src.w && at.height() == src.h) {
        blendAt(bitmap->data() + static_cast<long>(src.y) * bitmap->width() * 4 + src.x * 4, bitmap->width() * 4, at,
                mod);
        continue;
      }
      if (const auto* pixels = stretchedPixels(bitmap, src, at.width(), at.height()))
        blendAt(pixels->data(), at.width() * 4, at, mod);
    }
  }

  // The texel between four, `wx` and `wy` 128ths of the way from the first to the second and from
  // the top pair to the bottom one.
  static void filter(const uint8_t* p00, const uint8_t* p10, const uint8_t* p01, const uint8_t* p11, unsigned wx,
                     unsigned wy, uint8_t* out) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    auto load = [&](const uint8_t* p) {
      int v;
      std::memcpy(&v, p, 4);
      return _mm_unpacklo_epi8(_mm_cvtsi32_si128(v), zero);  // four 16-bit channels
    };
    const __m128i across = _mm_set1_epi32(static_cast<int>((wx << 16) | (128 - wx)));
    const __m128i down = _mm_set1_epi32(static_cast<int>((wy << 16) | (128 - wy)));
    // Each row across: left * (128 - wx) + right * wx, channel by channel (at most 255 * 128).
    const __m128i top = _mm_madd_epi16(_mm_unpacklo_epi16(load(p00), load(p10)), across);
    const __m128i bottom = _mm_madd_epi16(_mm_unpacklo_epi16(load(p01), load(p11)), across);
    // Then down: top * (128 - wy) + bottom * wy, in 128 * 128ths.
    const __m128i rows = _mm_packs_epi32(top, bottom);
    const __m128i mixed = _mm_madd_epi16(_mm_unpacklo_epi16(rows, _mm_srli_si128(rows, 8)), down);
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(_mm_srli_epi32(mixed, 14), zero), zero);
    const int v = _mm_cvtsi128_si32(bytes);
    std::memcpy(out, &v, 4);
#else
    for (int k = 0; k < 4; ++k) {
      const unsigned top = p00[k] * (128 - wx) + p10[k] * wx;
      const unsigned bottom = p01[k] * (128 - wx) + p11[k] * wx;
      out[k] = static_cast<uint8_t>((top * (128 - wy) + bottom * wy) >> 14);
    }
#endif
  }

  // Quads under a turn (or a mirror), drawn a pixel at a time: each pixel whose centre lies in a
  // quad takes the quad's texels there, filtered between the four nearest (never reaching into
  // another quad's texels), and is blended as a copy is. The texel a pixel centre falls on is an
  // affine function of the pixel's place in whole 1/65536 texels, summed up exactly along a row,
  // so what a pixel gets depends on its place alone: a clip that cuts the quad leaves the pixels
  // inside it as they would be.
  void turnedQuads(const Mesh& mesh, const Affine2D& t, const BitmapPtr& bitmap, const Color& tint) {
    SDL_Surface* target = active->surface;
    const auto inverse = t.inverse();
    if (!target || !inverse) return;
    PixelRect bounds{0, 0, target->w, target->h};
    if (!clips.empty()) bounds = bounds.intersect(clips.back());
    if (bounds.empty()) return;
    SDL_RenderFlush(active->renderer);  // what SDL has queued lies under this
    const SDL_Color c = sdlColor(tint);
    const Modulation mod{c.r, c.g, c.b, c.a};
    static const uint8_t kWhite[4] = {255, 255, 255, 255};
    const double scaleX = std::hypot(t.a, t.b), scaleY = std::hypot(t.c, t.d);
    constexpr double kOne = 65536.0;  // fixed point: 16 bits of a texel's fraction
    for (size_t i = 0; i + 5 < mesh.size(); i += 6) {
      const MeshVertex& tl = mesh[i];
      const MeshVertex& br = mesh[i + 2];
      const double lx0 = tl.position.x, ly0 = tl.position.y, lx1 = br.position.x, ly1 = br.position.y;
      if (!(lx1 > lx0 && ly1 > ly0)) continue;
      int bw = bitmap ? bitmap->width() : 1, bh = bitmap ? bitmap->height() : 1;
      const uint8_t* texels = bitmap ? bitmap->data() : kWhite;
      double su0 = tl.uv.x * bw, su1 = br.uv.x * bw, sv0 = tl.uv.y * bh, sv1 = br.uv.y * bh;
      // Texels much finer than the pixels they cover are first stretched to about the drawn size
      // (to a size kept while the draw only turns or moves): a few texels a pixel, in a small
      // picture, instead of reads across a large one.
      if (bitmap) {
        const SDL_Rect part{static_cast<int>(std::lround(std::min(su0, su1))),
                            static_cast<int>(std::lround(std::min(sv0, sv1))),
                            static_cast<int>(std::lround(std::max(su0, su1))) - static_cast<int>(std::lround(std::min(su0, su1))),
                            static_cast<int>(std::lround(std::max(sv0, sv1))) - static_cast<int>(std::lround(std::min(sv0, sv1)))};
        const double drawnW = scaleX * (lx1 - lx0), drawnH = scaleY * (ly1 - ly0);
        const auto roundUp = [](double v) { return (static_cast<int>(std::ceil(v)) + 15) / 16 * 16; };
        if (part.w > 0 && part.h > 0 && part.x >= 0 && part.y >= 0 && part.x + part.w <= bw && part.y + part.h <= bh &&
            part.w * part.h >= 64 * 64 && part.w > 1.5 * drawnW && part.h > 1.5 * drawnH) {
          const int dw = std::min(part.w, roundUp(drawnW)), dh = std::min(part.h, roundUp(drawnH));
          if (const auto* pixels = stretchedPixels(bitmap, part, dw, dh)) {
            const double kx = static_cast<double>(dw) / part.w, ky = static_cast<double>(dh) / part.h;
            su0 = (su0 - part.x) * kx, su1 = (su1 - part.x) * kx;
            sv0 = (sv0 - part.y) * ky, sv1 = (sv1 - part.y) * ky;
            texels = pixels->data();
            bw = dw, bh = dh;
          }
        }
      }
      // Texel coordinates of a pixel centre (x + 0.5, y + 0.5): u = u0 + ux * x + uy * y, same for v.
      const double du = (su1 - su0) / (lx1 - lx0), dv = (sv1 - sv0) / (ly1 - ly0);
      const Affine2D& m = *inverse;
      const double lxc = m.tx + 0.5 * (m.a + m.c), lyc = m.ty + 0.5 * (m.b + m.d);
      const auto fixed = [&](double v) { return static_cast<int64_t>(std::llround(v * kOne)); };
      const int64_t u0 = fixed(su0 + (lxc - lx0) * du), ux = fixed(m.a * du), uy = fixed(m.c * du);
      const int64_t v0 = fixed(sv0 + (lyc - ly0) * dv), vx = fixed(m.b * dv), vy = fixed(m.d * dv);
      // Inside the quad: u within [su0, su1) and v within [sv0, sv1) (either way round).
      const int64_t uLo = fixed(std::min(su0, su1)), uHi = fixed(std::max(su0, su1));
      const int64_t vLo = fixed(std::min(sv0, sv1)), vHi = fixed(std::max(sv0, sv1));
      const int tx0 = std::clamp(static_cast<int>(std::lround(std::min(su0, su1))), 0, bw - 1);
      const int tx1 = std::clamp(static_cast<int>(std::lround(std::max(su0, su1))) - 1, tx0, bw - 1);
      const int ty0 = std::clamp(static_cast<int>(std::lround(std::min(sv0, sv1))), 0, bh - 1);
      const int ty1 = std::clamp(static_cast<int>(std::lround(std::max(sv0, sv1))) - 1, ty0, bh - 1);
      // The quad's pixels on the screen.
      const Vec2 corners[4] = {t.apply({tl.position.x, tl.position.y}), t.apply({br.position.x, tl.position.y}),
                               t.apply({br.position.x, br.position.y}), t.apply({tl.position.x, br.position.y})};
      float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
      for (const Vec2& p : corners) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
      }
      const PixelRect area = PixelRect::covering({x0, y0, x1 - x0, y1 - y0}).intersect(bounds);
      if (area.empty()) continue;
      ++geometryCalls;
      for (int y = area.y0; y < area.y1; ++y) {
        // Where along the row both coordinates are inside: lo <= f0 + k * x < hi, solved exactly.
        int first = area.x0, last = area.x1;  // [first, last)
        auto within = [&](int64_t f0, int64_t k, int64_t lo, int64_t hi) {
          if (k == 0) {
            if (f0 < lo || f0 >= hi) last = first;
            return;
          }
          // Smallest x with f0 + k x >= lo (k > 0), and the smallest with f0 + k x >= hi.
          auto ceilDiv = [](int64_t a, int64_t b) { return a / b + ((a % b != 0) && ((a < 0) == (b < 0)) ? 1 : 0); };
          int64_t from, to;
          if (k > 0) {
            from = ceilDiv(lo - f0, k);
            to = ceilDiv(hi - f0, k);
          } else {  // f0 + k x < hi  <=>  x > (hi - f0) / k ... with k < 0
            from = ceilDiv(f0 - hi + 1, -k);
            to = ceilDiv(f0 - lo + 1, -k);
          }
          first = static_cast<int>(std::clamp<int64_t>(from, first, last));
          last = static_cast<int>(std::clamp<int64_t>(to, first, last));
        };
        const int64_t ur = u0 + uy * y, vr = v0 + vy * y;  // at x = 0
        within(ur, ux, uLo, uHi);
        within(vr, vx, vLo, vHi);
        if (first >= last) continue;
        uint8_t* out = static_cast<uint8_t*>(target->pixels) + static_cast<long>(y) * target->pitch + first * 4;
        int64_t u = ur + ux * first, v = vr + vx * first;
        for (int x = first; x < last; ++x, u += ux, v += vx, out += 4) {
          // Texel centres sit at half texels: filter between the four around the point.
          const int64_t fu = u - 32768, fv = v - 32768;
          const int ix = static_cast<int>(fu >> 16), iy = static_cast<int>(fv >> 16);
          const unsigned wx = static_cast<unsigned>((fu >> 9) & 127), wy = static_cast<unsigned>((fv >> 9) & 127);
          const int xa = std::clamp(ix, tx0, tx1), xb = std::clamp(ix + 1, tx0, tx1);
          const int ya = std::clamp(iy, ty0, ty1), yb = std::clamp(iy + 1, ty0, ty1);
          const uint8_t* rowA = texels + static_cast<long>(ya) * bw * 4;
          const uint8_t* rowB = texels + static_cast<long>(yb) * bw * 4;
          const uint8_t *p00 = rowA + xa * 4, *p10 = rowA + xb * 4, *p01 = rowB + xa * 4, *p11 = rowB + xb * 4;
          if ((p00[3] | p10[3] | p01[3] | p11[3]) == 0) continue;  // nothing to show
          uint8_t sample[4];
          filter(p00, p10, p01, p11, wx, wy, sample);
          blendPixel(sample, out, mod);
        }
      }
    }
  }

  void triangles(const Mesh& mesh, const Affine2D& t, SDL_Texture* tex, const Color& tint) {
    if (mesh.empty()) return;
    SDL_Color c = sdlColor(tint);
    if (tex) {
      SDL_SetTextureColorMod(tex, 255, 255, 255);
      SDL_SetTextureAlphaMod(tex, 255);
    }
    std::vector<SDL_Vertex> verts;
    verts.reserve(mesh.size());
    for (const MeshVertex& v : mesh) {
      Vec2 p = t.apply(v.position);
      verts.push_back({{p.x, p.y}, c, {v.uv.x, v.uv.y}});
    }
    SDL_RenderGeometry(active->renderer, tex, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
    ++geometryCalls;
  }

  void mesh(const Mesh& m, bool quads, const Affine2D& t, const BitmapPtr& bitmap, const Color& tint) {
    if (clippedOut || m.empty() || tint.a <= 0.f || !active->renderer) return;
    if (quads && !axisAligned(t) && (!bitmap || (bitmap->width() > 0 && bitmap->height() > 0))) {
      turnedQuads(m, t, bitmap, tint);
      return;
    }
    SDL_Texture* tex = texture(bitmap);
    if (bitmap && !tex) return;
    if (tex && quads) {
      copyQuads(m, t, tex, bitmap, tint);
    } else {
      triangles(m, t, tex, tint);
    }
  }
};

SdlRenderer::SdlRenderer() : state_(std::make_unique<State>()) {}
SdlRenderer::~SdlRenderer() = default;

bool SdlRenderer::attach(SDL_Surface* surface) {
  state_->base.reset();
  state_->active = &state_->frame;
  state_->clips.clear();
  state_->clippedOut = false;
  return state_->frame.use(surface, false);
}

SDL_Surface* SdlRenderer::surface() const { return state_->frame.surface; }

void SdlRenderer::beginFrame(Color clear) {
  State& s = *state_;
  s.active = &s.frame;
  s.clips.clear();
  s.applyClip();
  s.geometryCalls = 0;
  s.areas.clear();
  if (!s.frame.renderer) return;
  SDL_Color c = sdlColor(clear);
  SDL_SetRenderDrawColor(s.frame.renderer, c.r, c.g, c.b, c.a);
  SDL_SetRenderDrawBlendMode(s.frame.renderer, SDL_BLENDMODE_NONE);
  SDL_RenderClear(s.frame.renderer);
  SDL_SetRenderDrawBlendMode(s.frame.renderer, SDL_BLENDMODE_BLEND);
  s.areas.push_back({0, 0, s.frame.surface->w, s.frame.surface->h});
}

bool SdlRenderer::beginPartialFrame(Color clear, const std::vector<PixelRect>& areas) {
  State& s = *state_;
  s.active = &s.frame;
  s.clips.clear();
  s.applyClip();
  s.geometryCalls = 0;
  s.areas.clear();
  if (!s.frame.renderer) return true;
  SDL_Color c = sdlColor(clear);
  SDL_SetRenderDrawColor(s.frame.renderer, c.r, c.g, c.b, c.a);
  SDL_SetRenderDrawBlendMode(s.frame.renderer, SDL_BLENDMODE_NONE);
  const PixelRect output{0, 0, s.frame.surface->w, s.frame.surface->h};
  for (const PixelRect& a : areas) {
    const PixelRect r = a.intersect(output);
    if (r.empty()) continue;
    SDL_Rect fill{r.x0, r.y0, r.width(), r.height()};
    SDL_RenderFillRect(s.frame.renderer, &fill);
    s.areas.push_back(r);
  }
  SDL_SetRenderDrawBlendMode(s.frame.renderer, SDL_BLENDMODE_BLEND);
  return true;
}

void SdlRenderer::endFrame() {
  State& s = *state_;
  if (!s.clips.empty()) {
    Log::error("render: {} clip(s) still pushed at the end of the frame", s.clips.size());
    s.clips.clear();
    s.applyClip();
  }
  if (s.frame.renderer) SDL_RenderFlush(s.frame.renderer);
  s.geometryCallsLastFrame = s.geometryCalls;
  s.sweep();
}

const std::vector<PixelRect>& SdlRenderer::frameAreas() const { return state_->areas; }

// ---- The base layer: a second surface of the output's size with a renderer of its own.

namespace {

class SdlBaseLayer : public BaseLayer {
 public:
  explicit SdlBaseLayer(SdlRenderer::State& state) : state_(state) {}

  bool beginDrawing(std::optional<Color> clear, const std::vector<PixelRect>& areas) override {
    auto& s = state_;
    s.active = &s.base;
    s.clips.clear();
    if (!ready()) {
      s.clips.push_back({});  // draw nothing
      s.applyClip();
      return false;
    }
    s.applyClip();
    if (clear) {
      const SDL_Color c = sdlColor(*clear);
      const Uint32 value = SDL_MapRGBA(s.base.surface->format, c.r, c.g, c.b, c.a);
      if (areas.empty()) SDL_FillRect(s.base.surface, nullptr, value);
      for (const PixelRect& a : areas) {
        SDL_Rect r{a.x0, a.y0, a.width(), a.height()};
        SDL_FillRect(s.base.surface, &r, value);
      }
    }
    return true;
  }

  void endDrawing() override {
    auto& s = state_;
    if (s.base.renderer) SDL_RenderFlush(s.base.renderer);
    s.active = &s.frame;
    s.clips.clear();
    s.applyClip();
  }

  void copyInto(const PixelRect& area) override {
    auto& s = state_;
    SDL_Surface* from = s.base.surface;
    SDL_Surface* to = s.frame.surface;
    if (!from || !to || from->w != to->w || from->h != to->h || !s.frame.renderer) return;
    const PixelRect r = area.intersect({0, 0, to->w, to->h});
    if (r.empty()) return;
    SDL_RenderFlush(s.frame.renderer);
    for (int y = r.y0; y < r.y1; ++y)
      std::memcpy(static_cast<uint8_t*>(to->pixels) + static_cast<long>(y) * to->pitch + r.x0 * 4,
                  static_cast<const uint8_t*>(from->pixels) + static_cast<long>(y) * from->pitch + r.x0 * 4,
                  static_cast<size_t>(r.width()) * 4);
  }

 private:
  // The base surface exists and has the frame's size (made or made again when not).
  bool ready() {
    auto& s = state_;
    SDL_Surface* frame = s.frame.surface;
    if (!frame) return false;
    if (s.base.surface && s.base.surface->w == frame->w && s.base.surface->h == frame->h) return true;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, frame->w, frame->h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface || !s.base.use(surface, true)) {
      Log::error("render: cannot make a base layer of {}x{}: {}", frame->w, frame->h, SDL_GetError());
      s.base.reset();
      return false;
    }
    s.active = &s.base;
    return true;
  }

  SdlRenderer::State& state_;
};

}  // namespace

BaseLayer* SdlRenderer::baseLayer() {
  if (!baseLayer_) baseLayer_ = std::make_unique<SdlBaseLayer>(*state_);
  return baseLayer_.get();
}

Vec2 SdlRenderer::size() const {
  const SDL_Surface* s = state_->frame.surface;
  return s ? Vec2{static_cast<float>(s->w), static_cast<float>(s->h)} : Vec2{};
}

void SdlRenderer::drawImage(const ImageDraw& draw) {
  Mesh m = buildImageMesh(draw);
  bool quads = !(draw.mode == ImageMode::Filled && draw.fillMethod == FillMethod::Radial360 && draw.fillAmount < 1.f);
  state_->mesh(m, quads, draw.transform, draw.sprite ? draw.sprite->bitmap : nullptr, draw.tint);
}

void SdlRenderer::drawTexture(const TextureDraw& draw) {
  if (!draw.bitmap || draw.rect.empty()) return;
  const Rect& r = draw.rect;
  const Rect& uv = draw.uvRect;
  Mesh m{{{r.x, r.y}, {uv.x, uv.y}},
         {{r.right(), r.y}, {uv.right(), uv.y}},
         {{r.right(), r.bottom()}, {uv.right(), uv.bottom()}},
         {{r.x, r.y}, {uv.x, uv.y}},
         {{r.right(), r.bottom()}, {uv.right(), uv.bottom()}},
         {{r.x, r.bottom()}, {uv.x, uv.bottom()}}};
  // UVs outside 0..1 would need wrapping, which copies cannot do.
  bool inside = uv.x >= 0.f && uv.y >= 0.f && uv.right() <= 1.f && uv.bottom() <= 1.f;
  state_->mesh(m, inside, draw.transform, draw.bitmap, draw.tint);
}

void SdlRenderer::drawText(const TextDraw& draw) {
  if (!draw.layout) return;
  const Vec2 origin = textOrigin(draw);
  const float ox = origin.x, oy = origin.y;
  const TextLayout& layout = *draw.layout;
  for (const GlyphRun& run : layout.runs) {
    Rect r{run.rect.x + ox, run.rect.y + oy, run.rect.w, run.rect.h};
    if (run.sprite) {
      ImageDraw img;
      img.sprite = run.sprite;
      img.rect = r;
      img.transform = draw.transform;
      img.tint = draw.tint;
      drawImage(img);
    } else if (run.bitmap) {
      TextureDraw tex{run.bitmap, r, draw.transform, run.color * draw.tint, {0.f, 0.f, 1.f, 1.f}};
      drawTexture(tex);
    }
  }
}

void SdlRenderer::drawTriangles(const std::vector<Vertex>& vertices, const BitmapPtr& bitmap) {
  State& s = *state_;
  if (s.clippedOut || vertices.empty() || !s.active->renderer) return;
  SDL_Texture* tex = s.texture(bitmap);
  if (bitmap && !tex) return;
  if (tex) {
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
  }
  std::vector<SDL_Vertex> verts;
  verts.reserve(vertices.size());
  for (const Vertex& v : vertices) verts.push_back({{v.position.x, v.position.y}, sdlColor(v.color), {v.uv.x, v.uv.y}});
  SDL_RenderGeometry(s.active->renderer, tex, verts.data(), static_cast<int>(verts.size() / 3 * 3), nullptr, 0);
  ++s.geometryCalls;
}

void SdlRenderer::pushClip(const Rect& screenRect) {
  const PixelRect r = PixelRect::covering(screenRect);
  state_->clips.push_back(state_->clips.empty() ? r : state_->clips.back().intersect(r));
  state_->applyClip();
}

void SdlRenderer::popClip() {
  if (state_->clips.empty()) {
    Log::error("render: popClip without a matching pushClip");
    return;
  }
  state_->clips.pop_back();
  state_->applyClip();
}

std::optional<Bitmap> SdlRenderer::readPixels() {
  State& s = *state_;
  SDL_Surface* surface = s.frame.surface;
  if (!surface || !s.frame.renderer || surface->w <= 0 || surface->h <= 0) return std::nullopt;
  SDL_RenderFlush(s.frame.renderer);
  Bitmap out(surface->w, surface->h);
  for (int y = 0; y < surface->h; ++y)
    std::memcpy(out.data() + static_cast<size_t>(y) * surface->w * 4,
                static_cast<const uint8_t*>(surface->pixels) + static_cast<long>(y) * surface->pitch,
                static_cast<size_t>(surface->w) * 4);
  return out;
}

size_t SdlRenderer::geometryCallsLastFrame() const { return state_->geometryCallsLastFrame; }
size_t SdlRenderer::cachedTextures() const { return state_->frame.textures.size() + state_->base.textures.size(); }
size_t SdlRenderer::stretchedTextures() const { return state_->stretched.size(); }
size_t SdlRenderer::stretchedBytes() const { return state_->stretchedBytes; }

// ---- Headless

std::unique_ptr<HeadlessRenderer> HeadlessRenderer::create(int width, int height, std::string* error) {
  std::unique_ptr<HeadlessRenderer> r(new HeadlessRenderer());
  if (!r->resize(width, height)) {
    std::string message = std::string("cannot make a headless renderer of ") + std::to_string(width) + "x" +
                          std::to_string(height) + ": " + SDL_GetError();
    Log::error("render: {}", message);
    if (error) *error = message;
    return nullptr;
  }
  return r;
}

HeadlessRenderer::~HeadlessRenderer() {
  attach(nullptr);
  if (surface_) SDL_FreeSurface(surface_);
}

bool HeadlessRenderer::resize(int width, int height) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    SDL_SetError("size out of range");
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  if (!attach(surface)) {  // drops the old renderer and its textures first
    SDL_FreeSurface(surface);
    attach(surface_);
    return false;
  }
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = surface;
  return true;
}

Vec2 HeadlessRenderer::size() const {
  return surface_ ? Vec2{static_cast<float>(surface_->w), static_cast<float>(surface_->h)} : Vec2{};
}

// ---- Window

namespace {

// The name of the video driver SDL chose when it is one that draws nowhere ("offscreen", "dummy")
// and nobody asked for it by name in SDL_VIDEODRIVER; "" otherwise.
std::string screenlessFallbackDriver() {
  const char* current = SDL_GetCurrentVideoDriver();
  const std::string driver = current ? current : "";
  if (driver != "offscreen" && driver != "dummy") return {};
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked && SDL_strcasecmp(asked, driver.c_str()) == 0) return {};
  return driver;
}

}  // namespace

std::unique_ptr<WindowRenderer> WindowRenderer::create(const WindowOptions& options, std::string* error) {
  auto fail = [&](std::string message) -> std::unique_ptr<WindowRenderer> {
    Log::error("render: {}", message);
    if (error) *error = message;
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return fail(std::string("no display available: ") + SDL_GetError());
  }
  if (std::string driver = screenlessFallbackDriver(); !driver.empty()) {
    // Without a display SDL falls back to a driver that draws nowhere: nobody would see the window.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail("no display available: SDL fell back to its '" + driver + "' video driver");
  }
  std::unique_ptr<WindowRenderer> r(new WindowRenderer());
  Uint32 flags = SDL_WINDOW_SHOWN;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  r->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(options.width, 1), std::max(options.height, 1), flags);
  if (!r->window_) {
    std::string reason = SDL_GetError();
    r.reset();
    return fail("no display available: " + reason);
  }
  // The window's own framebuffer (shared memory with the X server), never an OpenGL texture: only
  // the areas a frame drew are copied into it and shown.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!r->makeFrame()) {
    std::string reason = SDL_GetError();
    r.reset();
    return fail("no display available: " + reason);
  }
  const Vec2 s = r->size();
  Log::info("render: window drawn in software into a frame of {}x{} in memory, shown by the areas that change",
            static_cast<int>(s.x), static_cast<int>(s.y));
  return r;
}

WindowRenderer::~WindowRenderer() {
  attach(nullptr);
  if (frame_) SDL_FreeSurface(frame_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowRenderer::makeFrame() {
  SDL_Surface* shown = SDL_GetWindowSurface(window_);
  if (!shown) return false;
  if (frame_ && frame_->w == shown->w && frame_->h == shown->h) return true;
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, shown->w, shown->h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!frame) return false;
  SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);  // copied into the window as it is
  if (!attach(frame)) {  // drops the old renderer and its textures first
    SDL_FreeSurface(frame);
    attach(frame_);
    return false;
  }
  if (frame_) SDL_FreeSurface(frame_);
  frame_ = frame;
  return true;
}

bool WindowRenderer::followWindowSize() {
  if (makeFrame()) return true;
  Log::error("render: the window's new size cannot be followed: {}", SDL_GetError());
  return false;
}

Vec2 WindowRenderer::size() const {
  return frame_ ? Vec2{static_cast<float>(frame_->w), static_cast<float>(frame_->h)} : Vec2{};
}

void WindowRenderer::show(const std::vector<PixelRect>& areas) {
  SDL_Surface* shown = frame_ ? SDL_GetWindowSurface(window_) : nullptr;
  if (!shown) return;
  const PixelRect inside{0, 0, std::min(frame_->w, shown->w), std::min(frame_->h, shown->h)};
  std::vector<SDL_Rect> rects;
  rects.reserve(areas.size());
  for (const PixelRect& a : areas) {
    const PixelRect r = a.intersect(inside);
    if (r.empty()) continue;
    SDL_Rect rect{r.x0, r.y0, r.width(), r.height()};
    SDL_Rect to = rect;
    SDL_BlitSurface(frame_, &rect, shown, &to);
    rects.push_back(rect);
  }
  if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

void WindowRenderer::endFrame() {
  SdlRenderer::endFrame();
  show(frameAreas());
}

void WindowRenderer::showAgain() {
  if (frame_) show({PixelRect{0, 0, frame_->w, frame_->h}});
}

uint32_t WindowRenderer::windowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

Vec2 WindowRenderer::windowSize() const {
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

double WindowRenderer::refreshRate() const {
  SDL_DisplayMode mode{};
  const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : -1;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60.0;
}

float WindowRenderer::pixelDensity() const {
  Vec2 points = windowSize();
  return points.x > 0.f ? size().x / points.x : 1.f;
}

}  // namespace tess::render
