#pragma once
// The dashboard of a tournament the player has joined: the top panel (name, picture, the countdown
// to the end whose clock turns green, yellow, red), the games row, the player panel (avatar, level,
// place, total and the hint of the reward of his place), the leaderboard tab, and the buttons of the
// point table, the rewards, the table choice and home. Points, scores and places are the server's;
// the dashboard only groups the reward texts into ranges, measures the time left, counts the played
// games and places the views.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/picture_cache.h"
#include "platform/core/event.h"
#include "platform/render/sprites.h"
#include "platform/render/types.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "shell/views.h"
#include "shell/widgets.h"
#include "table/table_popups.h"
#include "tournaments/durations.h"
#include "tournaments/tournament_calculations.h"
#include "tournaments/tournament_games.h"
#include "tournaments/tournament_leaderboard.h"
#include "tournaments/tournament_records.h"
#include "tournaments/tournament_rewards.h"

namespace tess::tournaments {

// The cache the tournament pictures are kept in (set when the session is wired); none: the layout's
// picture stays.
net::PictureCache*& tournamentPictures();

class TournamentDashboardTopPanel : public scene::Component {
 public:
  static constexpr float kTickSeconds = durations::kTick;  // the countdown is written again this often
  enum class TimerState { Green = 0, Yellow = 1, Red = 2 };
  struct DataContainer {
    std::string tournamentName;
    std::int64_t startDate = 0;  // ms since 1970-01-01 UTC
    std::int64_t endDate = 0;
    std::string tournamentId;
    std::string imageUrl;
  };
  std::vector<render::SpriteHandle> _timerSprites;  // by state

  // Red below a third of the total time, yellow below two thirds, green from there on.
  static TimerState StateFor(std::int64_t totalSeconds, double remainingSeconds);

  // `now` is the instant the remaining time is measured from (the system clock's now by default).
  void Initialize(const DataContainer& data, std::optional<std::chrono::system_clock::time_point> now = {});
  void NameClickListener();

  TimerState timerState() const { return _timerState; }
  std::string timerText() const;
  std::string nameText() const;
  bool pictureFromServer() const { return pictureFromServer_; }

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  void SetTimerState(double remaining);
  void OnTimerTick(float remaining);
  void SetTournamentImage(const std::string& url);

  std::int64_t _totalTimeInSeconds = 0;
  TimerState _timerState = TimerState::Green;
  std::unique_ptr<shell::CountDownTimer> timer_;
  std::string tournamentId_;
  scene::Handle<scene::Text> name_, timerText_;
  scene::Handle<scene::Image> timerImage_, _cupIconImage;
  bool pictureFromServer_ = false;
  SubscriptionBag clicks_;
};

class TournamentUserInfo : public shell::BaseView {
 public:
  struct DataContainer {
    render::BitmapPtr avatar;
    std::int32_t level = 0;
    std::string tourId;
    std::int32_t position = 0;
    std::int32_t score = 0;
    bool isVip = false;
  };
  static constexpr float kFadeSeconds = durations::kScreenFade;
  std::vector<render::SpriteHandle> _levelSprites;  // five: by level, then VIP

  // The holder picture: 4 for VIP, else 3 from level 501, 2 from 101, 1 from 51, 0 up to 50.
  static std::size_t LevelHolderIndex(std::int32_t level, bool vip);

  void Initialize(const DataContainer& data);
  void SetUserPosition(std::int32_t position);

  std::string placeText() const;
  std::string totalText() const;
  std::string levelText() const;
  RewardAnimation* rewardHint() const { return reward_.get(); }
  bool rewardHintShown() const;
  std::size_t levelHolderShown() const { return holder_; }

 protected:
  void onCreated() override;
  Task show(shell::Action beforeShow, shell::Action afterShow) override;
  Task hide(shell::Action beforeHide, shell::Action afterHide) override;

 private:
  void showRewardHint(std::int32_t position);

