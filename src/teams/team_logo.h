#pragma once
// The logo editor: three positions on a shield (left, right, bottom), each filled with an icon of
// a set the player owns; sets the player lacks are shown dimmed with their price and bought with
// gold (too little gold opens the gold popup). A random switch fills all three positions at once;
// the tabs scroll the list of sets and follow it. LogoEdit, on a team's information, starts from
// the team's logo and saves a changed one.
//
// TeamLogo's template: the toggles "Toggles/Left|Right|Bottom" (each an IconToggle with its
// highlight "Dimmer"), the shield "Shield", the random switch "Random" (a Toggle and a
// RandomToggle), the list "Sets" (a ScrollRect with "Sets/Viewport/Content"), the tab buttons
// "Tabs/Tab0".."Tabs/Tab3" and the marker "Tabs/Slider". LogoEdit adds the button "Save" with its
// text "Save/Label" and its ButtonLoader. A set block comes from "Team/IconSet" (its icons from
// "Team/SetIcon" in "Icons"; "Buy" with "Buy/Button" and "Buy/Price"; "Name", "Description").

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/team_records.h"
#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/scroll_rect.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "shell/event_system_manager.h"
#include "shell/flow_items.h"
#include "shell/widgets.h"
#include "teams/icon_sets.h"
#include "teams/team_shield.h"

namespace tess::economy {
class InstantPurchasePopupGold;
}

namespace tess::teams {

// The balances again after the team server debited chips (a set bought, a team created); set by
// the wiring, nothing when unset.
std::function<void()>& TeamBalanceRefresh();

// The set of an icon id by its range (1-20 main, 21-40 brutal, 41-60 gentlemen, from 61 cool); none
// for an id below 1.
std::optional<SetType> SetTypeOfIcon(std::int32_t iconId);
// The set type of a server set name ("main-set", "brutal-set", "gentleman-set", "cool-set").
std::optional<SetType> SetTypeOfName(const std::string& name);
// A set's name in the current language.
std::string SetName(SetType type);

// `count` distinct icons drawn from `owned` (per set, the icon ids) that are not in `taken`: a
// random set that still has one, then a random icon of it. Fewer when the sets run out.
std::vector<std::int32_t> DrawIcons(const std::vector<std::vector<std::int32_t>>& owned,
                                    const std::vector<std::int32_t>& taken, int count,
                                    const std::function<int(int)>& random);

class SetIcon : public scene::Component {
 public:
  enum class State { Active = 0, Inactive = 1, Selected = 2 };
  void Initialize(std::int32_t id, render::SpriteHandle picture);
  void SetState(State state);
  void ButtonListener() { ButtonClick.raise(this); }
  std::int32_t Id() const { return _id; }
  render::SpriteHandle Sprite() const;
  State state() const { return state_; }
  Event<SetIcon*> ButtonClick;

 protected:
  void onCreated() override;

 private:
  scene::Handle<scene::Image> _picture;
  std::int32_t _id = 0;
  State state_ = State::Active;
  SubscriptionBag clicks_;
};

class IconSet : public scene::Component {
 public:
  static constexpr const char* kTemplate = "Team/IconSet";
  static constexpr const char* kIconTemplate = "Team/SetIcon";
  static constexpr int kColumns = 7;
  static constexpr float kCell = 150.f;

  void Initialize(const std::vector<ShieldIconData>& icons, bool owned, SetType type, std::int32_t price);
  void BuyButtonListener();
  void Unlock();
  bool IsActive() const { return _isActive; }
  SetType type() const { return _type; }
  const std::vector<scene::Handle<SetIcon>>& icons() const { return _icons; }
  SetIcon* icon(std::int32_t id) const;
  std::string nameText() const { return parts_read(_setName); }
  bool buyShown() const;

  Event<SetIcon*> OnIconClick;
  Event<> OnBuySetFailed;

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  static std::string parts_read(const scene::Handle<scene::Text>& t) { return t ? t->text() : std::string(); }
  void clicked(SetIcon* icon);
  void writeTexts();
  Task buy();

