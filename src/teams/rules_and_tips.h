#pragma once
// The rules and tips, the last page of the team creation: the player steps through the tips with
// "next", each highlighted in turn and the list scrolled on; once the last tip is highlighted, for
// any number of tips (one: at once), every tip shows in full, the list scrolls freely, "next" goes
// and OnTipsEnded brings the wizard's own buttons back. The page shows the new team's shield.

#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/scene/canvas.h"
#include "platform/scene/object.h"
#include "platform/scene/scroll_rect.h"
#include "platform/scene/text.h"
#include "shell/flow_items.h"
#include "teams/team_shield.h"

namespace tess::teams {

class RulesAndTips : public shell::HorizontalFlowItem {
 public:
  static constexpr float kStep = 214.f;  // the scroll per tip
  static constexpr float kScrollSeconds = 0.4f;
  static constexpr float kFadeSeconds = 0.2f;

  // Takes the tips the list holds (every child of its content with a canvas group), the first one
  // highlighted.
  void Initialize() override;
  void NextTip();

  Event<> OnTipsEnded;

  int tipIndex() const { return _tipIndex; }
  bool ended() const { return ended_; }
  std::string progressText() const;
  const std::vector<scene::Handle<scene::CanvasGroup>>& tips() const { return _tips; }
  bool nextShown() const;
  bool freeScrolling() const;

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  void end(bool scroll);

  std::vector<scene::Handle<scene::CanvasGroup>> _tips;
  scene::Handle<scene::ScrollRect> _scrollRect;
  scene::NodeHandle _content, _viewport, _nextContent;
  scene::Handle<scene::Text> _tipProgressText;
  scene::Handle<TeamShield> _shield;
  int _tipIndex = 0;
  bool ended_ = false;
  SubscriptionBag _disposables;
};

}  // namespace tess::teams