  scene::Handle<scene::CanvasGroup> group_;
  scene::Handle<scene::RawImage> avatar_;
  scene::Handle<scene::Image> levelHolder_;
  scene::Handle<scene::Text> level_, place_, total_;
  scene::NodeHandle vipBadge_;
  scene::Handle<RewardAnimation> reward_;
  std::string tourId_;
  std::size_t holder_ = 0;
  render::Color levelColour_ = render::Color::white();  // the layout's, for a player without VIP
};

// One table choice of the dashboard's table popup.
class TournamentRoomItem : public scene::Component, public shell::IInitializeableView {
 public:
  enum class State { Locked = 0, Unlocked = 1 };
  enum class Room { Micro, Big, Prof };
  static constexpr std::int32_t kProfessionalLevel = 50;
  // A locked room's preview dims this long; its lock shakes this long when pressed.
  static constexpr float kLockedDimSeconds = 0.2f;
  static constexpr float kLockShakeSeconds = 1.f;

  Room roomType = Room::Micro;

  // "micro", "big", "professional".
  static std::string_view RoomName(Room room);

  void Initialize(const shell::IViewDataContainer* data) override;
  void ReInitialize(const shell::IViewDataContainer*) override {}
  void PlayButtonListener();

  State state() const { return state_; }
  std::string betText() const;
  std::string winText() const;

 protected:
  void onCreated() override;

 private:
  State state_ = State::Unlocked;
  std::string tournamentId_;
  scene::Handle<scene::Text> bet_, win_;
  scene::Handle<scene::Image> preview_;
  scene::NodeHandle lock_;
  SubscriptionBag clicks_;
};

class TournamentDashboardScreen : public shell::BaseScreen {
 public:
  static constexpr const char* kClassName = "TournamentDashboardScreen";
  static constexpr float kFadeSeconds = durations::kScreenFade;

  struct DataContainer : shell::IViewDataContainer {
    ToursGameScore Scores;
    TournamentDto tournament;
    static DataContainer Create(const TournamentDto& tournament, const ToursGameScore& scores);
  };

  void Initialize(const shell::IViewDataContainer* data) override;
  void ReInitialize(const shell::IViewDataContainer*) override {}
  void DeInitialize(const shell::IViewDataContainer*) override {}

  void ShowChooseTablePopup();
  void HomeButtonListener();
  void RewardsButtonListener();
  void CalculationsButtonListener();

  const DataContainer& data() const { return data_; }
  TournamentDashboardTopPanel* topPanel() const { return top_.get(); }
  TournamentGames* games() const { return games_.get(); }
  TournamentUserInfo* userInfo() const { return userInfo_.get(); }
  TournamentLeaderboardTab* leaderboard() const { return leaderboard_.get(); }
  table::ChooseTablePopup* chooseTablePopup() const { return chooseTable_.get(); }
  TournamentCalculationsPopup* calculationsPopup() const { return calculations_.get(); }
  // True once the place reply came and the player panel and the leaderboard started.
  bool positionReceived() const { return positionReceived_; }

 protected:
  void onCreated() override;
  Task show(shell::Action beforeShow, shell::Action afterShow) override;
  Task hide(shell::Action beforeHide, shell::Action afterHide) override;

 private:
  void UserPositionSuccess(std::int32_t score, std::int32_t position);

  DataContainer data_;
  scene::Handle<scene::CanvasGroup> group_;
  scene::Handle<TournamentDashboardTopPanel> top_;
  scene::Handle<TournamentGames> games_;
  scene::Handle<TournamentUserInfo> userInfo_;
  scene::Handle<TournamentLeaderboardTab> leaderboard_;
  scene::Handle<table::ChooseTablePopup> chooseTable_;
  scene::Handle<TournamentCalculationsPopup> calculations_;
  bool positionReceived_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  SubscriptionBag clicks_;
};

}  // namespace tess::tournaments
