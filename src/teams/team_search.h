#pragma once
// The team search: every team page by page in a recycling list, a keyword search, each team's
// shield, name, id, members and join conditions with the action the server allows (join, accept an
// invitation, waiting, or why the team is unavailable), and the start of a team's creation once the
// server allows it. Also the popup that says which join or creation conditions the player misses.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/team_records.h"
#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/input_field.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"
#include "shell/scroll.h"
#include "shell/views.h"
#include "teams/join_conditions.h"
#include "teams/team_creation.h"
#include "teams/name_pattern.h"
#include "teams/search_panel_wave.h"

namespace tess::teams {

class TeamShield;
class TeamMessagePoopup;

// One team of the list or of a search.
struct SearchResultData : shell::IViewDataContainer {
  struct JoinCondition {
    std::string param;
    std::int32_t value = 0;
  };
  std::int32_t teamId = 0;
  std::string name;
  std::int32_t usersCount = 0;
  std::vector<JoinCondition> joinConditions;
  std::vector<std::int32_t> logo;
  std::int32_t state = 0;
  std::string inviteId;
  std::int32_t condition(const std::string& param) const;
};
// A JSON array of teams; none (with the reason) when it is not one or a row is malformed.
std::optional<std::vector<SearchResultData>> parseSearchResults(const std::string& text, std::string& problem);

// What the search uses of the rest of the client; set by the wiring.
struct TeamSearchServices {
  std::function<void()> showRedChipsPopup;
  std::function<void(const std::string&)> toast;
  std::function<int()> level;
};
TeamSearchServices& teamSearchServices();

// The list's paging: the next page, one request at a time, the end after an empty page.
class SearchPaging {
 public:
  static constexpr int kLimit = 10;
  int Page() const { return page_; }
  bool Pending() const { return pending_; }
  bool Exhausted() const { return exhausted_; }
  void Start() { pending_ = true; }
  void Failed() { pending_ = false; }
  // An answer: status and body. True when it holds rows to show (page 1 builds, later ones append).
  enum class Outcome { Rows, End, Unreadable };
  Outcome Answer(int status, const std::string& text, std::vector<SearchResultData>& rows);
  // The list recycled with `lastItemIndex` last shown: ask for the next page?
  bool WantsNextPage(int lastItemIndex) const;

 private:
  int page_ = 1;
  bool pending_ = false;
  bool exhausted_ = false;
};

// Whether a key may be searched from the search button: more than 2 characters, and its upper-case
// form matches the team-name pattern (none: the lengths alone).
bool validSearchKey(const std::string& key, const std::optional<NamePattern>& pattern);
// The team-name pattern of the server; none (logged) when it does not compile.
std::optional<NamePattern> compileNamePattern(const std::string& pattern);

class TeamItem : public scene::Component, public shell::IScrollItem {
 public:
  enum class State { Join = 0, Accept = 1, Waiting = 2, Leave = 3, Kick = 4, Rejected = 5, Full = 6 };
  static constexpr const char* kTemplate = "Team/TeamItem";

  scene::RectTransform& RectTransform() override { return node().transform(); }
  void Initialize(const shell::IViewDataContainer* data) override;
  void ReInitialize(const shell::IViewDataContainer* data) override { Initialize(data); }
  void ButtonListener();

  Event<link::ConditionsNotMetBody::Requirements> OnConditionNotMet;
  Event<> OnLimiExceed;

  State state() const { return _state; }
  int teamId() const { return _id; }
  std::string buttonText() const;
  bool buttonShown() const;
  bool buttonInteractable() const;
  bool reasonShown() const;
  std::string reasonText() const;
  std::string nameText() const;

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  void apply(State s);
  void join();
  void accept();
  void setButton(bool shown, bool interactable, const std::string& text);
  void setReason(const std::string& description);

