/*
 * Fills the standings list and its recycled rows. InitScroller turns the standings into one data
 * container per row, with the place class worked out from the reward groups, and hands them to the
 * scroll view on its own node. Position_Item takes a container in Initialize, which serves first
 * use and reuse alike, so it has to set again whatever an earlier row may have changed.
 */
#include "tournaments/tournament_standings_list.h"

#include <fmt/format.h>

#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "tournaments/tournament_lobby_lists.h"
#include "tournaments/view_parts.h"

namespace tess::tournaments {
namespace {

namespace lm = tess::LanguageManager;

render::Color hex(const char* text) { return render::Color::fromHex(text).value_or(render::Color::white()); }

// Place colours of the classes 0, 1, 2, any other, and −1.
render::Color classColor(int cls) {
  switch (cls) {
    case 0: return hex("#B8892E");
    case 1: return hex("#7D8A94");
    case 2: return hex("#A0623A");
    case -1: return hex("#5C7468");
    default: return hex("#123428");
  }
}

}  // namespace

void Position_Item::onCreated() {
  name_ = parts::part<scene::Text>(*this, "Name");
  points_ = parts::part<scene::Text>(*this, "Points");
  games_ = parts::part<scene::Text>(*this, "Games");
  place_ = parts::part<scene::Text>(*this, "Place");
  picture_ = parts::part<scene::Image>(*this, "Rank");
  marker_ = parts::node(*this, "Marker");
}

std::string Position_Item::parts_read(const scene::Handle<scene::Text>& t) { return parts::read(t); }

void Position_Item::Initialize(const shell::IViewDataContainer* data) {
  const auto* d = dynamic_cast<const DataContainer*>(data);
  if (!d) {
    Log::error("standings: a row without its data");
    return;
  }
  parts::write(name_, d->row.name);
  parts::write(points_, fmt::format("{} {}", d->row.points, lm::Pts()));
  parts::write(games_, fmt::format("{}/{}", d->row.games, d->maxGames));
  parts::write(place_, std::to_string(d->row.place));
  class_ = d->placeClass;
  if (auto* t = place_.get()) t->setColor(classColor(class_));
  if (auto* img = picture_.get()) {
    // Classes 0 to 2 their own cup, a later rewarded group the common one, no reward none.
    const int index = class_ < 0 ? -1 : class_ > 3 ? 3 : class_;
    if (index >= 0 && static_cast<std::size_t>(index) < places_sprites.size())
      img->setSprite(places_sprites[static_cast<std::size_t>(index)]);
    // The colour is set in both cases, because a reused row may still be transparent from a place
    // without reward. Class 7 shows picture 3 in white; class -1 keeps the old sprite but hides it
    // with alpha 0.
    img->setColor(index >= 0 ? render::Color::white() : render::Color{1, 1, 1, 0});
  }
  parts::activate(marker_, d->mine);
}

bool Position_Item::marked() const {
  const scene::Node* n = marker_.get();
  return n && n->activeSelf();
}

void Position_Manager::onCreated() { list_ = node().getComponent<shell::VerticalScrollView>(); }

int Position_Manager::rowCount() const {
  const shell::VerticalScrollView* l = list_.get();
  return l && l->DataCollection() ? static_cast<int>(l->DataCollection()->size()) : 0;
}

void Position_Manager::Scroll_Up() {
  shell::VerticalScrollView* list = list_.get();
  if (!list || !list->DataCollection()) return;
  // The same rows again from the top: the list shows its first rows, its movement stopped.
  list->Initialize<Position_Item>(list->DataCollection(), shell::RowTemplate(kRowTemplate));
}

void Position_Manager::InitScroller(const StandingsRows& standings, const RewardRanges& groups) {
  shell::VerticalScrollView* list = list_.get();
  if (!list) {
    Log::error("standings: the list has no recycling list view");
    return;
  }
  shell::DataList rows;
  userRow_ = -1;
  for (std::size_t i = 0; i < standings.rows.size(); ++i) {
    auto d = std::make_shared<Position_Item::DataContainer>();
    d->row = standings.rows[i];
    d->maxGames = standings.maxGames;
    d->placeClass = placeClass(groups, d->row.place);
    // A userPosition of 0 or less marks no row, even if a row's place were 0 as well.
    d->mine = d->row.place == standings.userPosition && standings.userPosition > 0;
    // An index into the rows, not a place: with rows for places 151 to 450 and the player at 200
    // it is 49. If several rows share his place, all are marked and the last one is kept here.
    if (d->mine) userRow_ = static_cast<int>(i);
    rows.push_back(std::move(d));
  }
  auto data = std::make_shared<shell::DataList>(std::move(rows));
  // The extra argument makes the view open at the player's row; without it the list starts at the
  // top.
  if (userRow_ >= 0) {
    list->Initialize<Position_Item>(std::move(data), shell::RowTemplate(kRowTemplate), userRow_);
  } else {
    list->Initialize<Position_Item>(std::move(data), shell::RowTemplate(kRowTemplate));
  }
}

}  // namespace tess::tournaments
