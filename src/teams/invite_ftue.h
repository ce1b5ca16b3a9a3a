#pragma once
// The hint that points a player to the dashboard's invite button while the team has no one else:
// the screen dimmed around a pulsing frame over the button, with a bubble that says what it does.
// A tap on the frame presses the button (OnTargetPressed) and hides the hint; a tap anywhere else
// only hides it. Template "Team/InviteFtue": a CanvasGroup, "Dimmer" (a button of four pieces
// "Top", "Bottom", "Left", "Right"), "Target" (a button) and "Bubble".

#include <optional>
#include <vector>

#include "platform/core/event.h"
#include "platform/scene/math.h"
#include "platform/scene/object.h"
#include "teams/fade_overlay.h"

namespace tess::teams {

class InviteFtue : public FadeOverlay {
 public:
  static constexpr const char* kTemplate = "Team/InviteFtue";
  static constexpr float kPulseSeconds = 0.6f;
  static constexpr float kPulseScale = 1.08f;
  static constexpr float kBubbleGap = 24.f;

  // The node the frame sits over (followed while the hint is up).
  void SetTarget(scene::Node* target);
  void TargetButtonListener();
  void DimmerButtonListener() { Hide(); }

  Event<> OnTargetPressed;

  void onUpdate(float dt) override;

 protected:
  void onCreated() override;

 private:
  void follow();
  void cutOut(std::optional<scene::Rect> hole);

  scene::NodeHandle _target, _frame, _bubble;
  std::vector<scene::NodeHandle> _dimmer;
  SubscriptionBag _disposables;
};

// Whether the dashboard opening now shows the hint: the team holds the player alone.
inline bool inviteHintWanted(int membersCount) { return membersCount == 1; }

}  // namespace tess::teams
