/*
 * Shows past tournaments as rows of a recycling list. The manager copies every history record into
 * a data container and gives the list view the whole collection with the row template; a row then
 * receives its container and writes it into the parts it looked up on creation. A row's place
 * becomes an entry from 0 to 3, which picks both its colour and its picture.
 */
#include "tournaments/tournament_history_list.h"

#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "tournaments/view_parts.h"

namespace tess::tournaments {
namespace {

namespace lm = tess::LanguageManager;

// An entry past 3 takes the common colour; white appears only if the colour string cannot be read.
render::Color entryColor(std::size_t entry) {
  static const char* kColors[] = {"#B8892E", "#7D8A94", "#A0623A", "#123428"};
  return render::Color::fromHex(kColors[entry < 4 ? entry : 3]).value_or(render::Color::white());
}

}  // namespace

// The range is tested before the cast, so a negative place cannot turn into a huge index: 2 gives
// 1, while 0, -1 and 7 give 3.
std::size_t historyPlaceEntry(std::int32_t place) {
  return place >= 1 && place <= 3 ? static_cast<std::size_t>(place - 1) : 3;
}

void History_Item::onCreated() {
  name_ = parts::part<scene::Text>(*this, "Name");
  date_ = parts::part<scene::Text>(*this, "Date");
  reward_ = parts::part<scene::Text>(*this, "Reward");
  position_ = parts::part<scene::Text>(*this, "Position");
  place_ = parts::part<scene::Text>(*this, "Place");
  placeImage_ = parts::part<scene::Image>(*this, "PlaceImage");
}

// Also runs when a row is reused, through ReInitialize, so each text is written again and an empty
// reward becomes a dash instead of leaving the previous row's text.
void History_Item::Initialize(const shell::IViewDataContainer* data) {
  const auto* d = dynamic_cast<const DataContainer*>(data);
  if (!d) {
    Log::error("history: a row without its data");
    return;
  }
  parts::write(name_, d->row.name);
  parts::write(date_, d->row.date);
  parts::write(reward_, d->row.reward.empty() ? "-" : d->row.reward);
  parts::write(position_, std::to_string(d->row.place));
  parts::write(place_, lm::Tournament_Place());
  entry_ = historyPlaceEntry(d->row.place);
  if (auto* t = position_.get()) t->setColor(entryColor(entry_));
  if (auto* t = place_.get()) t->setColor(entryColor(entry_));
  // The pictures come from the template and may be fewer than four; without one for this entry the
  // image keeps its current sprite.
  if (auto* img = placeImage_.get(); img && entry_ < places_sprites.size()) img->setSprite(places_sprites[entry_]);
}

std::string History_Item::nameText() const { return parts::read(name_); }
std::string History_Item::positionText() const { return parts::read(position_); }

void History_Manager::onCreated() { list_ = node().getComponent<shell::VerticalScrollView>(); }

// Gives 0 both when the list view is missing and when it has no collection yet.
int History_Manager::rowCount() const {
  const shell::VerticalScrollView* l = list_.get();
  return l && l->DataCollection() ? static_cast<int>(l->DataCollection()->size()) : 0;
}

void History_Manager::InitScroller(const std::vector<HistoryRow>& rows) {
  shell::VerticalScrollView* list = list_.get();
  if (!list) {
    Log::error("history: the list has no recycling list view");
    return;
  }
  auto data = std::make_shared<shell::DataList>();
  for (const HistoryRow& r : rows) {
    auto d = std::make_shared<History_Item::DataContainer>();
    d->row = r;
    data->push_back(std::move(d));
  }
  list->Initialize<History_Item>(std::move(data), shell::RowTemplate(kRowTemplate));
}

}  // namespace tess::tournaments
