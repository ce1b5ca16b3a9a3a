#pragma once
// The badges screen, one of the lobby's screens ("Badges"): a header with the overall badges
// level that collapses as the list scrolls down from the top, and the list of badge rows, one per
// badge in the server's order, drawn from the badges model and rebuilt or refreshed with it.
// The strip of badges in the profile panel (BadgeUserInfo entries) belongs here too: it shows a
// player's badge levels, turned so that the highest badge stands near the middle.
//
// Main thread; the tweens are owned by the nodes they move.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/render/types.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/pointer_events.h"
#include "platform/scene/scroll_rect.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::rewards {

class Badge;
class BadgeRow;

// Raises OnEndDragEvent whenever a drag on its scroll area ends.
class BadgesEndDragHandler : public scene::Component, public scene::EndDragHandler {
 public:
  Event<> OnEndDragEvent;
  void onEndDrag(scene::PointerEvent& e) override;
};

class BadgesHeader : public scene::Component {
 public:
  static constexpr scene::Vec2 kIconEnd{-250.f, -11.f}, kHeaderTextEnd{80.f, -8.f}, kNoteEnd{1231.f, 0.f};
  render::Color _borderColor{1.f, 1.f, 1.f, 0.f};
  // One icon per overall level (index = level).
  std::vector<std::string> _iconSprites{"badge/shield1", "badge/shield1", "badge/shield2", "badge/shield3", "badge/shield4",
                                        "badge/shield5"};

  void Translate();
  void BadgesLevelChange(int level);
  void BadgesScrollValueChange(Vec2 position);
  void BadgesScrollValueChangeVertical(float y);

  // What the header shows (for the views' checks).
  bool ribbonShown() const;
  std::string iconSprite() const;
  std::string descriptionIconSprite() const;
  scene::Vec2 iconPosition() const;
  scene::Vec2 headerTextPosition() const;
  scene::Vec2 notePosition() const;
  render::Color borderColor() const;
  scene::Vec2 iconStart() const { return iconStart_; }
  scene::Vec2 headerTextStart() const { return headerTextStart_; }
  scene::Vec2 noteStart() const { return noteStart_; }

 protected:
  void onCreated() override;
  void onEnable() override;

 private:
  scene::NodeHandle _iconContainer, _levelUpNotification;
  scene::Handle<scene::Image> _iconImage, _ribbonImage, _levelUpDescriptionIcon, _border;
  scene::Handle<scene::Text> _headerText, _levelUpDescription, levelText_;
  scene::Vec2 iconStart_, headerTextStart_, noteStart_;
  bool subscribed_ = false;
  SubscriptionBag subs_;
};

// One entry of the profile panel's strip.
class BadgeUserInfo : public scene::Component {
 public:
  static constexpr float kShineEvery = 4.f;
  static constexpr float kShineSeconds = 1.f;  // a shine sweeps across the entry
  float cooldown = 0.f;

  void Initialize(int level, const std::string& id);
  void SetActive(bool active);
  const std::string& Id() const { return _id; }
  Badge* badge() const;
  scene::Button* button() const;
  float shineOffset() const { return shineOffset_; }

  // A press of the entry (the profile panel decides what it does).
  std::function<void(const std::string& id)> onPressed;

  void onUpdate(float dt) override;
  bool needsUpdate() const override;

 protected:
  void onCreated() override;

 private:
  void bind();
  bool bound_ = false;
  void shine();
  scene::Handle<Badge> _badge;
  scene::Handle<scene::Button> button_;
  scene::NodeHandle shine_;
  float shineOffset_ = -1.f;
  std::string _id;
  SubscriptionBag clicks_;
};

class BadgesScreen : public scene::Component {
 public:
  static constexpr float kRowStep = 300.f;  // a row and its divider
  static constexpr float kSpringBackAbove = 0.95f;
  static constexpr float kSpringBackSeconds = 0.2f;
  static constexpr float kFocusSeconds = 0.5f;  // the list scrolls to a row shown

  static BadgesScreen* instance();

  // Tweens the list so that the row of this badge (or the one before it) is at the top.
  void SetFocusedRow(const std::string& badgeId);
  // The list's vertical position that SetFocusedRow goes to for row `index` of `count`.
  static float focusedPosition(int index, int count);

  const std::vector<scene::Handle<BadgeRow>>& rows() const { return _badgeRows; }
  BadgeRow* row(const std::string& badgeId) const;
  BadgesHeader* header() const { return header_.get(); }
  scene::ScrollRect* scroll() const { return _scrollRect.get(); }
  scene::Node* content() const { return badgeRowsContent.get(); }
  // After a drag ends: springs back to the top when it ended near it.
  void EndDrag();

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  void build();
  void refresh();

  scene::Handle<scene::ScrollRect> _scrollRect;
  scene::NodeHandle badgeRowsContent;
  scene::Handle<BadgesEndDragHandler> _endDragHandler;
  scene::Handle<BadgesHeader> header_;
  std::vector<scene::Handle<BadgeRow>> _badgeRows;
  SubscriptionBag subs_;
};

// The profile panel's strip: shows `levels` (id to level) on the entries under `strip`, one per
// badge in the model's row order (the badge table's order before any list came), entries of a
// badge not in the map keeping their look; then turns the strip around the highest badge.
void SetUserInfoBadges(scene::Node& strip, const std::map<std::string, std::int32_t>& levels,
                       const std::function<void(const std::string&)>& pressed);
// How many entries of a strip of `count` move to the end to bring entry `focusIndex` near the middle.
int stripTurn(int count, int focusIndex);
void FocusUserPanelBadges(scene::Node& strip, int focusIndex);

void registerBadgesScreen(scene::ComponentRegistry& registry);

}  // namespace tess::rewards
