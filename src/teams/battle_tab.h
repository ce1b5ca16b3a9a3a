#pragma once
// The battle tab of the team dashboard: the team's own members (current and past battle) and the
// leaderboard of every team (current and past), switched by a sliding header and two dots, with
// the first-time hints of a small team that never battled.
//
// Member rows are listed by stars, active members first, with places, the leader's mark, levels,
// pictures, games out of the games allowed, and a prize that cross-fades with the stars every 3 s.
// A member who left shows as "Left User". The current rows go to the teams controller, which takes
// the player's battle progress from them. Leaderboard rows keep the server's order, the player's
// team tinted and brought into view. Answers that come after the tab is gone touch nothing; a
// failed request keeps the list as it was. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "link/team_records.h"
#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"
#include "platform/tween/tween.h"
#include "shell/scroll.h"
#include "shell/views.h"
#include "shell/widgets.h"

namespace tess::teams {

// The stars of a row and its chip prize in one place: the prize cross-fades with the stars
// (`FadeSwitch`), a press brings the other one to the front (`Switch`), `DisableChips` drops it.
class StarsChips : public scene::Component {
 public:
  static constexpr float kSwapSeconds = 0.5f;
  static constexpr float kBackIconScale = 0.44f;

  void Switch();
  void FadeSwitch();
  void DisableChips();

  bool chipsInFront() const { return _mode; }
  bool disabled() const { return _disabled; }
  float starsAlpha() const;
  float chipsAlpha() const;

 protected:
  void onCreated() override;

 private:
  scene::NodeHandle _starsIcon, _chipsIcon, _starsProgressRect, _chipsProgressRect;
  scene::Handle<scene::CanvasGroup> _starsProgress, _chipsProgress;
  bool _mode = false;
  bool _disabled = false;
};

// Runs the icon swap between a front pair F and a receding pair R (both icons, progress areas and
// progress groups). Input stays blocked until the front icon's scale ends.
void swapPairs(scene::Node* frontIcon, scene::Node* frontArea, scene::CanvasGroup* frontGroup, scene::Node* backIcon,
               scene::Node* backArea, scene::CanvasGroup* backGroup, float seconds, float backScale);

// The team's battle in the dashboard's top panel: its stars and its battle games out of the team's
// allowance, one in front of the other; a press swaps them. The icons' backgrounds turn grey once
// the player has no battle game left.
class BattleStars : public scene::Component {
 public:
  static constexpr render::Color kRed = render::Color::rgb(0xC8372D);
  static constexpr render::Color kYellow = render::Color::rgb(0xE5AE2C);
  static constexpr render::Color kGray = render::Color::rgb(0x8A8F94);

  void Initialize();
  void OnButtonClick();

  std::string starsText() const;
  std::string battleText() const;
  float battleFill() const;
  bool starsInFront() const { return _mode; }
  render::Color battleBackground() const;

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  scene::NodeHandle _starsIcon, _battleIcon, _starsArea, _battleArea;
  scene::Handle<scene::CanvasGroup> _starsGroup, _battleGroup;
  scene::Handle<scene::Text> _starsCount, _battleProgress;
  scene::Handle<scene::Image> _battleBar, _starsBack, _battleBack;
  bool _mode = false;  // true while the stars are in front
  SubscriptionBag _disposables;
};

struct MemberProgressRow : shell::IViewDataContainer {
  link::MemberProgressData row;
};

class MemberProgressItem : public scene::Component, public shell::IScrollItem {
 public:
  static constexpr float kPrizeSeconds = 3.f;

  scene::RectTransform& RectTransform() override { return node().transform(); }
  void Initialize(const shell::IViewDataContainer* data) override;
  void ReInitialize(const shell::IViewDataContainer* data) override;
  void ButtonListener();

  bool UserLeft() const { return _userLeft; }
  int userId() const { return _userId; }
  std::string placeText() const;
  std::string nameText() const;
  std::string roleText() const;
  std::string starsText() const;
  std::string gamesText() const;
  std::string prizeText() const;
  float gamesFill() const;
  StarsChips* starsChips() const { return _starsChips.get(); }

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  Task prizeLoop();
  // The leader's or the member's word in the current language ("Leave" for a departed user).
  void writeRole();

  scene::Handle<scene::Text> _placeText, _levelText, _userNameText, _roleText, _starsText, _gamesText, _prizeText,
      starsProgress_txt;
  scene::Handle<scene::Image> _gamesBar, _avatarBackground;
  scene::Handle<scene::RawImage> _avatarImage;
  scene::NodeHandle _levelArea;
  scene::Handle<StarsChips> _starsChips;
  TaskHandle prize_;
  SubscriptionBag _disposables;
  SubscriptionBag clicks_;
  bool _userLeft = false;
  int _userId = 0;
};

class MyTeamTab : public shell::Tab {
 public:
  static constexpr const char* kRowTemplate = "Team/MemberProgressItem";
  static constexpr float kFadeSeconds = 0.4f;

  // Stars high to low, then active members before inactive ones (each keeping the star order),
  // numbered from 1. `starOrder` gets the rows in star order with the same numbers.
  static std::vector<link::MemberProgressData> Order(std::vector<link::MemberProgressData> rows,
                                                     std::vector<link::MemberProgressData>* starOrder = nullptr);

