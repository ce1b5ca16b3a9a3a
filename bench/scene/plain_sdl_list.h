/*
 * Both paths consume the same vector of recorded calls. The replay hands each call back to a
 * renderer within one beginFrame/endFrame pair, while the class translates the calls in its
 * constructor into one flat list of operations that draw() walks in order. Images, textures and
 * glyph runs pass through addMesh, which chooses between copies and geometry; recorded triangles
 * bypass it. The operations hold raw texture pointers owned by the per-bitmap cache, so they are
 * valid only while the list object lives.
 */
#pragma once
// A recorded draw list drawn two ways, for the drawing benchmarks: through one of the client's
// renderers (replay), and as plain SDL calls prepared beforehand (PlainSdlList), the baseline.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/geometry.h"
#include "platform/render/recording_renderer.h"
#include "platform/render/renderer.h"

namespace tess::bench {

// Draws a recorded list through a renderer, with the clips it was recorded under.
inline void replay(const std::vector<render::RecordingRenderer::Call>& calls, render::Renderer& renderer) {
  using Kind = render::RecordingRenderer::Kind;
  renderer.beginFrame(render::Color::black());
  bool clipped = false;
  render::Rect clip;
  for (const auto& c : calls) {
    // Clips change only where they differ from the previous call's, and the old one is popped
    // before the new one is pushed, so at most one is ever open here. Calls under A, A, B and no
    // clip give push A, pop, push B, pop.
    if (c.clipped != clipped || (c.clipped && !(c.clip == clip))) {
      if (clipped) renderer.popClip();
      if (c.clipped) renderer.pushClip(c.clip);
      clipped = c.clipped;
      clip = c.clip;
    }
    switch (c.kind) {
      case Kind::Image: renderer.drawImage(c.image); break;
      case Kind::Texture: renderer.drawTexture(c.texture); break;
      case Kind::Text: renderer.drawText(c.text); break;
      case Kind::Triangles: renderer.drawTriangles(c.vertices); break;
    }
  }
  if (clipped) renderer.popClip();
  renderer.endFrame();
}

// The same draw list as plain SDL calls on a software renderer of its own: textures uploaded and
// every rectangle and vertex computed beforehand, so drawing it is SDL's work alone. Upright
// textured quads are copies, the rest geometry, as a hand-written SDL program would draw them.
class PlainSdlList {
 public:
  PlainSdlList(const std::vector<render::RecordingRenderer::Call>& calls, int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    using Kind = render::RecordingRenderer::Kind;
    for (const auto& c : calls) {
      Op clipOp;
      clipOp.kind = Op::Clip;
      clipOp.clipped = c.clipped;
      // SDL clips in whole pixels: the origin is rounded down and the size up, each on its own, so
      // x 10.6 and w 20.2 become 10 and 21.
      clipOp.clip = {static_cast<int>(std::floor(c.clip.x)), static_cast<int>(std::floor(c.clip.y)),
                     static_cast<int>(std::ceil(c.clip.w)), static_cast<int>(std::ceil(c.clip.h))};
      ops_.push_back(clipOp);
      switch (c.kind) {
        case Kind::Image: addImage(c.image); break;
        case Kind::Texture: addTexture(c.texture.bitmap, c.texture.rect, c.texture.uvRect, c.texture.transform, c.texture.tint); break;
        case Kind::Text: addText(c.text); break;
        case Kind::Triangles: {
          Op op;
          op.kind = Op::Geometry;
          // Positions are taken as recorded, with no transform, and the operation's texture stays
          // null, so the triangles are filled from their vertex colours alone.
          for (const auto& v : c.vertices) op.vertices.push_back({{v.position.x, v.position.y}, sdlColor(v.color), {v.uv.x, v.uv.y}});
          ops_.push_back(std::move(op));
          break;
        }
      }
    }
  }
  ~PlainSdlList() {
    // Textures belong to the renderer and the renderer draws into the surface, so they are
    // released in that order.
    for (auto& [id, t] : textures_) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }

  void draw() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const Op& op : ops_) {
      switch (op.kind) {
        case Op::Clip: SDL_RenderSetClipRect(renderer_, op.clipped ? &op.clip : nullptr); break;
        case Op::Copy:
          // Modulation is state of the texture, which several operations may share, so each copy
          // sets its own tint again.
          SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
          SDL_SetTextureAlphaMod(op.texture, op.color.a);
          SDL_RenderCopyF(renderer_, op.texture, &op.src, &op.dst);
          break;
        case Op::Geometry:
          // Geometry carries its tint in the vertices, so the texture's modulation goes back to
          // neutral. Untextured geometry has no texture to reset.
          if (op.texture) {
            SDL_SetTextureColorMod(op.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(op.texture, 255);
          }
          SDL_RenderGeometry(renderer_, op.texture, op.vertices.data(), static_cast<int>(op.vertices.size()), nullptr, 0);
          break;
      }
    }
  }

 private:
  // One prepared step. Clip reads clipped and clip; Copy reads texture, color, src and dst;
  // Geometry reads vertices and a texture that may be null.
  struct Op {
    enum Kind { Clip, Copy, Geometry } kind = Geometry;
    SDL_Texture* texture = nullptr;
    SDL_Color color{255, 255, 255, 255};
    SDL_Rect src{};
    SDL_FRect dst{};
    std::vector<SDL_Vertex> vertices;
    bool clipped = false;
    SDL_Rect clip{};
  };

  // Clamping comes first because 1.2 would give 306, which does not fit in a Uint8; 0.5 gives
  // 127.5, rounded to 128.
  static Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
  static SDL_Color sdlColor(const render::Color& c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }
  // True only for positive scaling plus translation, where two opposite corners describe the whole
  // quad. Rotation, shear and mirroring fail the test.
  static bool upright(const render::Affine2D& t) { return t.b == 0.f && t.c == 0.f && t.a > 0.f && t.d > 0.f; }

