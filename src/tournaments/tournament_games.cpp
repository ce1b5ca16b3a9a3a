/*
 * Turns a tournament's score record into a row of game cells with a progress text and bar.
 * TournamentGames picks the three-cell view or the grid by the count of games, listens to that
 * view's onBuilt and hands it the data. The shared build asks the view's prepareCells for cells,
 * fills them, runs afterBuild and raises onBuilt, which carries the played count back to the
 * progress display. Later changes of the store's joined tournaments enter through OnTournamentData
 * and run the same build. A press on the lit cell goes to the Tournament model.
 */
#include "tournaments/tournament_games.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/template_library.h"
#include "platform/scene/while_alive.h"
#include "platform/scene/world.h"
#include "tournaments/tournament_model.h"
#include "tournaments/view_parts.h"

namespace tess::tournaments {

namespace lm = LanguageManager;

std::string playedScoreText(std::int32_t score, bool big) {
  const std::int32_t shown = std::max<std::int32_t>(score, 0);
  // The score and its label share one text part, so their two sizes are set by tags inside the
  // string.
  if (big) return fmt::format("<size=52>{}</size>\n<size=32>{}</size>", shown, lm::Tournament_Pts());
  return fmt::format("<size=46>{}</size>\n<size=24>{}</size>", shown, lm::Tournament_Pts());
}

float gridScrollPosition(int highlighted, int gamesCount) {
  if (gamesCount <= 0) return 1.f;
  // A highlighted index of -1 counts as cell 0, which gives the top position.
  const int h = std::max(highlighted, 0);
  // The first division is between integers and yields the row; the second is a float division.
  // With 20 games and cell 7 lit, the row is 1 and the position 1 - 1 / 4 = 0.75; cell 19 is in
  // row 3 and gives 0.25.
  const float position = 1.f - static_cast<float>(h / TournamentContentOfGrid::kColumns) /
                                   (static_cast<float>(gamesCount) / TournamentContentOfGrid::kColumns);
  return std::clamp(position, 0.f, 1.f);
}

// ---- a cell ------------------------------------------------------------------------------------------

void TournamentGameItem::onCreated() {
  button_ = node().getComponent<scene::Button>();
  played_ = parts::node(*this, "Played");
  play_ = parts::node(*this, "Play");
  highlighter_ = parts::node(*this, "Highlight");
  score_ = parts::part<scene::Text>(*this, "Played/Score");
  number_ = parts::part<scene::Text>(*this, "Play/Number");
  // The click listener holds a handle instead of a bare this, so a click that comes after the cell
  // is gone finds nothing and is dropped.
  scene::Handle<TournamentGameItem> self(this);
  if (scene::Button* b = button_.get())
    clicks_ += b->onClick.subscribe([self] {
      // The press is checked again here, so an unlit cell starts nothing even if its button still
      // raises a click.
      if (auto* item = self.get(); item && item->clickable()) item->ButtonListener();
    });
}

void TournamentGameItem::InitializePlayedState(std::int32_t score, bool big) {
  state_ = State::Played;
  parts::write(score_, playedScoreText(score, big));
  parts::activate(played_, true);
  parts::activate(play_, false);
  // The three-cell view reuses its cells, so a cell that was lit in the last build must lose its
  // light and its presses once its game is played.
  SetHighlighted(false);
  SetClickable(false);
}

// Leaves light and presses as they were: the caller must set both afterwards, as build does. The
// index counts from 0 and the shown number from 1, so index 2 reads "3".
void TournamentGameItem::InitializePlayState(int index) {
  state_ = State::Play;
  parts::write(number_, std::to_string(index + 1));
  parts::activate(play_, true);
  parts::activate(played_, false);
}

void TournamentGameItem::SetHighlighted(bool lit) { parts::activate(highlighter_, lit); }

void TournamentGameItem::SetClickable(bool clickable) {
  if (scene::Button* b = button_.get()) b->setInteractable(clickable);
}

// Reads the highlight node itself, not a stored flag; a cell without that node counts as unlit.
bool TournamentGameItem::highlighted() const {
  const scene::Node* n = highlighter_.get();
  return n && n->activeSelf();
}

bool TournamentGameItem::clickable() const {
  const scene::Button* b = button_.get();
  return b && b->interactable();
}

std::string TournamentGameItem::scoreText() const { return parts::read(score_); }
std::string TournamentGameItem::numberText() const { return parts::read(number_); }

void TournamentGameItem::ButtonListener() {
  if (Tournament* model = Tournament::instance()) {
    // No game index is passed on: the cell only asks the model to play, and the lit cell is the
    // one that can ask.
    model->PlayFromDashboard();
  } else {
    Log::error("tournaments: no tournament model to start a game with");
  }
}

// ---- the cells of a view ---------------------------------------------------------------------------------

void TournamentGamesContent::Initialize(const GamesData& data, TournamentStore& store) {
  tourId_ = data.tourId;
  gamesCount_ = std::max(data.gamesCount, 0);
  // The old subscription ends before the new build, and the new one starts after it, so a change
  // meant for the former tournament cannot reach the new cells.
  joined_.reset();
  build(data.scores);
  scene::Handle<TournamentGamesContent> self(this);
  joined_ = store.JoinedTournaments().subscribeChanges(scene::whileAlive(self, &TournamentGamesContent::OnTournamentData));
}

// Rebuilds from a new reply only if it lists this tournament and has exactly one score record for
// it. With no value, no record or two records, the cells on screen stay as they are.
void TournamentGamesContent::OnTournamentData(const TournamentStore::JoinedValue& value) {
  if (!value) return;
  const ToursGameScore* found = nullptr;
  int scores = 0;
  for (const ToursGameScore& s : value->scores) {
    if (s.TourId != tourId_) continue;
    found = &s;
    ++scores;
  }
  const bool joined = std::any_of(value->tournaments.begin(), value->tournaments.end(),
                                  [this](const TournamentDto& t) { return t.Id == tourId_; });
  if (!joined || scores != 1) {
    Log::warning("tournaments: the new reply has no single score record of {}; the games stay", tourId_);
    return;
  }
  for (const TournamentDto& t : value->tournaments)
    if (t.Id == tourId_) {
      // The count must be updated before build, which sizes the cells and the scroll position from
      // it.
      gamesCount_ = std::max(t.GameCount, 0);
      break;
    }
  build(*found);
}

// Cells before the played count show points, the next one is lit and pressable, the rest show a
// number. With 5 games and 2 scores, cells 0 and 1 are played, cell 2 is lit and reads "3", cells
// 3 and 4 read "4" and "5". When every game is played nothing is lit and highlighted_ stays -1.
void TournamentGamesContent::build(const ToursGameScore& scores) {
  _items = prepareCells(gamesCount_);
  highlighted_ = -1;
  _playButton = false;
  const int played = static_cast<int>(scores.Scores.size());
  // The loop runs over the cells that were prepared, not over gamesCount_, so a view that returns
  // fewer cells is still filled correctly.
  for (int i = 0; i < static_cast<int>(_items.size()); ++i) {
    TournamentGameItem* cell = _items[static_cast<std::size_t>(i)].get();
    if (!cell) continue;
    if (i < played) {
      cell->InitializePlayedState(scores.Scores[static_cast<std::size_t>(i)].score, big());
      continue;
    }
    cell->InitializePlayState(i);
    // _playButton turns true at the first unplayed cell, which keeps the light to a single cell
    // per build.
    const bool first = !_playButton;
    cell->SetHighlighted(first);
    cell->SetClickable(first);
    if (first) {
      _playButton = true;
      highlighted_ = i;
    }
  }
  // Runs after the loop because the grid scrolls to highlighted_, which is settled only then.
  afterBuild();
  onBuilt.raise(played);
}

void TournamentGamesContent::onDestroy() { joined_.reset(); }

// ---- three cells -------------------------------------------------------------------------------------------

void TournamentContentOfThree::onCreated() {
  for (const char* name : {"Cell1", "Cell2", "Cell3"})
    cells_.emplace_back(parts::part<TournamentGameItem>(*this, name));
}

std::vector<scene::Handle<TournamentGameItem>> TournamentContentOfThree::prepareCells(int count) {
  // Spare cells are hidden instead of removed, so a later build with a higher count can show them
  // again.
  for (std::size_t i = 0; i < cells_.size(); ++i) parts::activate(cells_[i], static_cast<int>(i) < count);
  // Keeps the returned range within the placed cells: a count of 5 gives 3 cells, a negative one
  // gives none.
  const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), cells_.size());
  return {cells_.begin(), cells_.begin() + static_cast<std::ptrdiff_t>(n)};
}

