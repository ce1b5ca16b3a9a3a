// A table-sized scene (about 400 nodes: 32 cards, 4 seats, 60 texts, panels) drawn headless at
// 1280 x 720: one frame with moving cards and changing texts, and one frame with nothing changed.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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

struct Table {
  render::SpriteRegistry sprites;
  render::TextEngine text{&sprites};
  std::unique_ptr<render::HeadlessRenderer> renderer;
  World world;
  std::vector<Node*> cards;
  std::vector<Text*> texts;
  int nodes = 0;

  Table() {
    text.init();
    render::registerProceduralSprites(sprites, &text);
    renderer = render::HeadlessRenderer::create(1280, 720);
    world.resources() = {&sprites, &text, nullptr};
    world.setScreenSize({1280, 720});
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
  void frame(float dt) {
    world.update(dt);
    world.flushDestroyed();
    world.layout();
    drawWorld(world, *renderer);
  }
};

void BM_FrameWithChanges(benchmark::State& state) {
  Table table;
  int tick = 0;
  for (auto _ : state) {
    ++tick;
    for (std::size_t i = 0; i < table.cards.size(); ++i)
      table.cards[i]->transform().setLocalEulerAngles({0, 0, static_cast<float>((tick + i) % 20)});
    table.texts[static_cast<std::size_t>(tick) % table.texts.size()]->setText("Score " + std::to_string(tick % 50));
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
