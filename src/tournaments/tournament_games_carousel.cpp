/*
 * Builds a horizontal row of game cells and keeps one of them centred and playable.
 * Status_Scroller::Init makes the cells from the point texts, or stores its arguments until
 * onEnable if the node is hidden. Focusing a cell moves the content and sets centred_, which
 * decides whose PLAY press becomes OnGamePlay. A drag clears the centre, its end focuses the
 * nearest cell, and onUpdate rescales the cells from their current distance.
 */
#include "tournaments/tournament_games_carousel.h"

#include <cmath>

#include <fmt/format.h>

#include "localisation/texts.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/selectable.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"
#include "shell/node_tweens.h"
#include "tournaments/view_parts.h"

namespace tess::tournaments {
namespace {

namespace lm = tess::LanguageManager;

// The three backgrounds stand for a played game, the next game and a later one; each falls back to
// white if its hex text does not parse.
const render::Color kNormal = render::Color::fromHex("#1E5A40").value_or(render::Color::white());
const render::Color kNext = render::Color::fromHex("#B8892E").value_or(render::Color::white());
const render::Color kLater = render::Color::fromHex("#16402F").value_or(render::Color::white());

}  // namespace

// ---- a cell -------------------------------------------------------------------------------------

void Item_Status::onCreated() {
  number_ = parts::part<scene::Text>(*this, "Number");
  points_ = parts::part<scene::Text>(*this, "Points");
  play_ = parts::node(*this, "Play");
  playLabel_ = parts::part<scene::Text>(*this, "Play/Label");
  back_ = node().getComponent<scene::Image>();
  scene::Handle<Item_Status> self(this);
  // One listener for the cell's life: enabling and disabling never adds another.
  if (auto* b = parts::part<scene::Button>(*this, "Play")) {
    clicks_ += b->onClick.subscribe([self] {
      if (auto* s = self.get()) s->onPlay.raise();
    });
  }
}

// Shows the PLAY node for the next game alone; other kinds keep it hidden, and the points text is
// empty unless the game was played.
void Item_Status::Reload(const GameCell& cell) {
  cell_ = cell;
  parts::write(number_, fmt::format("{} {}", lm::Tournament_Game(), cell.number));
  parts::write(points_, cell.kind == GameCell::Kind::Played ? fmt::format("{} {}", cell.points, lm::Pts()) : "");
  parts::write(playLabel_, lm::Tournament_GameList_Play());
  parts::activate(play_, cell.kind == GameCell::Kind::Play);
  if (auto* img = back_.get())
    img->setColor(cell.kind == GameCell::Kind::Play ? kNext : cell.kind == GameCell::Kind::Played ? kNormal : kLater);
  // A fresh cell starts with PLAY disabled; lightCentre enables it once the cell is the centred
  // one.
  Set_Button(false);
}

// Changes whether the button takes presses, not whether it shows, so lightCentre can call it on
// cells of any kind without revealing a PLAY.
void Item_Status::Set_Button(bool enabled) {
  scene::Node* n = play_.get();
  if (auto* b = n ? n->getComponent<scene::Button>() : nullptr) b->setInteractable(enabled);
}

bool Item_Status::playShown() const {
  const scene::Node* n = play_.get();
  return n && n->activeSelf();
}

bool Item_Status::playEnabled() const {
  scene::Node* n = play_.get();
  auto* b = n ? n->getComponent<scene::Button>() : nullptr;
  return playShown() && b && b->interactable();
}

std::string Item_Status::pointsText() const { return parts::read(points_); }

// ---- the carousel -----------------------------------------------------------------------------------

void Status_Scroller::onCreated() { scroll_ = node().getComponent<scene::ScrollRect>(); }

scene::Node* Status_Scroller::content() const {
  auto* s = scroll_.get();
  return s ? s->content.get() : nullptr;
}

void Status_Scroller::onEnable() {
  if (!pending_) return;
  // The stored arguments are taken out and cleared before Init runs, because Init stores them
  // again if the node is still not active in the hierarchy.
  auto [points, games] = std::move(*pending_);
  pending_.reset();
  Init(points, games);
}

void Status_Scroller::Init(const std::vector<std::string>& points, int gamesCount) {
  // Cells made under a hidden node would be filled only once shown: built when the carousel shows.
  if (!node().activeInHierarchy()) {
    // A second call while hidden replaces the first, so only the latest data is built.
    pending_.emplace(points, gamesCount);
    return;
  }
  scene::Node* c = content();
  scene::World* world = node().world();
  if (!c || !world) {
    Log::error("tournaments: the games carousel has no content to build its cells in");
    return;
  }
  // A focus move still running from the former cells would otherwise go on shifting the content
  // after it is placed below.
  tween::kill(kTweenId);
  for (scene::Node* child : c->children()) child->destroy();  // a copy of the list
  cells_.clear();
  plays_.clear();
  centred_ = -1;
  const auto cells = gameCells(points, gamesCount);
  // Cells lie evenly around the content's middle: 3 cells give a width of 690 and x positions of
  // -230, 0 and 230.
  const float width = kCellStep * static_cast<float>(cells.size());
  c->transform().setSizeDelta({width, c->transform().sizeDelta().y});
  scene::Handle<Status_Scroller> self(this);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    scene::Node* made = scene::instantiate(*world, kCellTemplate, c);
    auto* cell = made ? made->getComponent<Item_Status>() : nullptr;
    if (!cell) {
      Log::error("tournaments: the template {} gave no game cell", kCellTemplate);
      if (made) made->destroy();
      continue;
    }
    made->setName(fmt::format("Game{}", cells[i].number));
    made->transform().setAnchoredPosition({-0.5f * width + kCellStep * (static_cast<float>(i) + 0.5f), 0.f});
    cell->Reload(cells[i]);
    // The index is taken before the cell is appended, so it is the cell's place in cells_, the
    // same numbering centred_ uses, even if an earlier template failed and was skipped.
    plays_ += cell->onPlay.subscribe([self, index = static_cast<int>(cells_.size())] {
      auto* s = self.get();
      // Only the centred cell's PLAY starts a game.
      if (s && s->centred_ == index) s->PlayTheGame();
    });
    cells_.emplace_back(cell);
  }
  if (auto* s = scroll_.get()) s->stopMovement();
  drag_ = false;
  // Zero seconds places the content at once, without a visible slide when the carousel opens.
  focus(centreCell(cells), 0.f);
}

