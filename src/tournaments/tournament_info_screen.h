#pragma once
// The information screen of one tournament: its name, picture, texts, the time left to its end, the
// number of games, the first prize (chips and VIP) and the rewards per place range, on three tabs
// (intro, rewards, conditions), and the join button. Players below level 20 see the lock instead of
// the join button. A joined tournament's screen (opened from its dashboard) reads OK and leads back
// to the dashboard.
//
// While a join is on its way the overlay blocks input; it comes down with the answer (the request
// has its time limit), so a second press never joins twice.
//
// Main thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"
#include "shell/views.h"
#include "tournaments/durations.h"
#include "tournaments/reward_ranges.h"
#include "tournaments/tournament_records.h"

namespace tess::tournaments {

class TournamentInfoScreen : public shell::BaseScreen {
 public:
  static constexpr const char* kClassName = "TournamentInfoScreen";
  static constexpr const char* kRowTemplate = "Tournament/RewardItem";
  static constexpr float kFadeSeconds = durations::kScreenFade;
  static constexpr float kTabSeconds = durations::kScreenFade;  // a tab page fades over the other
  static constexpr double kTickSeconds = durations::kTick;  // the countdown is written again this often
  // Tournaments open to players from this level on.
  static constexpr std::int32_t kUnlockLevel = 20;

  // The value is the pages' offset in page widths.
  enum class State { Intro = 0, Rewards = -1, Conditions = -2 };

  struct TournamentRewardView {
    scene::NodeHandle content;
    scene::Handle<scene::Text> rewardText;
  };

  struct DataContainer : shell::IViewDataContainer {
    State state = State::Intro;
    TournamentDto tournament;
    std::int32_t RewardSum = 0;  // the fund in red chips; 0 when the server sent none
    static DataContainer Create(const TournamentDto& tournament, State state = State::Intro);
  };

  // "01 : 02 : 03 : 04" for 1 day, 2 hours, 3 minutes and 4 seconds; nothing below 0.
  static std::string TimerText(double remainingSeconds);

  void Initialize(const shell::IViewDataContainer* data) override;
  void ReInitialize(const shell::IViewDataContainer*) override {}
  void DeInitialize(const shell::IViewDataContainer*) override {}

  void JoinButtonListener();
  void CancelButtonListener();
  void IntroButtonListener() { ChangeState(State::Intro); }
  void RewardsButtonListener() { ChangeState(State::Rewards); }
  void ConditionsButtonListener() { ChangeState(State::Conditions); }
  void ChangeState(State state);
  void JoinSuccess();
  void JoinFail();

  State state() const { return _state; }
  const std::vector<PlaceRange>& ranges() const { return _ranges; }
  const std::vector<std::vector<std::string>>& rewardRuns() const { return _rewards; }
  bool locked() const;
  bool overlayOn() const;
  bool joining() const { return joining_; }
  bool closeShown() const;
  bool vipShown() const;
  std::string text(std::string_view path) const;
  std::string timerText() const;
  std::string joinText() const;
  std::string chipsText() const;
  std::string vipText() const;
  bool pictureFromServer() const { return pictureFromServer_; }
  const std::string& tournamentId() const { return data_.tournament.Id; }

 protected:
  void onCreated() override;
  void onDestroy() override;
  Task show(shell::Action beforeShow, shell::Action afterShow) override;
  Task hide(shell::Action beforeHide, shell::Action afterHide) override;

 private:
  void SetFirstPlaceRewards();
  void SetRewardsRanges();
  void CreateRewards();
  void MoveTabs(State state, float seconds);
  void MoveSlider(State state, float seconds);
  void SetTournamentImage(const std::string& url);
  void OnTimerTick();
  Task countdown();
  void setOverlay(bool on);

  DataContainer data_;
  State _state = State::Intro;
  std::vector<PlaceRange> _ranges;
  std::vector<std::vector<std::string>> _rewards;
  bool joining_ = false;
  bool pictureFromServer_ = false;
  TaskHandle _timer;

  scene::Handle<scene::CanvasGroup> group_;
  scene::NodeHandle _overlay, _slider, _closeButton, _lockedContent, _unlockedContent, _rewardsContent;
  std::vector<scene::NodeHandle> _contents;     // intro, rewards, conditions
  std::vector<scene::NodeHandle> _tabButtons;   // the same order
  scene::Handle<scene::Text> _tournamentNameText, _shortDescriptionText, _prizeGeneralText, _participatinLongText,
      _joinButtonText, _timerText, _games;
  TournamentRewardView _chipsView, _vipView;
  scene::Handle<scene::Image> _leftIconImage;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  SubscriptionBag clicks_;
};

}  // namespace tess::tournaments
