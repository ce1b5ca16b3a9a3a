#pragma once
// The lobby tab's tournament panels and what they ask the server, over the one tournament store:
// after each list reply the player's tournaments, then his place in each joined tournament that the
// list holds (once; missing or doubled ones are skipped); the join of the current tournament, after
// which the game list opens; the game list's place, points and reward, the standings around him
// (skip: his place − 150 above place 300, else 0; 300 rows), his played games; his past tournaments.
// Every value is read from the store by tournament id, never by a list index, so a list replaced
// while a request was out never lends one tournament's place to another.
//
// The manager decides; the panels (tournament_lobby_panels.h) show what it holds and raise its
// actions. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/event.h"
#include "tournaments/tournament_records.h"
#include "tournaments/tournament_store.h"

namespace tess::tournaments {

// The standings of one tournament around the player, as the game-list panel shows them.
struct StandingsRows {
  struct Row {
    std::string name;
    std::int32_t place = 0;  // 1 = first
    std::int32_t points = 0;
    std::int32_t games = 0;
  };
  std::vector<Row> rows;
  std::int32_t startPosition = 0;  // the place before the first row
  std::int32_t userPosition = 0;
  std::int32_t maxGames = 0;  // the tournament's games per player
};

// One row of the history list.
struct HistoryRow {
  std::string name;
  std::string date;    // "dd.mm.yyyy" of the end, UTC
  std::string reward;  // "" when the server sent none
  std::int32_t place = 0;
};

class TournamentLobby {
 public:
  static constexpr std::int32_t kTopLimit = 300;
  static constexpr std::int32_t kTopAround = 150;

  // The hub's forms; an unset one does nothing.
  struct Forms {
    std::function<void()> getUser, history;
    std::function<void(const std::string& id)> join;
    std::function<void(const std::string& id, int skip, int limit)> top;
    // The reply carries "index" = `index`.
    std::function<void(const std::string& id, int index)> userPosition;
    std::function<void(bool)> waitingOverlay;
  };

  explicit TournamentLobby(TournamentStore& store = TournamentStore::current());
  ~TournamentLobby();
  TournamentLobby(const TournamentLobby&) = delete;
  TournamentLobby& operator=(const TournamentLobby&) = delete;

  static TournamentLobby* instance();

  // ---- decisions --------------------------------------------------------------------------------
  // The first row's place − 1 of the standings asked for a player at `place`.
  static std::int32_t TopSkip(std::int32_t place) { return place > kTopLimit ? place - kTopAround : 0; }
  // The reward text of `place` in `t`'s rewards; "0" without one (place 0 included).
  static std::string RewardAt(const TournamentDto& t, std::int32_t place);
  // The points of each played game of a joined tournament (its scores record, paired by id); a
  // score below 1 shows "0". Empty when not joined.
  static std::vector<std::string> PlayedPoints(const TournamentStore& store, const std::string& id);
  static HistoryRow HistoryRowOf(const TournamentHistoryEntry& e);

  // ---- replies (the hub's notifications) ---------------------------------------------------------
  void OnTournamentList();  // after the store took the list
  void OnTournamentGetUser();  // after the store took the joined tournaments
  void OnTournamentJoin(const nlohmann::json& reply);
  void OnTournamentUserPosition(const nlohmann::json& reply);
  void OnTournamentTop(const nlohmann::json& reply);
  void OnTournamentHistory(const nlohmann::json& reply);

  // ---- actions of the panels ----------------------------------------------------------------------
  // GAMES for the carousel's centre tournament: the game list when joined, else the join panel.
  void OpenFor(const std::string& id);
  void OpenJoin();
  void OpenGameList();
  void OpenAbout(bool fromJoin);
  void OpenGamePick();
  void OpenHistory();  // asks for the history each time
  void JoinTournament();
  void PlayGame(const std::string& roomType);
  void Close();  // every panel

  // ---- what the panels show -----------------------------------------------------------------------
  enum class Panel { None, Join, About, GameList, GamePick, History };
  Panel panel() const { return panel_; }
  bool aboutFromJoin() const { return aboutFromJoin_; }
  const std::string& currentId() const;
  const TournamentDto* current() const;
  // The player's place, points and reward in the current tournament ("0", "0", "0" unknown).
  std::string scoreText() const;
  std::string placeText() const;
  std::string rewardText() const;
  const StandingsRows& standings() const { return standings_; }
  // Counts the standings replies taken.
  int standingsVersion() const { return standingsVersion_; }
  // The rows of the last history reply, names in the current language.
  std::vector<HistoryRow> history() const;
  int historyGamesCount() const { return static_cast<int>(history_.size()); }
  int historyVersion() const { return historyVersion_; }
  bool joinWait() const { return joinWait_; }

  Forms forms;
  std::function<void(const std::string& roomType, const std::string& tourId)> startGame;
  Event<> onChanged;  // a panel opened or closed, or what it shows changed

 private:
  void askPosition(const std::string& id);
  void openGameListNow();
  void show(Panel p);

  TournamentStore& store_;
  Panel panel_ = Panel::None;
  bool aboutFromJoin_ = false;
  bool joinWait_ = false;
  bool gameListAwaited_ = false;
  int nextIndex_ = 0;
  struct Pending {
    std::string id;
    TournamentStore::Ticket ticket = 0;
  };
  std::map<int, Pending> pending_;  // by the "index" the reply carries
  std::string topFor_;
  std::int32_t topSkip_ = 0;
  StandingsRows standings_;
  int standingsVersion_ = 0;
  int historyVersion_ = 0;
  std::vector<TournamentHistoryEntry> history_;
  SubscriptionBag subs_;
};

}  // namespace tess::tournaments