// The cell's x plus the content's x is its offset from the centre. A cell at 230 with the content
// at 0 is 230 / 50 = 4.6 away; with the content at -230 it is 0. A missing cell gets a huge
// distance.
float Status_Scroller::distanceOf(int index) const {
  const scene::Node* c = content();
  if (!c || index < 0 || index >= static_cast<int>(cells_.size())) return 1e9f;
  const Item_Status* cell = cells_[static_cast<std::size_t>(index)].get();
  if (!cell) return 1e9f;
  return std::fabs(cell->node().transform().anchoredPosition().x + c->transform().anchoredPosition().x) / kWorldUnit;
}

int Status_Scroller::nearest() const {
  int best = -1;
  float bestDistance = 1e9f;
  for (int i = 0; i < static_cast<int>(cells_.size()); ++i) {
    const float d = distanceOf(i);
    // The strict comparison keeps the lower index on a tie and never picks a missing cell, whose
    // distance equals the starting value. Without usable cells the result is -1.
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

void Status_Scroller::focus(int index, float seconds) {
  scene::Node* c = content();
  if (!c || index < 0 || index >= static_cast<int>(cells_.size())) return;
  const Item_Status* cell = cells_[static_cast<std::size_t>(index)].get();
  if (!cell) return;
  // Moving the content by the opposite of the cell's x brings their sum, and so the distance, to
  // 0.
  const float x = -cell->node().transform().anchoredPosition().x;
  if (seconds <= 0.f) {
    auto p = c->transform().anchoredPosition();
    c->transform().setAnchoredPosition({x, p.y});
  } else {
    shell::moveAnchoredX(c, x, seconds).setId(kTweenId);
  }
  // The cell becomes playable as soon as the move starts, not when it ends.
  lightCentre(index);
}

// An index of -1 matches no cell, so it disables every PLAY.
void Status_Scroller::lightCentre(int index) {
  centred_ = index;
  for (int i = 0; i < static_cast<int>(cells_.size()); ++i)
    if (auto* cell = cells_[static_cast<std::size_t>(i)].get()) cell->Set_Button(i == index);
}

void Status_Scroller::onBeginDrag(scene::PointerEvent&) {
  // The running move is stopped so that it does not pull against the finger, and no cell is
  // playable until the drag ends.
  tween::kill(kTweenId);
  drag_ = true;
  lightCentre(-1);
}

void Status_Scroller::onEndDrag(scene::PointerEvent&) {
  drag_ = false;
  // Inertia would compete with the focus move that starts next.
  if (auto* s = scroll_.get()) s->stopMovement();
  focus(nearest(), kFocusSeconds);
}

// Recomputed from positions on each update, so the scale follows a drag, a focus move and a direct
// placement alike.
void Status_Scroller::onUpdate(float) {
  for (int i = 0; i < static_cast<int>(cells_.size()); ++i) {
    if (auto* cell = cells_[static_cast<std::size_t>(i)].get()) {
      const float s = cellScale(distanceOf(i));
      cell->node().transform().setLocalScale({s, s, 1.f});
    }
  }
}

}  // namespace tess::tournaments
