#pragma once
// The lobby's top bar as a widget of its own (UpperPanel): the places reward animations fly chips
// and experience to, the experience bar with its level-up pulse, and the switches the game end and
// the reward claims use: shown over the table without input, its input on or off, its canvas on or
// off. The three balance counters on it are the wallet's (MenuManager).
//
// The experience bar fills with (points - lowedge) / (edge - lowedge) of the level it showed; a
// whole bar or more is one level up: the bar fills, the level texts pulse once, the bar goes on
// from 0 with what is left over, and the level starts at the old edge.
//
// Main thread. One per scene "Main"; instance() is the live one.

#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/slider.h"
#include "platform/scene/text.h"
#include "platform/tween/tween.h"
#include "shell/durations.h"

namespace tess::link {
class Account;
}

namespace tess::shell {

class UpperPanel : public scene::Component {
 public:
  static constexpr float kFadeSeconds = durations::kUpperPanelFade;
  static constexpr float kXpSeconds = durations::kUpperPanelXp;
  static constexpr float kLevelUpSeconds = durations::kUpperPanelLevelUp;
  static constexpr float kLevelPulseScale = 1.2f;

  static UpperPanel* instance();

  // ---- set with the template ----
  scene::NodeHandle _canvas;  // the bar's node, switched on and off (this node when unset)
  scene::Handle<scene::CanvasGroup> _canvasGroup;  // its fade and its input (found on the node when unset)
  scene::NodeHandle _redChipsRectTransform, _yellowChipsRectTransform, _greenChipsRectTransform,
      _xpFillbarRectTransform;
  scene::NodeHandle _line;
  scene::Handle<scene::Slider> _xpSliderRegular, _xpSliderVip;
  scene::Handle<scene::Text> _levelTextRegular, _levelTextVip;

  scene::Node* RedChipsRectTransform() const { return _redChipsRectTransform.get(); }
  scene::Node* YellowChipsRectTransform() const { return _yellowChipsRectTransform.get(); }
  scene::Node* GreenChipsRectTransform() const { return _greenChipsRectTransform.get(); }
  scene::Node* XpFillbarRectTransform() const { return _xpFillbarRectTransform.get(); }

  // Adds a game's experience and takes the next level's edge; the bars fill over 1 s.
  void SmoothAddXp(int xp, int edge);
  // The level texts show the account's level and pulse; the bars go on from 0 to `overload`.
  void LevelUp(float overload);
  // Over the table: fades in without taking input. Hide fades out and gives the bar back to the
  // lobby (line and input on, canvas off, alpha 1).
  void Show();
  void Hide();
  void SetGraphicRaycasterEnabled(bool enabled);
  void SetCanvasEnabled(bool enabled);

  // (points - lowedge) / (edge - lowedge) in floating point; 0 when the bounds leave no span.
  static float experienceProgress(int points, int lowedge, int edge);

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  scene::Node* canvasNode() const;
  scene::CanvasGroup* group() const;
  // The bars and level texts, each once (the regular and the VIP layout may share one).
  std::vector<scene::Slider*> sliders() const;
  std::vector<scene::Text*> levelTexts() const;
  void tweenBars(float to, float seconds, tween::Ease ease);
  link::Account& account() const;
  std::string fadeId() const;
};

}  // namespace tess::shell
