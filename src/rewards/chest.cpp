/*
 * Plays a chest's sequence over nodes found by name in its template. Creation gathers the nodes
 * and records where the chips rest, and Reset returns everything to that state. Show brings the
 * chest in and shakes it; Open stops whatever is running, blows the chest open and starts one
 * colourReward task for each non-zero colour, staggered by a growing delay. Tasks reach the chest
 * through a handle and look it up again after each wait, because it may be destroyed in between.
 */
#include "rewards/chest.h"

#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/graphic.h"
#include "platform/scene/node.h"
#include "platform/scene/particle_emitter.h"
#include "rewards/chip_flight.h"
#include "shell/node_tweens.h"

namespace tess::rewards {
namespace {

// Indexed by the Colour enum, so the order must match it. The names also form the node names: Red
// gives "ChipsRed", "ScoreRed" and "CollectRed".
constexpr const char* kColourNames[] = {"Red", "Green", "Gold"};

}  // namespace

void ChestController::onCreated() {
  scene::Node& root = node();
  chestAnimation = scene::Handle<scene::AnimationPlayer>(root.getComponent<scene::AnimationPlayer>());
  if (scene::Node* p = root.find("Burst")) chestParticleSystem = scene::Handle<scene::ParticleEmitter>(p->getComponent<scene::ParticleEmitter>());
  for (int c = 0; c < 3; ++c) {
    const std::string name = kColourNames[c];
    if (scene::Node* list = root.find("Chips" + name))
      for (scene::Node* chip : list->children()) chips[static_cast<std::size_t>(c)].emplace_back(chip);
    if (scene::Node* t = root.find("Score" + name)) scoreTexts[static_cast<std::size_t>(c)] = scene::Handle<scene::Text>(t->getComponent<scene::Text>());
    collects[static_cast<std::size_t>(c)] = root.find("Collect" + name);
    // Missing parts are only logged. The handles stay empty, and the methods below test each one
    // before using it.
    if (!scoreTexts[static_cast<std::size_t>(c)] || !collects[static_cast<std::size_t>(c)])
      Log::error("chest: the template has no score or collect node for {} under \"{}\"", name, root.name());
  }
  if (scene::Node* list = root.find("Destinations"))
    for (scene::Node* d : list->children()) destinationRects.emplace_back(d);
  if (!chestAnimation) Log::error("chest: \"{}\" has no animation", root.name());
  // Must follow the filling of chips: the positions are taken once, and Reset reads initial with
  // the indices of chips.
  record();
}

// Takes the rest positions a single time, so a later call made while chips are in flight can't
// store a mid-air position as the rest one.
void ChestController::record() {
  if (recorded_) return;
  recorded_ = true;
  for (std::size_t c = 0; c < 3; ++c) {
    initial[c].clear();
    for (const auto& h : chips[c]) {
      // An empty handle still gets a zero entry, which keeps initial[c][j] paired with
      // chips[c][j].
      const scene::Vec2 p = h ? h->transform().anchoredPosition() : scene::Vec2{};
      initial[c].push_back({p.x, p.y, 0.f});
    }
  }
}

std::string ChestController::amountText(Colour c) const {
  const scene::Text* t = scoreTexts[static_cast<std::size_t>(c)].get();
  return t ? t->text() : std::string();
}

void ChestController::Reset() {
  record();
  // Stopped before the nodes are put back, or a running sequence could start moving them again.
  stopAllTasks();
  started_.clear();
  for (std::size_t c = 0; c < 3; ++c) {
    if (scene::Text* t = scoreTexts[c].get()) {
      t->node().setActive(false);
      t->node().transform().setAnchoredPosition({0.f, -10.f});
      render::Color col = t->color();
      col.a = 1.f;
      t->setColor(col);
    }
    for (std::size_t j = 0; j < chips[c].size(); ++j) {
      scene::Node* chip = chips[c][j].get();
      if (!chip) continue;
      // A tween still running on the chip would overwrite the colour and position set just below.
      tween::killTarget(chip->lifetimeToken());
      if (auto* g = chip->getComponent<scene::Graphic>()) g->setColor(render::Color::white());
      chip->transform().setAnchoredPosition({initial[c][j].x, initial[c][j].y});
      chip->setActive(false);
    }
  }
  if (scene::AnimationPlayer* a = chestAnimation.get()) {
    if (a->play("chest_start")) {
      a->setNormalizedTime(0.f);
      // The speed stays at -1 after this, which is why Show and Open set it to 1 before they play
      // a clip.
      a->setSpeed(-1.f);
      a->stop();
      a->play("chest_start");
    }
  }
}

// Show(0.5) starts "chest_start" after 0.5 seconds and "chest_shake" one second later, at 1.5.
void ChestController::Show(float delay) {
  // The lambda captures nothing and takes its values as parameters: those are copied into the
  // coroutine's frame, while captures would die with the temporary lambda at the first wait.
  startTask([](scene::Handle<ChestController> self, float wait) -> Task {
    co_await WaitSeconds(wait);
    if (auto* c = self.get())
      if (auto* a = c->chestAnimation.get()) {
        a->setSpeed(1.f);
        a->play("chest_start");
      }
    co_await WaitSeconds(1.0);
    if (auto* c = self.get())
      if (auto* a = c->chestAnimation.get()) a->play("chest_shake");
  }(scene::Handle<ChestController>(this), delay));
}

void ChestController::Open(int redCount, int greenCount, int goldCount) {
  const int counts[3] = {redCount, greenCount, goldCount};
  for (std::size_t c = 0; c < 3; ++c)
    if (scene::Text* t = scoreTexts[c].get()) t->setText(std::to_string(counts[c]));
  // Also ends a Show that is still waiting, so its shake can't play over the opening.
  stopAllTasks();
  started_.clear();
  startTask([](scene::Handle<ChestController> self, std::array<int, 3> n) -> Task {
    if (auto* c = self.get())
      if (auto* a = c->chestAnimation.get()) {
        a->stop();
        a->setSpeed(1.f);
        a->play("chest_blow");
      }
    co_await WaitSeconds(kBlowSeconds);
    ChestController* c = self.get();
    if (!c) co_return;
    if (auto* p = c->chestParticleSystem.get()) p->play();
    float delay = 0.f;
    for (int colour = 0; colour < 3; ++colour) {
      // A colour without chips takes no slot. Open(5, 0, 3) starts red at 0 and gold at 2 seconds,
      // both counted from the end of the blow.
      if (n[static_cast<std::size_t>(colour)] == 0) continue;
      c->started_.emplace_back(static_cast<Colour>(colour), delay);
      c->startTask(c->colourReward(static_cast<Colour>(colour), delay));
      delay += kColourGap;
    }
  }(scene::Handle<ChestController>(this), std::array<int, 3>{redCount, greenCount, goldCount}));
}

// Runs one colour: raises its amount text, sends its chips off and fades the text once the flight
// reports its end.
Task ChestController::colourReward(Colour colour, float delay) {
  scene::Handle<ChestController> self(this);
  co_await WaitSeconds(delay);
  ChestController* c = self.get();
  if (!c) co_return;
  const auto i = static_cast<std::size_t>(colour);
  if (scene::Text* t = c->scoreTexts[i].get()) {
    t->node().setActive(true);
    shell::moveAnchoredY(&t->node(), 325.f, 0.8f).setEase(tween::Ease::OutQuart);
  }
  scene::Vec3 to{};
  // The target is the caller's point if it gives one, else the chest's own collect node, else the
  // world origin.
  std::optional<scene::Vec3> target = c->collectPoint ? c->collectPoint(colour) : std::nullopt;
  if (target) {
    to = *target;
  } else if (scene::Node* n = c->collects[i].get()) {
    to = n->transform().worldPosition();
  }
  // Shared with the flight's callback, so the flag stays valid whichever of the two tasks ends
  // first.
  auto landed = std::make_shared<bool>(false);
  c->startTask(flyChips({c->chips[i], c->destinationRects, to}, c->random, [landed] { *landed = true; }));
  // The second condition ends the wait when the chest is gone, as the callback might then never
  // come.
  WaitUntil done{[self, landed] { return *landed || !self.get(); }};
  co_await done;
  if (ChestController* again = self.get())
    if (scene::Text* t = again->scoreTexts[i].get()) {
      render::Color col = t->color();
      col.a = 0.f;
      shell::colorTo(t, col, 0.2f);
    }
}

void registerChest(scene::ComponentRegistry& registry) { registry.add<ChestController>("ChestController"); }

}  // namespace tess::rewards