// ---- the grid ------------------------------------------------------------------------------------------------

void TournamentContentOfGrid::onCreated() {
  scroll_ = node().getComponent<scene::ScrollRect>();
  content_ = parts::node(*this, "Viewport/Content");
}

std::vector<scene::Handle<TournamentGameItem>> TournamentContentOfGrid::prepareCells(int count) {
  scene::Node* content = content_.get();
  // _items still holds the previous build's cells here, since build assigns the new list after
  // this returns; destroying them now keeps old and new cells from overlapping.
  for (const auto& old : _items)
    if (auto* cell = old.get()) cell->node().destroy();
  std::vector<scene::Handle<TournamentGameItem>> cells;
  scene::World* w = node().world();
  if (!content || !w) return cells;
  const float step = cellSize + spacing;
  // Rounds up, so 11 games take (11 + 4) / 5 = 3 rows. With the default sizes a step is 130, and
  // the content becomes 3 * 130 + 18 = 408 high.
  const int rows = (count + kColumns - 1) / kColumns;
  content->transform().setSizeDelta({content->transform().sizeDelta().x, rows * step + spacing});
  for (int i = 0; i < count; ++i) {
    scene::Node* n = scene::instantiate(*w, kCellTemplate, content);
    auto* cell = n ? n->getComponent<TournamentGameItem>() : nullptr;
    if (!cell) {
      Log::error("tournaments: the template {} gave no game cell", kCellTemplate);
      break;
    }
    n->setName(fmt::format("Game{}", i + 1));
    const int column = i % kColumns, row = i / kColumns;
    // Columns lie evenly around x = 0: at a step of 130, column 0 is at -260 and column 4 at 260.
    // Rows go downwards: row 0 is at -(18 + 56) = -74 and row 1 at -204.
    n->transform().setAnchoredPosition({(column - (kColumns - 1) / 2.f) * step, -(row * step + spacing + cellSize / 2)});
    cells.emplace_back(cell);
  }
  return cells;
}