  void Initialize();
  void SwitchToCurrent();
  void SwitchToPast();

  Event<> CurrentDataSuccess, CurrentDataFail, PastDataSuccess, PastDataFail;

  bool pastShown() const { return _mode; }
  bool rewardShown() const;
  std::string rewardText() const;
  shell::VerticalScrollView* list(bool past) const { return past ? _pastList.get() : _currentList.get(); }

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  Task loadBoth();
  Task loadCurrent();
  Task loadPast();
  void fill(shell::VerticalScrollView* list, const std::vector<link::MemberProgressData>& rows);
  void stopLoader(bool done);

  scene::Handle<scene::CanvasGroup> _currentView, _pastView;  // which list shows
  scene::Handle<scene::CanvasGroup> _current, _past;          // each list's fades
  scene::Handle<shell::VerticalScrollView> _currentList, _pastList;
  scene::NodeHandle _rewardInfo;
  scene::Handle<scene::Text> _rewardChipCount;
  scene::Handle<shell::ButtonLoader> _loader;
  bool _mode = false;
  TaskHandle loading_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

struct LeaderboardRow : shell::IViewDataContainer {
  link::LeaderboardTeamData team;
  bool own = false;
};

class LeaderboardItem : public scene::Component, public shell::IScrollItem {
 public:
  static constexpr float kOwnAlpha = 0.0392f;

  scene::RectTransform& RectTransform() override { return node().transform(); }
  void Initialize(const shell::IViewDataContainer* data) override;
  void ReInitialize(const shell::IViewDataContainer* data) override { Initialize(data); }

  std::string placeText() const;
  std::string nameText() const;
  std::string gamesText() const;
  std::string playersText() const;
  float gamesFill() const;
  float tint() const;
  StarsChips* starsChips() const { return _starsChips.get(); }

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  scene::Handle<scene::Text> _placeText, _nameText, _starsText, _gamesText, _playersText, _prizeText,
      starsProgress_txt;
  scene::Handle<scene::Image> _gamesBar, _background;
  scene::Handle<StarsChips> _starsChips;
  SubscriptionBag _disposables;
  int usersCount_ = 0;
  bool initialized_ = false;  // a row shows a team only once it was given one
};

class LeaderboardTab : public shell::Tab {
 public:
  static constexpr const char* kRowTemplate = "Team/LeaderboardItem";
  static constexpr float kFadeSeconds = 0.4f;

  void Initialize();
  void SwitchToCurrent();
  void SwitchToPast();
  // The answers, already read into records (see link::TeamRequests).
  void GetCurrentSuccess(std::vector<link::LeaderboardTeamData> teams);
  void GetPastSuccess(std::vector<link::LeaderboardTeamData> teams, int status);

  bool pastShown() const { return _mode; }
  shell::VerticalScrollView* list(bool past) const { return past ? _pastList.get() : _currentList.get(); }

 protected:
  void onCreated() override;

 private:
  void requestCurrent();
  void show(bool past, std::vector<link::LeaderboardTeamData> teams);

  scene::Handle<scene::CanvasGroup> _currentView, _pastView;
  scene::Handle<scene::CanvasGroup> _current, _past;
  scene::Handle<shell::VerticalScrollView> _currentList, _pastList;
  bool _mode = false;
  int currentRequest_ = 0;  // a superseded current answer is dropped
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class BattleTab : public shell::Tab {
 public:
  static constexpr float kHeaderSeconds = 0.5f;
  static constexpr float kSelectSeconds = 0.5f;         // the current or past button lights up, the other dims
  static constexpr float kHeaderPictureSeconds = 0.25f;  // each half of the header picture's change
  static constexpr float kContentFadeSeconds = 0.3f;     // the battle's content shows or goes
  static constexpr int kHintMembers = 9;

  void Initialize();
  void MyTeamButtonListener();
  void LeaderboardButtoListener();
  void CurrentButtonListener();
  void PastButtonListener();

  MyTeamTab* myTeam() const { return _myTeamTab.get(); }
  LeaderboardTab* leaderboard() const { return _leaderboardTab.get(); }
  bool myTeamShown() const { return _mode; }
  bool pastSelected() const { return _currentMode; }
  bool fillYourTeamShown() const;
  bool justHoldShown() const;
  float headerX() const;
  std::string headerSpriteName() const;

  // The header highlight's pictures for the current and the past battle (from the layout).
  render::SpriteHandle _redButtonSprite, _creamButtonSprite;
  float contentAlpha() const;

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  void OnBattleData();
  void hideHints();
  void slideSelectedTabMarker();
  void select(bool past);
  void headerPicture(bool past);

  scene::Handle<MyTeamTab> _myTeamTab;
  scene::Handle<LeaderboardTab> _leaderboardTab;
  scene::Handle<scene::Image> _selectedTabImage, _currentButtonImage, _pastButtonImage;
  scene::Handle<scene::Button> _currentButton, _pastButton;
  scene::Handle<scene::CanvasGroup> _dot1, _dot2, _battleContent;
  scene::NodeHandle _fillYourTeamFtue, _justHoldFtue;
  render::Color currentColor_, pastColor_;  // the buttons' own looks when selected
  bool _mode = false;
  bool _currentMode = false;
  SubscriptionBag _disposables;
};

}  // namespace tess::teams
