// A table-sized scene (about 400 nodes: 32 cards, 4 seats, 60 texts, panels) at 1280 x 720, its
// frame split in two:
//
//   BM_CpuSide      update, layout and the draw list (what the frame asks the renderer to draw,
//                   recorded) for a frame with 32 cards turning and one text changing.
//                   Goal: at most 1 ms.
//   BM_Drawing      that draw list drawn by the software renderer (the headless target), beside the
//                   same list drawn with plain SDL calls prepared beforehand (textures uploaded,
//                   vertices and rectangles computed: only SDL's own work is left).
//                   Goal: within 1.2x of plain SDL.
//   BM_FrameWithChanges / BM_FrameUnchanged   the whole frame, drawn.
//
// The ratios to the goals are printed as counters.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/geometry.h"
#include "platform/render/recording_renderer.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/sprites.h"
#include "platform/render/text.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/scene/layout.h"
#include "platform/scene/scene_renderer.h"
#include "platform/scene/text.h"
#include "platform/scene/world.h"

namespace {

using namespace tess;
using namespace tess::scene;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kCpuGoalMs = 1.0;
constexpr double kDrawingGoalRatio = 1.2;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct Table {
  render::SpriteRegistry sprites;
  render::TextEngine text{&sprites};
  std::unique_ptr<render::HeadlessRenderer> renderer;
  render::RecordingRenderer recorder{{static_cast<float>(kWidth), static_cast<float>(kHeight)}};
  World world;
  std::vector<Node*> cards;
  std::vector<Text*> texts;
  int nodes = 0;
  int tick = 0;

  Table() {
    text.init();
    render::registerProceduralSprites(sprites, &text);
    renderer = render::HeadlessRenderer::create(kWidth, kHeight);
    world.resources() = {&sprites, &text, nullptr};
    world.setScreenSize({kWidth, kHeight});
    Scene& s = world.createScene("table");
    Node* canvas = s.createRoot("canvas");
    canvas->addComponent<Canvas>();
    Node* felt = add(canvas, "felt");
    felt->transform().stretchToParent();
    felt->addComponent<Image>()->setSprite(sprites.find("white"));
    // 4 seats: avatar, name plate, level badge, score, timer ring, signs.
    for (int seat = 0; seat < 4; ++seat) {
      Node* s = add(canvas, "seat");
      s->transform().setAnchoredPosition({seat % 2 ? (seat == 1 ? -800.f : 800.f) : 0.f, seat % 2 ? 0.f : (seat == 0 ? -380.f : 380.f)});
      s->transform().setSizeDelta({220, 260});
      for (int i = 0; i < 12; ++i) {
        Node* part = add(s, "part");
        part->transform().setSizeDelta({60, 60});
        part->transform().setAnchoredPosition({static_cast<float>(i % 4) * 50 - 75, static_cast<float>(i / 4) * 50 - 50});
        part->addComponent<Image>()->setSprite(sprites.find(i % 3 ? "panel/small" : "circle"));
      }
      for (int t = 0; t < 5; ++t) label(s, "Seat " + std::to_string(seat) + " line " + std::to_string(t));
    }
    // 32 cards with a face, a back and two shadows each.
    for (int suit = 0; suit < 4; ++suit)
      for (int rank = 0; rank < 8; ++rank) {
        Node* card = add(canvas, "card");
        card->transform().setSizeDelta({180, 252});
        card->transform().setAnchoredPosition({static_cast<float>(rank - 4) * 120.f, static_cast<float>(suit - 2) * 90.f});
        card->addComponent<Image>()->setSprite(sprites.find(render::cardSpriteName(suit, rank)));
        for (const char* part : {"shadow0", "shadow1", "back"}) {
          Node* p = add(card, part);
          p->transform().stretchToParent();
          p->setActive(false);
        }
        cards.push_back(card);
      }
    // Panels with texts in layout groups until there are about 400 nodes and 60 texts.
    while (texts.size() < 60) {
      Node* panel = add(canvas, "panel");
      panel->transform().setSizeDelta({400, 300});
      panel->addComponent<Image>()->setSprite(sprites.find("panel"));
      auto* group = panel->addComponent<VerticalLayoutGroup>();
      group->spacing = 4;
      for (int i = 0; i < 5; ++i) label(panel, "Panel row " + std::to_string(texts.size()));
    }
    while (nodes < 400) add(canvas, "filler")->transform().setSizeDelta({10, 10});
    frame(0);
    // Every score text laid out once, as a table that has been running for a while has them.
    for (int i = 0; i < 50; ++i) {
      change();
      frame(1.f / 60.f);
    }
    // Then the cards lie upright again: the table a frame with nothing changed draws.
    for (Node* card : cards) card->transform().setLocalEulerAngles({0, 0, 0});
    frame(1.f / 60.f);
  }

  Node* add(Node* parent, const char* name) {
    ++nodes;
    return parent->createChild(name);
  }
  void label(Node* parent, std::string s) {
    Node* n = add(parent, "label");
    n->transform().setSizeDelta({200, 30});
    auto* t = n->addComponent<Text>();
    t->setText(std::move(s));
    t->setFontSize(22);
    texts.push_back(t);
  }
  // 32 cards turning and one score changing.
  void change() {
    ++tick;
    for (std::size_t i = 0; i < cards.size(); ++i)
      cards[i]->transform().setLocalEulerAngles({0, 0, static_cast<float>((static_cast<std::size_t>(tick) + i) % 20)});
    texts[static_cast<std::size_t>(tick) % texts.size()]->setText("Score " + std::to_string(tick % 50));
  }
  void update(float dt) {
    world.update(dt);
    world.flushDestroyed();
  }
  // The draw list of the frame, recorded.
  const std::vector<render::RecordingRenderer::Call>& drawList() {
    drawWorld(world, recorder);
    return recorder.calls();
  }
  void frame(float dt) {
    update(dt);
    world.layout();
    drawWorld(world, *renderer);
  }
};

// Draws a recorded list through a renderer, with the clips it was recorded under.
void replay(const std::vector<render::RecordingRenderer::Call>& calls, render::Renderer& renderer) {
  using Kind = render::RecordingRenderer::Kind;
  renderer.beginFrame(render::Color::black());
  bool clipped = false;
  render::Rect clip;
  for (const auto& c : calls) {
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
  explicit PlainSdlList(const std::vector<render::RecordingRenderer::Call>& calls) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    using Kind = render::RecordingRenderer::Kind;
    for (const auto& c : calls) {
      Op clipOp;
      clipOp.kind = Op::Clip;
      clipOp.clipped = c.clipped;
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
          for (const auto& v : c.vertices) op.vertices.push_back({{v.position.x, v.position.y}, sdlColor(v.color), {v.uv.x, v.uv.y}});
          ops_.push_back(std::move(op));
          break;
        }
      }
    }
  }
  ~PlainSdlList() {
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
          SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
          SDL_SetTextureAlphaMod(op.texture, op.color.a);
          SDL_RenderCopyF(renderer_, op.texture, &op.src, &op.dst);
          break;
        case Op::Geometry:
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

  static Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
  static SDL_Color sdlColor(const render::Color& c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }
  static bool upright(const render::Affine2D& t) { return t.b == 0.f && t.c == 0.f && t.a > 0.f && t.d > 0.f; }

  SDL_Texture* texture(const render::BitmapPtr& bitmap) {
    if (!bitmap) return nullptr;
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
        p0 = {std::round(p0.x), std::round(p0.y)};
        p1 = {std::round(p1.x), std::round(p1.y)};
        if (p1.x <= p0.x || p1.y <= p0.y) continue;
        Op op;
        op.kind = Op::Copy;
        op.texture = tex;
        op.color = sdlColor(tint);
        op.dst = {p0.x, p0.y, p1.x - p0.x, p1.y - p0.y};
        const float sx = tl.uv.x * bw, sy = tl.uv.y * bh;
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
    const bool quads = !(d.mode == render::ImageMode::Filled && d.fillMethod == render::FillMethod::Radial360 && d.fillAmount < 1.f);
    addMesh(render::buildImageMesh(d), quads, d.transform, d.sprite ? d.sprite->bitmap : nullptr, d.tint);
  }

  void addTexture(const render::BitmapPtr& bitmap, const render::Rect& r, const render::Rect& uv, const render::Affine2D& t,
                  const render::Color& tint) {
    if (!bitmap || r.empty()) return;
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
    if (layout.halign == render::HAlign::Center) ox += (d.rect.w - layout.boxWidth) / 2.f;
    if (layout.halign == render::HAlign::Right) ox += d.rect.w - layout.boxWidth;
    if (layout.valign == render::VAlign::Middle) oy += (d.rect.h - layout.size.y) / 2.f;
    if (layout.valign == render::VAlign::Bottom) oy += d.rect.h - layout.size.y;
    for (const render::GlyphRun& run : layout.runs) {
      const render::Rect r{run.rect.x + ox, run.rect.y + oy, run.rect.w, run.rect.h};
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

void BM_CpuSide(benchmark::State& state) {
  Table table;
  double update = 0, layout = 0, list = 0, total = 0;
  std::size_t draws = 0;
  for (auto _ : state) {
    table.change();
    const auto start = Clock::now();
    table.update(1.f / 60.f);
    const auto afterUpdate = Clock::now();
    table.world.layout();
    const auto afterLayout = Clock::now();
    draws = table.drawList().size();
    const auto end = Clock::now();
    update += std::chrono::duration<double>(afterUpdate - start).count();
    layout += std::chrono::duration<double>(afterLayout - afterUpdate).count();
    list += std::chrono::duration<double>(end - afterLayout).count();
    const double frame = std::chrono::duration<double>(end - start).count();
    total += frame;
    state.SetIterationTime(frame);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["update_ms"] = update / n * 1e3;
  state.counters["layout_ms"] = layout / n * 1e3;
  state.counters["drawlist_ms"] = list / n * 1e3;
  state.counters["draws"] = static_cast<double>(draws);
  state.counters["nodes"] = table.nodes;
  state.counters["goal_ms"] = kCpuGoalMs;
  state.counters["ratio_to_goal"] = total / n * 1e3 / kCpuGoalMs;
}
BENCHMARK(BM_CpuSide)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Drawing(benchmark::State& state) {
  Table table;
  table.change();
  table.update(1.f / 60.f);
  table.world.layout();
  const auto calls = table.drawList();
  PlainSdlList plain(calls);
  // Both warmed: textures uploaded, glyphs laid out.
  replay(calls, *table.renderer);
  plain.draw();
  double ours = 0, baseline = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    replay(calls, *table.renderer);
    const double drawn = secondsSince(start);
    start = Clock::now();
    plain.draw();
    baseline += secondsSince(start);
    ours += drawn;
    state.SetIterationTime(drawn);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["plain_sdl_ms"] = baseline / n * 1e3;
  state.counters["ratio_to_plain_sdl"] = ours / baseline;
  state.counters["goal_ratio"] = kDrawingGoalRatio;
}
BENCHMARK(BM_Drawing)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FrameWithChanges(benchmark::State& state) {
  Table table;
  for (auto _ : state) {
    table.change();
    table.frame(1.f / 60.f);
  }
  state.counters["nodes"] = table.nodes;
}
BENCHMARK(BM_FrameWithChanges)->Unit(benchmark::kMillisecond);

void BM_FrameUnchanged(benchmark::State& state) {
  Table table;
  for (auto _ : state) table.frame(1.f / 60.f);
  state.counters["nodes"] = table.nodes;
}
BENCHMARK(BM_FrameUnchanged)->Unit(benchmark::kMillisecond);

}  // namespace
