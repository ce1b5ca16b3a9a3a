#pragma once
// Small views around the table and its entry: the tournament's table choice, the notice that the
// rich room is not available, the confirmation before leaving a table, and the chips and level badge
// next to the local player's avatar. None sends a message of its own; what they ask of the lobby
// goes through the services below.
//
// Main thread.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/render/types.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/slider.h"
#include "platform/scene/text.h"
#include "shell/views.h"
#include "table/durations.h"

namespace tess::table {

// What the popups ask of the lobby, set when the scene is wired; an unset one does nothing.
struct TablePopupServices {
  std::function<void()> goMenuFromGame;                       // back to the lobby from the table
  std::function<void(std::string_view name)> switchMenuElement;  // a lobby screen by its name
};
TablePopupServices& tablePopupServices();

// A popup that fades its canvas group in over 0.4 s (then takes touches) and out (after it stopped
// taking them).
class FadingTablePopup : public shell::BaseView {
 public:
  static constexpr float kFadeSeconds = durations::kTablePopupFade;
  scene::Handle<scene::CanvasGroup> _canvasGroup;  // this node's group when not set

 protected:
  void onCreated() override;
  Task show(shell::Action beforeShow, shell::Action afterShow) override;
  Task hide(shell::Action beforeHide, shell::Action afterHide) override;
};

// The tournament's choice of table: each room item is handed the tournament's id.
class ChooseTablePopup : public FadingTablePopup, public shell::IInitializeableView {
 public:
  struct DataContainer : shell::IViewDataContainer {
    std::string tournamentId;
  };
  // The nodes of the room items; each initialisable view on them gets the data.
  std::vector<scene::NodeHandle> _items;
  scene::Handle<scene::Button> closeButton;

  void Initialize(const shell::IViewDataContainer* data) override;
  void ReInitialize(const shell::IViewDataContainer*) override {}
  void CloseButtonListener() { Hide(); }

 protected:
  void onCreated() override;

 private:
  SubscriptionBag clicks_;
};

// The rich room cannot be played now: buy chips (through the lobby's store) or close.
class RichGameUnavailablePopup : public FadingTablePopup {
 public:
  static constexpr std::string_view kStoreScreen = "BuyChips";
  // The one made last that is still alive.
  static RichGameUnavailablePopup* instance();

  scene::Handle<scene::Button> buyChipsButton, closeButton;

  void Initialize() {}
  void BuyChipsButtonListener();
  void CloseButtonListener() { Hide(); }

 protected:
  void onCreated() override;

 private:
  SubscriptionBag clicks_;
};

// Are you sure you want to leave the table? Both buttons close it; the leaving is the table menu's.
// Its node hides itself when it is made and shows when opened.
class SureLeave : public scene::Component {
 public:
  static constexpr float kFadeSeconds = durations::kSureLeaveFade;
  static SureLeave* instance();
  static void Open();
  static void Close();

  scene::Handle<scene::Button> noButton, yesButton;
  scene::Handle<scene::Image> fadeImage;
  render::Color fadeColor{0.f, 0.f, 0.f, 0.65f};

 protected:
  void onCreated() override;
  void onEnable() override;

 private:
  SubscriptionBag clicks_;
};

// The chips and the level badge next to the local player's avatar; the badge turns into the
// experience bar and back.
class PlayerIngameChipsPanel : public scene::Component {
 public:
  static constexpr float kStep = durations::kInGameChipsStep;
  static constexpr float kBadgeSide = 68.f;
  static constexpr float kBarWidth = 350.f;
  static PlayerIngameChipsPanel* instance();

  scene::NodeHandle levelRect, circleParentRect, cicrleRect;
  scene::Handle<scene::Text> levelText;
  scene::Handle<scene::Slider> expSlider;
  scene::Handle<scene::CanvasGroup> chipsCanvasGroup, expCanvasGroup;

  void Close();
  void OpenExp();
  void CloseExp();

 protected:
  void onCreated() override;

 private:
  void shrinkBadge();
};

}  // namespace tess::table