  scene::NodeHandle _content, _buyContent, _buyButton;
  scene::Handle<scene::Text> _price, _setName, _setDescription;
  std::vector<scene::Handle<SetIcon>> _icons;
  bool _isActive = false;
  SetType _type = SetType::Main;
  SubscriptionBag clicks_;
  Subscription languageChange_;
  bool initialized_ = false;
  TaskHandle buying_;
  InputBlock block_;
};

class IconToggle : public scene::Component {
 public:
  ShieldIconPosition _position = ShieldIconPosition::Left;
  bool IsOn() const;
  void SetIsOn(bool on);
  Event<ShieldIconPosition, bool> ValueChange;

 protected:
  void onCreated() override;

 private:
  scene::Handle<scene::Toggle> _toggle;
  Subscription change_;
};

class TeamLogo : public shell::HorizontalFlowItem {
 public:
  float _setHeight = 858.f;
  static constexpr float kTabSwitchSeconds = 0.75f;  // the marker and the sets move to another tab
  float _tabSwitchDuration = kTabSwitchSeconds;
  static constexpr float kSetGap = 120.f;

  void Initialize() override;
  std::vector<std::int32_t> GetSelectedIconIds();
  std::vector<render::SpriteHandle> GetIconSprites() const;
  void TabButtonListener(int tabIndex);
  // The icon choice at the selected position (through the set blocks' clicks, or directly).
  void SetIcon(teams::SetIcon* icon);
  void OnPositionChange(ShieldIconPosition position, bool on);
  void OnRandom(bool on);
  // Follows the list's scroll: the tab under the content's y.
  void OnScroll();

  const std::vector<scene::Handle<IconSet>>& sets() const { return _sets; }
  IconSet* set(SetType type) const;
  teams::SetIcon* selected(ShieldIconPosition position) const;
  ShieldIconPosition selectedPosition() const { return _selectedPosition; }
  int tabIndex() const { return _tabIndex; }
  TeamShield* shield() const { return _shield.get(); }
  economy::InstantPurchasePopupGold* goldPopup() const;
  // Draws with this (a value in [0, n)); a seeded engine by default.
  std::function<int(int)> random;

 protected:
  void onCreated() override;
  void onDestroy() override;
  void placeSelected(ShieldIconPosition position, teams::SetIcon* icon);
  std::array<scene::Handle<teams::SetIcon>, 3> _selectedIcons;
  scene::Handle<TeamShield> _shield;
  std::vector<scene::Handle<IconSet>> _sets;

 private:
  void buildSets();
  void writeTabs();
  void openGoldPopup();
  void fadeDimmer(ShieldIconPosition position, float alpha);
  void slideMarker(int tabIndex);
  std::vector<std::vector<std::int32_t>> ownedIds() const;
  std::vector<std::int32_t> selectedIds() const;
  teams::SetIcon* iconById(std::int32_t id) const;

  std::array<scene::Handle<IconToggle>, 3> _iconToggles;
  std::array<scene::Handle<scene::Graphic>, 3> _iconDimmers;
  scene::Handle<shell::RandomToggle> _randomToggle;
  scene::Handle<scene::Toggle> randomSwitch_;
  scene::Handle<scene::ScrollRect> _scrollRect;
  std::vector<scene::NodeHandle> _tabButtons;
  std::array<scene::Handle<scene::Text>, 4> tabLabels_;
  scene::NodeHandle _tabSlider;
  scene::Handle<economy::InstantPurchasePopupGold> _instantPurchasePopup;
  ShieldIconPosition _selectedPosition = ShieldIconPosition::Left;
  int _tabIndex = 0;
  bool built_ = false;
  SubscriptionBag _events;
  tween::Tween marker_;
  InputBlock tabBlock_;
};

class LogoEdit : public TeamLogo {
 public:
  static constexpr float kTextFadeSeconds = 0.2f;
  static constexpr float kSavedSeconds = 2.f;
  static constexpr float kBackSeconds = 0.3f;

  void Initialize() override;
  void SaveButtonListener();
  std::string saveText() const;
  bool saving() const { return saving_.running(); }

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  Task save();

  scene::Handle<scene::Text> _saveButtonText;
  scene::Handle<shell::ButtonLoader> _buttonLoader;
  SubscriptionBag _disposables;
  TaskHandle saving_;
  InputBlock block_;
};

}  // namespace tess::teams