void TournamentContentOfGrid::afterBuild() {
  if (scene::ScrollRect* s = scroll_.get()) {
    // Any leftover scroll motion is stopped first, as it would carry the content away from the
    // position set next.
    s->stopMovement();
    s->setVerticalNormalizedPosition(gridScrollPosition(highlighted_, gamesCount_));
  }
}

float TournamentContentOfGrid::verticalPosition() const {
  const scene::ScrollRect* s = scroll_.get();
  return s ? s->normalizedPosition().y : 1.f;
}

// ---- the games row -----------------------------------------------------------------------------------------------

void TournamentGames::onCreated() {
  progressText_ = parts::part<scene::Text>(*this, "Progress");
  progressBar_ = parts::part<scene::Image>(*this, "Bar/Fill");
  three_ = parts::part<TournamentContentOfThree>(*this, "Three");
  grid_ = parts::part<TournamentContentOfGrid>(*this, "Grid");
}

void TournamentGames::Initialize(const GamesData& data, TournamentStore& store) {
  // Set before everything else, because content() and setProgress both read it.
  gamesCount_ = std::max(data.gamesCount, 0);
  const bool three = gamesCount_ == 3;
  parts::activate(three_, three);
  parts::activate(grid_, !three);
  setProgress(static_cast<int>(data.scores.Scores.size()));
  TournamentGamesContent* view = content();
  if (!view) return;
  scene::Handle<TournamentGames> self(this);
  // Subscribed before the view is initialised, since that call already builds the cells and raises
  // onBuilt.
  built_ = view->onBuilt.subscribe(scene::whileAlive(self, &TournamentGames::setProgress));
  view->Initialize(data, store);
}

void TournamentGames::setProgress(int played) {
  // progress() reads playedNow_, so it must be stored before the bar is filled.
  playedNow_ = played;
  parts::write(progressText_, fmt::format("{}/{}", played, gamesCount_));
  if (scene::Image* bar = progressBar_.get()) bar->setFillAmount(progress());
}

std::string TournamentGames::progressText() const { return parts::read(progressText_); }

// The bar is clamped but the text is not: 4 played of 3 reads "4/3" with a full bar. Without games
// the result is 0, which avoids a division by zero.
float TournamentGames::progress() const {
  if (gamesCount_ <= 0) return 0.f;
  return std::clamp(static_cast<float>(playedNow_) / static_cast<float>(gamesCount_), 0.f, 1.f);
}

bool TournamentGames::threeCells() const { return gamesCount_ == 3; }

// May return null when the layout lacks the chosen view; callers must check. Before Initialize the
// count is 0, so the grid is chosen.
TournamentGamesContent* TournamentGames::content() const {
  if (gamesCount_ == 3) return three_.get();
  return grid_.get();
}

}  // namespace tess::tournaments
