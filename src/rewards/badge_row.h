#pragma once
// One row of the badges screen (BadgeRow): the badge's picture for every level earned, in the
// slots of levels 1 to 5; its title and task; the stars of its level; the chips the next level
// pays; a progress bar with the current and required counts on the requirement line. At level 5
// the requirement line goes and the upper boxes centre themselves.
//
// The claim of a reached level plays on this row too (it keeps its claim state for that).

#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/render/types.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/slider.h"
#include "platform/scene/text.h"
#include "platform/tween/tween.h"
#include "rewards/badges.h"

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::rewards {

class Badge;
class Claim;

// The requirement line under a row's badges: fades and scales as tasks of its own.
class BadgeRequirement : public scene::Component {
 public:
  Task FadeIn(float duration);
  Task FadeOut(float duration);
  Task ScaleUp(float duration, tween::Ease ease);
  Task ScaleDown(float duration, tween::Ease ease);

 protected:
  void onCreated() override;

 private:
  scene::Handle<scene::CanvasGroup> group_;
};

class BadgeRow : public scene::Component {
 public:
  static constexpr int kLevels = 5;
  static constexpr float kPictureScale = 0.85f;  // a picture in its level's slot
  render::Color commonColor = render::Color::rgb(0xFFC93C);
  render::Color unearnedStarColor = render::Color{1.f, 1.f, 1.f, 0.18f};

  void Initialize(int level, int currentProgress, int requiredProgress, const std::string& type);
  void SetProgress(int current, int required);
  void SetLevel(int level);
  void SetReward(int red, int yellow);
  void Translate();

  const std::string& Id() const { return badgeName; }
  int Level() const { return level; }
  int BadgesCount() const { return static_cast<int>(_badges.size()); }
  const std::vector<scene::Handle<Badge>>& badges() const { return _badges; }
  int NextLevelCount() const { return nextLevelCount; }
  int CurrentProgress() const { return _currentProgress; }

  // What the row shows (for the views' checks).
  std::string title() const;
  std::string description() const;
  std::string progressText() const;
  float progressValue() const;
  bool progressShown() const;
  bool requirementShown() const;
  std::string rewardText(bool red) const;
  bool rewardShown(bool red) const;
  int colouredStars() const;
  BadgeRequirement* requirement() const { return _requirement.get(); }
  scene::Node* slot(int index) const;

  // ---- the claim of a level reached (badge_claim.cpp) ----
  // How far the upper boxes go down while a claim view is over the row.
  static constexpr float kClaimDrop = 36.f;
  // After a claim the boxes go back up in this long, and the requirement fades and grows back in.
  static constexpr float kClaimDropSeconds = 0.5f;
  static constexpr float kRequirementInSeconds = 1.f;
  // A new picture of `level` in the row, handed to the claim view (it flies into its slot).
  void AddBadge(int level, const std::string& type);
  // The claim view over the row for `data`, waiting for its CLAIM.
  void InitializeClaim(const BadgeRewardData& data);
  // Waits for CLAIM, then plays the claim to its end.
  Task claim();
  Task moveBadgesUp();
  void ClaimButtonListener();
  Claim* claimView() const;
  const BadgeRewardData& claimData() const { return _claimData; }

  // The claim's state, kept with the row.
  bool _claimed = false;
  int _currentProgress = 0;

 protected:
  void onCreated() override;

 private:
  // Finds its parts; also before its node is first active (a row made in a hidden list).
  void bind();
  bool bound_ = false;
  scene::NodeHandle _container, _unlockedRectTransform, _lockedRectTransform;
  scene::Handle<BadgeRequirement> _requirement;
  std::vector<scene::NodeHandle> levelImages;
  std::vector<scene::Handle<scene::Image>> starImages;
  scene::Handle<scene::Text> badgeNameText, descriptionText, redChipRewardText, yellowChipRewardText, progressText_;
  scene::NodeHandle redReward_, yellowReward_;
  scene::Handle<scene::Slider> progressSlider;
  std::vector<scene::Handle<Badge>> _badges;
  int level = 0;
  std::string badgeName;
  int nextLevelCount = 0;
  Subscription languageChange_;
  Claim* ensureClaim();
  scene::Handle<Claim> _claim;
  BadgeRewardData _claimData;
  SubscriptionBag claimClicks_;
};

void registerBadgeRow(scene::ComponentRegistry& registry);

}  // namespace tess::rewards
