#pragma once
// The tournament model: after sign-in it asks for the tournaments, the player's joined tournaments
// with his scores and the point table, asks for the joined ones again after every game and after a
// join, and opens the tournament screens: the dashboard of a joined tournament, the information
// screen of another. Each screen is made from the template "Tournament/Screens/<class name>" under
// the scene's tournament screen host, at most one at a time; showing one hides (and destroys) the
// one shown before. What the screens share (the player's place in the open dashboard's tournament,
// its reward ranges, its room type, the point table) is read from the store; the model keeps none of
// it itself.
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "shell/views.h"
#include "tournaments/tournament_helpers.h"
#include "tournaments/tournament_requests.h"
#include "tournaments/tournament_store.h"

namespace tess::tournaments {

// Where the tournament screens are made: a full-screen node of the scene "Main".
class TournamentScreenHost : public scene::Component {
 public:
  static TournamentScreenHost* instance();

 protected:
  void onCreated() override;
  void onDestroy() override;
};

// What the model needs of the rest of the client; an unset one does nothing.
struct TournamentServices {
  // The team notifications button hides while tournament screens are open.
  std::function<void()> hideTeamNotificationsButton, showTeamNotificationsButton;
  // The rich-game-unavailable popup (a join refused for paying players only).
  std::function<void()> showRichUnavailable;
  // A tournament game: the lobby waits for a game, the waiting overlay shows, and the search for a
  // table of `roomType` names the tournament (battle false).
  std::function<void(const std::string& roomType, const std::string& tourId)> startTournamentGame;
};

class TournamentDashboardScreen;

class Tournament {
 public:
  static constexpr const char* kScreenTemplates = "Tournament/Screens/";

  explicit Tournament(network::INetworkService& service, TournamentStore& store = TournamentStore::current());
  ~Tournament();
  Tournament(const Tournament&) = delete;
  Tournament& operator=(const Tournament&) = delete;

  // The live model, or nullptr.
  static Tournament* instance();

  // The three requests of a sign-in: the list, the player's tournaments, the point table.
  void Initialize();
  // The player's tournaments again (after a game).
  void UpdateGetUser();

  void TournamentSelected(const std::string& tournamentId);
  void JoinTournament(const std::string& tournamentId, std::function<void()> onSuccess, std::function<void()> onFail);
  bool TournamentJoined(const std::string& tourId) const { return store_.IsJoined(tourId); }
  void ReturnToDashboard(const std::string& tourId);
  void RewardButtonClicked(const std::string& tourId);
  void TournamentNameClickHandler(const std::string& tourId);

  // The tournament's tables; its single room type lands in the store.
  void GetToutnamentRooms(const std::string& tourId);
  // The single room type of the last rooms request's tournament, or "".
  std::string GetGameType() const { return store_.RoomTypeOf(_tourId); }
  const std::string& GetTourID() const { return _tourId; }

  void ShowChooseTablePopup();
  // A game of the open dashboard's lit cell: with a single room type known the tournament screen
  // closes and the search for that table starts; otherwise the table choice opens.
  void PlayFromDashboard();
  // A tournament game of `roomType`: it becomes the current tournament and the search starts.
  void StartGame(const std::string& roomType, const std::string& tourId);
  void HideScreen();
  void HideTournament() { HideScreen(); }

  // The open dashboard's tournament (or the last one opened): its reward ranges and the player's place.
  void SetRanges(RewardRanges ranges);
  const RewardRanges& RewardsByRange() const { return store_.RangesOf(dashboardId_); }
  std::int32_t UserPosition() const;
  const std::optional<CalculationPoints>& CalculationPopupData() const { return store_.Points(); }
  bool IsOpened() const { return IsOpened_; }
  const std::string& dashboardId() const { return dashboardId_; }

  // The screen shown now, or null.
  shell::BaseScreen* currentScreen() const { return _currentScreen.get(); }
  TournamentDashboardScreen* currentDashboard() const;

  // Makes the screen of class T from its template, shows it with `data`; null (logged) when the
  // template or the host is missing.
  template <class T>
  T* ShowScreen(const shell::IViewDataContainer& data) {
    return dynamic_cast<T*>(showScreen(T::kClassName, data));
  }

  TournamentStore& store() const { return store_; }
  TournamentRequests& requests() { return requests_; }
  TournamentServices services;

  // The player's tournaments were read again (the getUser update).
  Event<> onJoinedUpdated;

 private:
  shell::BaseScreen* showScreen(const char* className, const shell::IViewDataContainer& data);
  void openDashboard(const std::string& tourId);
  void openInfo(const std::string& tourId, bool rewardsTab);
  void getUserUpdate(TournamentGetUserResponseBody reply);

  TournamentRequests requests_;
  TournamentStore& store_;
  scene::Handle<shell::BaseScreen> _currentScreen;
  std::string _tourId;
  std::string dashboardId_;
  bool IsOpened_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tess::tournaments
