#include "platform/render/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/render/geometry.h"

namespace tess::render {

namespace {

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
SDL_Color sdlColor(const Color& c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

// True when the transform only scales (positively) and moves, so quads stay upright rectangles.
bool axisAligned(const Affine2D& t) { return t.b == 0.f && t.c == 0.f && t.a > 0.f && t.d > 0.f; }

}  // namespace

struct SdlRenderer::State {
  SDL_Renderer* renderer = nullptr;
  struct CachedTexture {
    std::weak_ptr<const Bitmap> bitmap;
    uint64_t version = 0;
    SDL_Texture* texture = nullptr;
  };
  std::unordered_map<uint64_t, CachedTexture> textures;
  std::vector<Rect> clips;
  bool clippedOut = false;  // the clip in force is empty: draw nothing
  bool pixelSnap = false;   // round quad edges to whole pixels (software renderer: no seams)
  size_t geometryCalls = 0;
  size_t geometryCallsLastFrame = 0;

  ~State() { reset(); }

  void reset() {
    for (auto& [id, t] : textures) SDL_DestroyTexture(t.texture);
    textures.clear();
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  }

  SDL_Texture* texture(const BitmapPtr& bitmap) {
    if (!bitmap || bitmap->width() == 0 || bitmap->height() == 0) return nullptr;
    auto it = textures.find(bitmap->id());
    if (it != textures.end() && it->second.version == bitmap->version()) return it->second.texture;
    SDL_Texture* tex = it != textures.end() ? it->second.texture : nullptr;
    if (!tex) {
      tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, bitmap->width(),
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
    for (auto it = textures.begin(); it != textures.end();) {
      if (it->second.bitmap.expired()) {
        SDL_DestroyTexture(it->second.texture);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
  }

  void applyClip() {
    clippedOut = false;
    if (clips.empty()) {
      SDL_RenderSetClipRect(renderer, nullptr);
      return;
    }
    const Rect& c = clips.back();
    int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
    int x1 = static_cast<int>(std::ceil(c.right())), y1 = static_cast<int>(std::ceil(c.bottom()));
    if (x1 <= x0 || y1 <= y0) {
      clippedOut = true;
      return;
    }
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer, &r);
  }

  // Quads (6 vertices each, as buildImageMesh makes them) as texture copies: sharper than triangles
  // on the software renderer, which samples triangles without filtering.
  void copyQuads(const Mesh& mesh, const Affine2D& t, SDL_Texture* tex, const BitmapPtr& bitmap, const Color& tint) {
    SDL_Color c = sdlColor(tint);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    float bw = static_cast<float>(bitmap->width()), bh = static_cast<float>(bitmap->height());
    for (size_t i = 0; i + 5 < mesh.size(); i += 6) {
      const MeshVertex& tl = mesh[i];
      const MeshVertex& br = mesh[i + 2];
      Vec2 p0 = t.apply(tl.position), p1 = t.apply(br.position);
      if (pixelSnap) {
        p0 = {std::round(p0.x), std::round(p0.y)};
        p1 = {std::round(p1.x), std::round(p1.y)};
      }
      if (p1.x <= p0.x || p1.y <= p0.y) continue;
      SDL_FRect dst{p0.x, p0.y, p1.x - p0.x, p1.y - p0.y};
      float sx = tl.uv.x * bw, sy = tl.uv.y * bh;
      SDL_Rect src{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
                   static_cast<int>(std::lround(br.uv.x * bw - sx)), static_cast<int>(std::lround(br.uv.y * bh - sy))};
      if (src.w <= 0 || src.h <= 0) continue;
      SDL_RenderCopyF(renderer, tex, &src, &dst);
      ++geometryCalls;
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
    SDL_RenderGeometry(renderer, tex, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
    ++geometryCalls;
  }

  void mesh(const Mesh& m, bool quads, const Affine2D& t, const BitmapPtr& bitmap, const Color& tint) {
    if (clippedOut || m.empty() || tint.a <= 0.f) return;
    SDL_Texture* tex = texture(bitmap);
    if (bitmap && !tex) return;
    if (tex && quads && axisAligned(t)) {
      copyQuads(m, t, tex, bitmap, tint);
    } else {
      triangles(m, t, tex, tint);
    }
  }
};

SdlRenderer::SdlRenderer() : state_(std::make_unique<State>()) {}
SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::attach(SDL_Renderer* renderer) {
  state_->reset();
  state_->renderer = renderer;
  state_->clips.clear();
  state_->clippedOut = false;
  SDL_RendererInfo info{};
  if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
    state_->pixelSnap = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
  if (renderer) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

SDL_Renderer* SdlRenderer::sdl() const { return state_->renderer; }

void SdlRenderer::beginFrame(Color clear) {
  state_->clips.clear();
  state_->applyClip();
  SDL_Color c = sdlColor(clear);
  SDL_SetRenderDrawColor(state_->renderer, c.r, c.g, c.b, c.a);
  SDL_SetRenderDrawBlendMode(state_->renderer, SDL_BLENDMODE_NONE);
  SDL_RenderClear(state_->renderer);
  SDL_SetRenderDrawBlendMode(state_->renderer, SDL_BLENDMODE_BLEND);
  state_->geometryCalls = 0;
}

void SdlRenderer::endFrame() {
  if (!state_->clips.empty()) {
    Log::error("render: {} clip(s) still pushed at the end of the frame", state_->clips.size());
    state_->clips.clear();
    state_->applyClip();
  }
  state_->geometryCallsLastFrame = state_->geometryCalls;
  state_->sweep();
}

Vec2 SdlRenderer::size() const {
  int w = 0, h = 0;
  if (state_->renderer) SDL_GetRendererOutputSize(state_->renderer, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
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
  const TextLayout& layout = *draw.layout;
  float ox = draw.rect.x, oy = draw.rect.y;
  if (layout.halign == HAlign::Center) ox += (draw.rect.w - layout.boxWidth) / 2.f;
  if (layout.halign == HAlign::Right) ox += draw.rect.w - layout.boxWidth;
  if (layout.valign == VAlign::Middle) oy += (draw.rect.h - layout.size.y) / 2.f;
  if (layout.valign == VAlign::Bottom) oy += draw.rect.h - layout.size.y;
  // Whole-pixel glyph origins keep small text crisp when the transform only moves and scales.
  if (axisAligned(draw.transform)) {
    Vec2 o = draw.transform.apply({ox, oy});
    Vec2 snapped{std::round(o.x), std::round(o.y)};
    ox += (snapped.x - o.x) / draw.transform.a;
    oy += (snapped.y - o.y) / draw.transform.d;
  }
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
  if (state_->clippedOut || vertices.empty()) return;
  SDL_Texture* tex = state_->texture(bitmap);
  if (bitmap && !tex) return;
  if (tex) {
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
  }
  std::vector<SDL_Vertex> verts;
  verts.reserve(vertices.size());
  for (const Vertex& v : vertices) verts.push_back({{v.position.x, v.position.y}, sdlColor(v.color), {v.uv.x, v.uv.y}});
  SDL_RenderGeometry(state_->renderer, tex, verts.data(), static_cast<int>(verts.size() / 3 * 3), nullptr, 0);
  ++state_->geometryCalls;
}

void SdlRenderer::pushClip(const Rect& screenRect) {
  state_->clips.push_back(state_->clips.empty() ? screenRect : state_->clips.back().intersect(screenRect));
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
  Vec2 s = size();
  int w = static_cast<int>(s.x), h = static_cast<int>(s.y);
  if (!state_->renderer || w <= 0 || h <= 0) return std::nullopt;
  Bitmap out(w, h);
  // Reads the whole output, whatever the clip.
  SDL_RenderSetClipRect(state_->renderer, nullptr);
  int status = SDL_RenderReadPixels(state_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), w * 4);
  state_->applyClip();
  if (status != 0) {
    Log::error("render: cannot read the frame's pixels: {}", SDL_GetError());
    return std::nullopt;
  }
  return out;
}

size_t SdlRenderer::geometryCallsLastFrame() const { return state_->geometryCallsLastFrame; }
size_t SdlRenderer::cachedTextures() const { return state_->textures.size(); }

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
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    SDL_FreeSurface(surface);
    return false;
  }
  attach(renderer);  // drops the old renderer and its textures first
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
  Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_Renderer* renderer = SDL_CreateRenderer(r->window_, -1, rflags);
  if (!renderer) {
    Log::warning("render: no accelerated renderer ({}); drawing in software", SDL_GetError());
    renderer = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer) {
    std::string reason = SDL_GetError();
    r.reset();
    return fail("no display available: " + reason);
  }
  r->attach(renderer);
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0)
    Log::info("render: window drawn by SDL's '{}' renderer{}", info.name ? info.name : "?",
              (info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", with vsync" : ", without vsync");
  return r;
}

WindowRenderer::~WindowRenderer() {
  attach(nullptr);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowRenderer::endFrame() {
  SdlRenderer::endFrame();
  SDL_RenderPresent(sdl());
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