  scene::Handle<TeamShield> _shield;
  scene::Handle<scene::Text> _teamName, _teamId, _playersCount, _levelCondition, _ratingCondition, _buttonText,
      _reasonTitle, _reasonDescription;
  scene::NodeHandle _button, _reason;
  State _state = State::Join;
  int _id = 0;
  std::string _inviteId;
  bool busy_ = false;
  std::uint64_t shownFor_ = 0;  // one per initialisation: an answer for an earlier team is dropped
  SubscriptionBag _disposables;
};

class TeamSearchPanel : public scene::Component {
 public:
  void Initialize();
  void SearchButtonListener();
  void OnEndEdit(const std::string& text);
  void ShowErrorMessage(const std::string& message);
  void HideErrorMessage();

  Event<std::string> OnSearchResult;
  Event<std::string> EndEdit;

  std::string inputText() const;
  void setInputText(const std::string& text);
  bool errorShown() const;
  std::string errorText() const;
  bool waveOn() const { return _searchPanelWave && _searchPanelWave->running(); }
  SearchPanelWave* wave() const { return _searchPanelWave.get(); }

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  void search(const std::string& key);

  scene::Handle<scene::InputField> _inputField;
  scene::NodeHandle _createButton, _error;
  scene::Handle<scene::Text> _errorText;
  scene::Handle<SearchPanelWave> _searchPanelWave;
  std::optional<NamePattern> _regex;
  std::uint64_t searches_ = 0;  // only the latest search's answer shows
  SubscriptionBag _disposables;
};

class TeamSearchScreen : public shell::BaseScreen {
 public:
  static constexpr float kFadeSeconds = 0.4f;
  static constexpr float kContentFadeSeconds = 0.3f;  // a page of the list fades in

  static TeamSearchScreen* Instance();

  void Initialize(const shell::IViewDataContainer* data = nullptr) override;
  void ReInitialize(const shell::IViewDataContainer*) override {}
  void DeInitialize(const shell::IViewDataContainer*) override {}

  void CreateButtonListener();
  void HomeButtonListener();
  void ShowJoinConditionsPopup(const link::ConditionsNotMetBody::Requirements& requirements);
  void ShowCreateConditionsPopup(const link::ConditionsNotMetBody::Requirements& requirements);
  void ShowLimitExceed();
  void SearchResultSuccess(const std::string& text);
  void EndEdit(const std::string& text);

  // A row made by either list reports here.
  void Watch(TeamItem& row);

  const SearchPaging& paging() const { return paging_; }
  shell::VerticalScrollView* list() const { return _verticalScroll.get(); }
  shell::VerticalScrollView* results() const { return _searchResultScroll.get(); }
  bool resultsShown() const;
  TeamSearchPanel* panel() const { return _teamSearchPanel.get(); }
  ConditionsMetPopup* joinConditionsPopup() const { return _joinConditionsMetPopup.get(); }

 protected:
  void onCreated() override;
  void onDestroy() override;
  Task show(shell::Action beforeShow, shell::Action afterShow) override;
  Task hide(shell::Action beforeHide, shell::Action afterHide) override;

 private:
  void requestPage();
  void listAnswer(int status, const std::string& text);
  void onRecycle(int first, int last);
  // The keyboard's shortcuts work while the screen is shown.
  void listenToKeys(bool on);

  scene::Handle<scene::CanvasGroup> _canvasGroup, _contentCanvasGroup;
  scene::Handle<TeamSearchPanel> _teamSearchPanel;
  scene::Handle<shell::VerticalScrollView> _verticalScroll, _searchResultScroll;
  scene::Handle<shell::BaseView> _limitExceededPopup, _createConfirmationPopup;
  scene::Handle<ConditionsMetPopup> _joinConditionsMetPopup, _createConditionsMetPopup;
  SearchPaging paging_;
  std::unique_ptr<TeamCreationStart> creation_;
  bool built_ = false;
  SubscriptionBag _disposables;
  Subscription keys_;
};

}  // namespace tess::teams
