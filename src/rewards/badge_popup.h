#pragma once
// The popups that announce badge levels reached (BadgePopup), queued first in first out over a
// dimming background by BadgePopupManager. A popup shows a chest, the first new badge shining,
// the number of new badges and one claim button; the claim takes the player to the badges screen
// and hands the popup's records to the claim.
//
// Main thread; the animations are tweens of the popup's nodes.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/event.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "rewards/badges.h"

namespace tess::scene {
class ComponentRegistry;
}
namespace tess::shell {
class Ribbon_Controller;
}

namespace tess::rewards {

class Badge;
class BadgePopup;
class ChestController;

class BadgePopupManager : public scene::Component {
 public:
  static constexpr float kBackgroundAlpha = 0.8f;
  static BadgePopupManager* instance();

  // The claim of a popup's records (the badges screen's claim); the lobby's switch to a screen.
  std::function<void(const std::vector<BadgeRewardData>&)> claim;
  std::function<void(const std::string&)> switchScreen;
  // No record of an answer can be claimed: the rows are refreshed instead.
  std::function<void(bool overallLevelUp)> refresh;
  // Whether a badge id has a row.
  std::function<bool(const std::string&)> knownBadge;

  // A parsed badge-reward answer: at most one popup, which claims every record that can be claimed.
  void ParseRewards(const nlohmann::json& reply);
  void ShowPopup();
  void Dequeue();
  void ToggleBackground(bool active);

  BadgePopup* shown() const { return shown_.get(); }
  std::size_t queued() const { return badgePopups.size(); }
  float backgroundAlpha() const;
  bool backgroundActive() const;

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  friend class BadgePopup;
  void hidden(BadgePopup* popup);

  scene::Handle<scene::Image> backgroundImage;
  std::deque<scene::Handle<BadgePopup>> badgePopups;
  scene::Handle<BadgePopup> shown_;
  int alive_ = 0;  // popups made and not yet destroyed
};

class BadgePopup : public scene::Component {
 public:
  // The opening: the popup fades in this long; its badge grows in after the fade, and the shine
  // behind it last, this long after the start; then the popup is whole.
  static constexpr float kFadeSeconds = 0.5f;
  static constexpr float kGrowSeconds = 0.3f;
  static constexpr float kShineDelay = 0.7f;
  static constexpr float kShowSeconds = kShineDelay + kGrowSeconds;

  void Initialize(std::vector<BadgeRewardData> records);
  void Show();
  void GetReward();
  void Hide();
  void ViewAll();
  void SetValues(int, int, const std::string&, const std::string&) {}
  void TurnOnViewAllButton() {}

  const std::vector<BadgeRewardData>& rewardsData() const { return _rewardsData; }
  std::string text(const char* which) const;  // "count", "badges", "button", "workedHard", "description", "congratulations"
  scene::Button* okButton() const { return okButton_.get(); }
  bool claimed() const { return claimed_; }

 protected:
  void onCreated() override;

 private:
  scene::Handle<scene::Text> _rewardsCountText, _description, _workedHardText, _buttonText, _congratulationsText, _badgesText;
  scene::Handle<shell::Ribbon_Controller> ribbon;
  scene::NodeHandle badgeParentImage, shineImage;
  scene::Handle<ChestController> chest;
  scene::Handle<Badge> badge_;
  scene::Handle<scene::Button> okButton_;
  scene::Handle<scene::CanvasGroup> buttonsCanvasGroup, canvasGroup;
  std::vector<BadgeRewardData> _rewardsData;
  bool claimed_ = false;
  SubscriptionBag clicks_;
};

void registerBadgePopups(scene::ComponentRegistry& registry);

}  // namespace tess::rewards
