#pragma once
// The claim of badge levels reached: after the badge popup's claim the badges screen brings each
// new level's row into view in list order; a claim view over the row waits for the player's tap on
// CLAIM; the new badge grows and flies into its slot, the level's red and gold chips rise and fly
// to the wallet counters, which count in; then the next level's badge and task show for a moment
// and the row's requirement line comes back. After the last row the rows are asked for again, and
// an overall badges level-up changes the header and counts its chips in.
//
// Nothing is credited here: the server credited every claimed level when it answered the check.
// The claim holds each record's chips on the counters from its start, asks for the balances again,
// and lets each record's chips go as they land, so the counters end on the server's balances and
// never show a claim's chips before its flight.
//
// Main thread; the sequences are tasks of the flow and of the claim views, which own their tweens.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/math.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "rewards/badges.h"

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::rewards {

class Badge;
class BadgeRow;
class BadgesScreen;

// A chip that rises from the claim view and flies to its wallet counter.
struct CountUpChip {
  scene::Vec3 position;  // the point it rises to (its rise marker's anchored position)
  scene::Handle<scene::Image> image;
  scene::Vec2 start;     // where it waits, as laid out
};

// The panel of the level just reached.
class CurrentBadgeRewardInfo : public scene::Component {
 public:
  static constexpr float kHideButton = 0.35f, kHideInfo = 0.35f, kScaleUp = 0.4f, kToDestination = 0.4f;
  static constexpr float kChipsRise = 0.5f, kCountUp = 0.5f, kBeforeCountUp = 0.25f;
  static constexpr float kBadgeGrow = 1.65f, kChipGrow = 1.7f;
  // A chip moves to its place as it grows; one counted in fades once it arrived.
  static constexpr float kChipMove = 0.4f, kChipFade = 0.25f;

  void Initialize(const std::string& redChipsText, const std::string& yellowChipsText, int badgeLevel,
                  const std::string& badgeType, scene::NodeHandle destination, int redAmount, int yellowAmount);
  void SetInitialState();
  void SetBadgeReference(Badge* badge);
  void Translate(const std::string& id, int currentCount);
  void SetCountUpImagesEnabled(bool enabled);
  Task ExecuteFlow();

  // The counters' chips of the level: held at the claim's start, let go as they land.
  std::function<void(int red, int yellow)> countIn;
  // Where the red and gold chips fly to (world positions).
  std::function<scene::Vec3(bool red)> counterPoint;

  Badge* badge() const;
  scene::Button* claimButton() const { return _claimButton.get(); }
  std::string text(const char* which) const;  // "info", "rewards", "button", "red", "yellow"
  const std::vector<CountUpChip>& chips(bool red) const { return red ? _countupIconRed : _countupIconYellow; }

 protected:
  void onCreated() override;

 private:
  void bind();
  Task hideClaimButton();
  Task hideInfoContent();
  Task scaleUpBadge();
  Task moveBadgeToDestination();
  Task moveChipsUp();
  Task countUpChips();
  Task MoveUpChip(CountUpChip chip);
  Task CountUpChipTo(CountUpChip chip, scene::Vec3 destination);

  bool bound_ = false;
  scene::Handle<Badge> _badge;
  scene::NodeHandle badgeHolder_;  // where the claimed picture waits
  scene::Handle<scene::Text> _achievementInfoText, _yourRewardText, _claimButtonText, _redChipsText, _yellowChipsText;
  scene::NodeHandle _infoContent;
  scene::Handle<scene::Button> _claimButton;
  scene::Vec2 _infoContentInitialPosition, _claimButtonInitialPosition;
  std::vector<CountUpChip> _countupIconRed, _countupIconYellow;
  scene::NodeHandle _destinationTransform;
  int _redAmount = 0, _yellowAmount = 0;
};

// The panel of the next level: its badge and task, shown for a moment after a claim.
class NextBadgeRewardInfo : public scene::Component {
 public:
  static constexpr float kRise = 0.35f, kDown = 0.35f, kFadeIn = 0.15f, kFadeOut = 0.15f, kShown = 1.5f;
  static constexpr float kBelow = -250.f;

  void Initialize(const std::string& redChipsText, const std::string& yellowChipsText, int badgeLevel, const std::string& badgeType);
  void Translate(const std::string& id, int nextLevelCount);
  Task ExecuteFlow();

  float alpha() const { return _canvasGroup ? _canvasGroup->alpha() : 0.f; }
  Badge* badge() const;
  std::string text(const char* which) const;  // "description", "title", "red", "yellow"

 protected:
  void onCreated() override;

 private:
  void bind();
  bool bound_ = false;
  scene::Handle<scene::CanvasGroup> _canvasGroup;
  scene::Handle<Badge> _badge;
  scene::NodeHandle _rewardInfo;
  scene::Handle<scene::Text> _achievementDescriptionText, _nextAchievementText, _redChipsText, _yellowChipsText;
};

// The claim view over a row: shown while the row's claim runs.
class Claim : public scene::Component {
 public:
  void AddBadge(Badge* badge);
  void InitializeCurrentBadgeReward(const std::string& redChipsText, const std::string& yellowChipsText, int badgeLevel,
                                    const std::string& badgeType, scene::NodeHandle destination, int redAmount, int yellowAmount);
  void InitializeNextBadgeReward(const std::string& redChipsText, const std::string& yellowChipsText, int badgeLevel,
                                 const std::string& badgeType);
  void Translate(const std::string& id, int nextLevelCount, int currentLevelCount);
  // The dimmer clears as the reward shows; it darkens and clears again around the next level.
  static constexpr float kDimmerClear = 0.5f, kDimmerNext = 0.25f;

  Task ShowReward();
  Task ShowNextReward();
  void Show();
  void Hide();

  bool shown() const;
  float dimmerAlpha() const;
  CurrentBadgeRewardInfo* current() const { return _currentBadgeReward.get(); }
  NextBadgeRewardInfo* next() const { return _nextBadgeReward.get(); }

 protected:
  void onCreated() override;

 private:
  void bind();
  bool bound_ = false;
  scene::Handle<scene::CanvasGroup> _canvas;
  scene::Handle<CurrentBadgeRewardInfo> _currentBadgeReward;
  scene::Handle<NextBadgeRewardInfo> _nextBadgeReward;
  scene::Handle<scene::Image> _dimmer;
};

// The claim flow of the badges screen (the controller's ShowClaim, claimAll, FocusBadgeToClaim):
// lives on the screen's node.
class BadgeClaimFlow : public scene::Component {
 public:
  static constexpr float kFocusSeconds = 2.f;
  static constexpr float kLevelUpCount = 0.25f;

  struct Services {
    // Holds or lets go of chips on the wallet counters (red, green, yellow; seconds of the count).
    std::function<void(int red, int green, int yellow)> hold;
    std::function<void(int red, int green, int yellow, float seconds)> release;
    // The balances again (the server credited the claim), and the rows again.
    std::function<void()> refreshBalances;
    std::function<void()> refreshRows;
    // The wallet counter of red or gold chips (world position).
    std::function<scene::Vec3(bool red)> counterPoint;
    // The top bar's and the back button's input.
    std::function<void(bool enabled)> setInput;
  };
  Services services;

  static BadgeClaimFlow* instance();
  // The claim of the records of a badge popup (the screen is shown): records of no row or of
  // several are dropped (logged) before anything starts; two levels of one badge are claimed one
  // after the other, lower level first.
  void ShowClaim(std::vector<BadgeRewardData> levelUpDatas);
  bool claiming() const { return claiming_; }
  // The rows still to claim, in claim order (for the views' checks).
  std::vector<std::string> pending() const;

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  struct Entry {
    scene::Handle<BadgeRow> row;
    BadgeRewardData record;
    bool initialized = false;
  };
  Task claimAll(std::optional<BadgeRewardData> badgesLevelUpData);
  Task FocusBadgeToClaim(BadgeRow* row);
  void SortRewards();
  void AddLevelUpRewards(const BadgeRewardData& data);
  void releaseHeld();
  BadgesScreen* screen() const;

  std::vector<Entry> _rowsToClaim;
  bool claiming_ = false;
  // What the running claim still holds on the counters.
  int heldRed_ = 0, heldGreen_ = 0, heldYellow_ = 0;
};

// The red and yellow amounts of a reward list (0 for a colour that is absent).
int rewardChips(const std::vector<RewardData>& list, const char* colour);

void registerBadgeClaim(scene::ComponentRegistry& registry);

}  // namespace tess::rewards