  SDL_Texture* texture(const render::BitmapPtr& bitmap) {
    if (!bitmap) return nullptr;
    // A new id inserts a null entry, filled in through the reference, so a bitmap used by many
    // calls is uploaded once.
    auto& t = textures_[bitmap->id()];
    if (!t) {
      t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, bitmap->width(), bitmap->height());
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
      SDL_UpdateTexture(t, nullptr, bitmap->data(), bitmap->width() * 4);
      bitmaps_.push_back(bitmap);
    }
    return t;
  }

  // With quads set, the mesh must come in groups of six vertices, the top left corner first and
  // the bottom right third.
  void addMesh(const render::Mesh& mesh, bool quads, const render::Affine2D& t, const render::BitmapPtr& bitmap,
               const render::Color& tint) {
    if (mesh.empty() || tint.a <= 0.f) return;
    SDL_Texture* tex = texture(bitmap);
    if (tex && quads && upright(t)) {
      const float bw = static_cast<float>(bitmap->width()), bh = static_cast<float>(bitmap->height());
      for (std::size_t i = 0; i + 5 < mesh.size(); i += 6) {
        const auto& tl = mesh[i];
        const auto& br = mesh[i + 2];
        render::Vec2 p0 = t.apply(tl.position), p1 = t.apply(br.position);
        // Rounding the corners rather than the size keeps neighbours joined: a quad from 10.4 to
        // 20.6 covers 10 to 21, and one starting at 20.6 starts at 21.
        p0 = {std::round(p0.x), std::round(p0.y)};
        p1 = {std::round(p1.x), std::round(p1.y)};
        if (p1.x <= p0.x || p1.y <= p0.y) continue;
        Op op;
        op.kind = Op::Copy;
        op.texture = tex;
        op.color = sdlColor(tint);
        op.dst = {p0.x, p0.y, p1.x - p0.x, p1.y - p0.y};
        const float sx = tl.uv.x * bw, sy = tl.uv.y * bh;
        // Normalised uv become texels: 0.25 to 0.75 of a 64 wide bitmap gives x 16 and width 32.
        op.src = {static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
                  static_cast<int>(std::lround(br.uv.x * bw - sx)), static_cast<int>(std::lround(br.uv.y * bh - sy))};
        if (op.src.w > 0 && op.src.h > 0) ops_.push_back(op);
      }
      return;
    }
    Op op;
    op.kind = Op::Geometry;
    op.texture = tex;
    const SDL_Color c = sdlColor(tint);
    for (const auto& v : mesh) {
      const render::Vec2 p = t.apply(v.position);
      op.vertices.push_back({{p.x, p.y}, c, {v.uv.x, v.uv.y}});
    }
    ops_.push_back(std::move(op));
  }

  void addImage(const render::ImageDraw& d) {
    // A partial radial fill is not made of rectangles, so it must go out as geometry even when
    // upright.
    const bool quads = !(d.mode == render::ImageMode::Filled && d.fillMethod == render::FillMethod::Radial360 && d.fillAmount < 1.f);
    addMesh(render::buildImageMesh(d), quads, d.transform, d.sprite ? d.sprite->bitmap : nullptr, d.tint);
  }

  void addTexture(const render::BitmapPtr& bitmap, const render::Rect& r, const render::Rect& uv, const render::Affine2D& t,
                  const render::Color& tint) {
    if (!bitmap || r.empty()) return;
    // This vertex order is what the copy path of addMesh relies on.
    render::Mesh m{{{r.x, r.y}, {uv.x, uv.y}},
                   {{r.right(), r.y}, {uv.right(), uv.y}},
                   {{r.right(), r.bottom()}, {uv.right(), uv.bottom()}},
                   {{r.x, r.y}, {uv.x, uv.y}},
                   {{r.right(), r.bottom()}, {uv.right(), uv.bottom()}},
                   {{r.x, r.bottom()}, {uv.x, uv.bottom()}}};
    addMesh(m, true, t, bitmap, tint);
  }

  void addText(const render::TextDraw& d) {
    if (!d.layout) return;
    const render::TextLayout& layout = *d.layout;
    float ox = d.rect.x, oy = d.rect.y;
    // The box is placed inside the rectangle: 200 wide with a box of 120 shifts by 40 when centred
    // and 80 when right-aligned. Left and top need no shift.
    if (layout.halign == render::HAlign::Center) ox += (d.rect.w - layout.boxWidth) / 2.f;
    if (layout.halign == render::HAlign::Right) ox += d.rect.w - layout.boxWidth;
    if (layout.valign == render::VAlign::Middle) oy += (d.rect.h - layout.size.y) / 2.f;
    if (layout.valign == render::VAlign::Bottom) oy += d.rect.h - layout.size.y;
    for (const render::GlyphRun& run : layout.runs) {
      const render::Rect r{run.rect.x + ox, run.rect.y + oy, run.rect.w, run.rect.h};
      // Sprite runs take the text's tint alone, bitmap runs multiply it by their own colour, and
      // runs with neither draw nothing.
      if (run.sprite) {
        render::ImageDraw img;
        img.sprite = run.sprite;
        img.rect = r;
        img.transform = d.transform;
        img.tint = d.tint;
        addImage(img);
      } else if (run.bitmap) {
        addTexture(run.bitmap, r, {0.f, 0.f, 1.f, 1.f}, d.transform, run.color * d.tint);
      }
    }
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unordered_map<std::uint64_t, SDL_Texture*> textures_;
  std::vector<render::BitmapPtr> bitmaps_;  // keeps the uploaded pixels' owners alive
  std::vector<Op> ops_;
};

}  // namespace tess::bench
