/*
 * Builds the popup's rows and runs its fades. Initialize turns the store's point table into row
 * nodes under the grid and keeps handles to them, which clearRows uses to destroy them. Opening
 * fades the canvas group in and then lets it take pointer input; closing takes input away first,
 * fades out, and drops the rows last. A row writes through the text handles that its onCreated
 * looked up.
 */
#include "tournaments/tournament_calculations.h"

#include <fmt/format.h>

#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/core/optional_call.h"
#include "platform/scene/node.h"
#include "platform/scene/template_library.h"
#include "platform/scene/while_alive.h"
#include "platform/scene/world.h"
#include "shell/node_tweens.h"
#include "tournaments/view_parts.h"

namespace tess::tournaments {

namespace lm = LanguageManager;

void TournamentCalculationsItem::onCreated() {
  title_ = parts::part<scene::Text>(*this, "Title");
  points_ = parts::part<scene::Text>(*this, "Points");
}

void TournamentCalculationsItem::Initialize(const DataContainer& data) {
  parts::write(title_, fmt::format("{}. {}", data.position, data.text));
  parts::write(points_, data.points);
}

std::string TournamentCalculationsItem::titleText() const { return parts::read(title_); }
std::string TournamentCalculationsItem::pointsText() const { return parts::read(points_); }

void TournamentCalculationsPopup::onCreated() {
  group_ = node().getComponent<scene::CanvasGroup>();
  // Both fades work on this group, so one is added when the node has none.
  if (!group_) group_ = node().addComponent<scene::CanvasGroup>();
  group_->setAlpha(0.f);
  group_->setBlocksRaycasts(false);
  grid_ = parts::node(*this, "Panel/Grid");
  scene::Handle<TournamentCalculationsPopup> self(this);
  if (auto* close = parts::part<scene::Button>(*this, "Panel/Close"))
    clicks_ += close->onClick.subscribe(scene::whileAlive(self, &TournamentCalculationsPopup::CloseButtonListener));
}

void TournamentCalculationsPopup::Initialize(const TournamentStore& store) {
  // Clearing comes before the checks below, so a call without a table or grid leaves no rows from
  // an earlier opening.
  clearRows();
  const auto& points = store.Points();
  scene::Node* grid = grid_.get();
  scene::World* w = node().world();
  if (!points || !grid || !w) return;
  int n = 1;
  for (const auto& [type, value] : *points) {
    scene::Node* row = scene::instantiate(*w, kRowTemplate, grid);
    auto* item = row ? row->getComponent<TournamentCalculationsItem>() : nullptr;
    // A failed row ends the build; rows made before it stay on show.
    if (!item) {
      Log::error("tournaments: the template {} gave no row", kRowTemplate);
      return;
    }
    // A second entry worth 50 gives a title starting "2. " and points starting "50 ".
    item->Initialize({n, lm::CalculationItem(type), fmt::format("{} {}", value, lm::CalculationItemPoints())});
    _items.emplace_back(item);
    ++n;
  }
}

Task TournamentCalculationsPopup::show(shell::Action beforeShow, shell::Action afterShow) {
  callIfSet(beforeShow);
  tween::Tween fade = shell::fadeGroup(group_.get(), 1.f, kFadeSeconds).setId(animationId());
  co_await fade;
  if (auto* g = group_.get()) g->setBlocksRaycasts(true);
  callIfSet(afterShow);
}

Task TournamentCalculationsPopup::hide(shell::Action beforeHide, shell::Action afterHide) {
  callIfSet(beforeHide);
  if (auto* g = group_.get()) g->setBlocksRaycasts(false);
  tween::Tween fade = shell::fadeGroup(group_.get(), 0.f, kFadeSeconds).setId(animationId());
  co_await fade;
  // The rows stay until the fade is over, so they fade with the panel, and are gone before
  // afterHide runs.
  clearRows();
  callIfSet(afterHide);
}

void TournamentCalculationsPopup::clearRows() {
  for (const auto& item : _items)
    if (auto* i = item.get()) i->node().destroy();
  _items.clear();
}

}  // namespace tess::tournaments
