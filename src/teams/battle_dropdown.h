#pragma once
// The battle choice under the dashboard's play button: the player's battle games out of the games
// allowed with a bar, and the three tables a battle game can be played at, each with its bet (the
// configuration's amount plus rake behind a chip picture) and the extra stars it brings. The
// professional table opens at level 50. Shown over a dimmer that closes it; while it is shown the
// lobby's current menu element is the cash games' and it follows the battle progress.

#include <string>

#include "platform/core/event.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"
#include "shell/views.h"

namespace tess::teams {

class JoinBattleItem : public scene::Component {
 public:
  enum class RoomType { micro = 0, big = 1, professional = 2 };
  static constexpr int kProfessionalLevel = 50;

  // Set by the layout.
  RoomType _roomType = RoomType::micro;

  // The room name the lobby searches for.
  static std::string roomName(RoomType type);

  void SetAdditionalStars(int stars);
  std::string BetText() const;
  void SetBetText(const std::string& text);
  void PlayButton();
  // Locked below the professional level for the professional table; read again at each show.
  void RefreshLock();

  bool locked() const { return locked_; }
  std::string additionalStarsText() const;
  bool additionalStarsShown() const;
  Event<> OnPlay;

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  scene::Handle<scene::Text> _betText, _additionalStarsText;
  scene::NodeHandle _additionalStars, _lockedContent, _unlockedContent;
  bool locked_ = false;
  SubscriptionBag clicks_;
};

class JoinBattelDropdown : public shell::BaseView {
 public:
  static constexpr float kScaleSeconds = 0.5f;
  static constexpr int kBigStars = 150;
  static constexpr int kProfessionalStars = 300;

  // Fills the items and follows the battle progress until the dropdown hides.
  void Initialize();

  std::string progressText() const;
  float progressFill() const;
  JoinBattleItem* item(JoinBattleItem::RoomType type) const;
  bool shown() const { return shown_; }

 protected:
  void onCreated() override;
  void onDestroy() override;
  Task show(shell::Action beforeShow, shell::Action afterShow) override;
  Task hide(shell::Action beforeHide, shell::Action afterHide) override;

 private:
  void setInput(bool on);
  // The bets in the current language.
  void writeBets();

  scene::Handle<scene::CanvasGroup> _graphicRaycaster;
  scene::Handle<scene::Text> _battleProgress;
  scene::Handle<scene::Image> _battleProgressFillbar;
  scene::Handle<JoinBattleItem> _microBattle, _bigBattle, _profBattle;
  scene::NodeHandle dimmer_;
  bool shown_ = false;
  SubscriptionBag _disposables;  // the progress, while shown
  SubscriptionBag clicks_;
};

}  // namespace tess::teams
