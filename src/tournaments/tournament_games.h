#pragma once
// The dashboard's row of tournament games: "played/count" with its bar, and the cells, three big
// ones for a tournament of three games, else a scrolling grid of five per row. Every score entry is
// a played game (a negative score shows as 0); the first game after them is lit and is the only
// cell that starts a game; the later ones show their number and take no press. The views build
// their cells from the store's joined tournaments and build them again whenever a new getUser reply
// arrives, so the points of a game just played show as soon as the server has them.
//
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/scroll_rect.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "shell/views.h"
#include "tournaments/tournament_records.h"
#include "tournaments/tournament_store.h"

namespace tess::tournaments {

// The played cell's text: "<size=52>7</size>\n<size=32>pts</size>" for a big cell, 46 and 24 for a
// grid cell; a negative score shows as 0.
std::string playedScoreText(std::int32_t score, bool big);

// The grid's vertical scroll position (1 the top) that brings the row of cell `highlighted` into
// view: 1 - floor(h / 5) / (gamesCount / 5); the top for no highlighted cell (-1) or no games.
float gridScrollPosition(int highlighted, int gamesCount);

// One game cell: the played state (its points) or the play state (its number), lit or not.
class TournamentGameItem : public scene::Component {
 public:
  enum class State { Played = 0, Play = 1 };
  struct DataContainer {
    int index = 0;
    std::int32_t score = 0;
    bool played = false;
  };

  void InitializePlayedState(std::int32_t score, bool big);
  void InitializePlayState(int index);
  void SetHighlighted(bool lit);
  // The lit cell alone takes presses.
  void SetClickable(bool clickable);

  State state() const { return state_; }
  bool highlighted() const;
  bool clickable() const;
  std::string scoreText() const;
  std::string numberText() const;

  void ButtonListener();

 protected:
  void onCreated() override;

 private:
  scene::Handle<scene::Button> button_;
  scene::NodeHandle played_, play_, highlighter_;
  scene::Handle<scene::Text> score_, number_;
  State state_ = State::Play;
  SubscriptionBag clicks_;
};

// What the games views are built from.
struct GamesData {
  std::int32_t gamesCount = 0;
  std::string tourId;
  ToursGameScore scores;
};

// The cells of one view; both kinds build them the same way from a score record.
class TournamentGamesContent : public scene::Component {
 public:
  // Subscribes to the store's joined tournaments and builds the cells from every value.
  void Initialize(const GamesData& data, TournamentStore& store);
  const std::vector<scene::Handle<TournamentGameItem>>& items() const { return _items; }
  // The lit cell's index, or -1.
  int highlighted() const { return highlighted_; }
  // Raised after each build with the number of played games.
  Event<int> onBuilt;

 protected:
  virtual bool big() const = 0;
  // The cells for `count` games; the grid makes them, the three-cell view has them already.
  virtual std::vector<scene::Handle<TournamentGameItem>> prepareCells(int count) = 0;
  virtual void afterBuild() {}
  void onDestroy() override;

  std::vector<scene::Handle<TournamentGameItem>> _items;
  int highlighted_ = -1;
  int gamesCount_ = 0;
  bool _playButton = false;

 private:
  void OnTournamentData(const TournamentStore::JoinedValue& value);
  void build(const ToursGameScore& scores);

  std::string tourId_;
  Subscription joined_;
};

// Three cells placed in the layout ("Cell1" to "Cell3").
class TournamentContentOfThree : public TournamentGamesContent {
 protected:
  void onCreated() override;
  bool big() const override { return true; }
  std::vector<scene::Handle<TournamentGameItem>> prepareCells(int count) override;

 private:
  std::vector<scene::Handle<TournamentGameItem>> cells_;
};

// A scroll area ("Viewport/Content") that gets one cell per game from the template
// "Tournament/GameCell", five per row.
class TournamentContentOfGrid : public TournamentGamesContent {
 public:
  static constexpr const char* kCellTemplate = "Tournament/GameCell";
  static constexpr int kColumns = 5;
  float cellSize = 112;
  float spacing = 18;

  float verticalPosition() const;

 protected:
  void onCreated() override;
  bool big() const override { return false; }
  std::vector<scene::Handle<TournamentGameItem>> prepareCells(int count) override;
  void afterBuild() override;

 private:
  scene::Handle<scene::ScrollRect> scroll_;
  scene::NodeHandle content_;
};

// The games row: progress text and bar, and the view for the tournament's count of games.
class TournamentGames : public scene::Component {
 public:
  void Initialize(const GamesData& data, TournamentStore& store = TournamentStore::current());
  std::string progressText() const;
  float progress() const;
  bool threeCells() const;
  TournamentGamesContent* content() const;

 protected:
  void onCreated() override;

 private:
  void setProgress(int played);

  scene::Handle<scene::Text> progressText_;
  scene::Handle<scene::Image> progressBar_;
  scene::Handle<TournamentContentOfThree> three_;
  scene::Handle<TournamentContentOfGrid> grid_;
  int gamesCount_ = 0;
  int playedNow_ = 0;
  Subscription built_;
};

}  // namespace tess::tournaments
