#pragma once
// The panels of the lobby's tournament tab, on one card over the tab: join (countdown, description,
// JOIN, MORE), about (name, the two descriptions, JOIN when opened from the join panel), the game
// list (countdown, score, place, reward; tabs: the games with their points and PLAY on the next,
// the standings around the player, the rewards; MORE), the room choice (micro, big, professional
// with their bets and wins, big and professional locked below their levels) and the history (the
// played count and his past tournaments). What they show is the lobby manager's
// (tournament_lobby.h); the card follows its onChanged and every second redraws the countdown.
//
// Main thread only.

#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"

namespace tess::tournaments {

class TournamentLobby;

class TournamentLobbyPanels : public scene::Component {
 public:
  static constexpr const char* kTemplate = "Tournament/LobbyPanels";
  // Rows of the standings and of the history shown at once.
  static constexpr int kVisibleRows = 9;
  // A locked room choice shakes its lock this long when pressed.
  static constexpr float kLockShakeSeconds = 0.4f;

  enum class Page { Games = 0, Standings = 1, Rewards = 2 };

  // "dd:hh:mm:ss" of the time left; "00:00:00:00" once over.
  static std::string CountdownText(double remainingSeconds);

  static TournamentLobbyPanels* Instance();
  // Makes the panels from their template under the tab, once; null (logged) without the template.
  static TournamentLobbyPanels* InstallIn(scene::Node& tournamentTab);

  void ShowPage(Page page);
  Page page() const { return page_; }
  void Refresh();
  std::string text(std::string_view path) const;
  bool shown(std::string_view path) const;

 protected:
  void onCreated() override;
  void onDestroy() override;
  void onUpdate(float dt) override;

 private:
  void bind(std::string_view path, std::function<void(TournamentLobby&)> action);
  void fillGameList(TournamentLobby& lobby);
  void fillGamePick();
  void fillHistory(TournamentLobby& lobby);
  void writeTimer();
  void pick(const std::string& roomType);
  void shakeLock(const std::string& choicePath);

  Page page_ = Page::Games;
  std::string gamesBuilt_;  // what the games carousel was built from
  std::string standingsBuilt_, historyBuilt_, rewardsBuilt_;
  float sinceTick_ = 0;
  SubscriptionBag subs_;
};

}  // namespace tess::tournaments
