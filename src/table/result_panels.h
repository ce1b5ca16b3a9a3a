#pragma once
// The round's score sheet (about 5.5 s after each round) and the end of the game, in their least
// form: the two sides' rows with the verdict, and the final score with the way back to the lobby.
// Each component sits on a node that stays active and shows or hides its `panel` child.

#include <string>

#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "table/table_events.h"

namespace tess::table {

struct GameEndResult;

class RoundResultPanel : public scene::Component {
 public:
  static constexpr float kFadeInSeconds = 0.25f;
  static constexpr float kShownSeconds = 5.f;
  static constexpr float kFadeOutSeconds = 0.5f;

  scene::NodeHandle panel;
  scene::Handle<scene::CanvasGroup> canvasGroup;
  scene::Handle<scene::Text> ribbonText;
  scene::Handle<scene::Image> ribbonImage;
  scene::Handle<scene::Text> side1Title, side2Title;
  scene::Handle<scene::Text> side1Labels, side1Values, side2Labels, side2Values;
  scene::Handle<scene::Text> redLineText;

  void Show(const RoundSheet& sheet);
  bool showing() const;

  // The verdict of a ribbon case as the player reads it ("YOU WON" -> the game text).
  static std::string verdictText(const std::string& ribbonCase);
  // "Order 9 x 2 = 18" for a round with contra, else empty.
  static std::string redLine(const RoundSheet& sheet);

 protected:
  void onCreated() override;

 private:
  TaskHandle shown_;
};

class GameEndPanel : public scene::Component {
 public:
  static constexpr float kSummaryDelay = 6.5f;

  scene::NodeHandle panel;
  scene::Handle<scene::CanvasGroup> canvasGroup;
  scene::Handle<scene::Text> titleText;
  scene::Handle<scene::Text> resultText;
  scene::Handle<scene::Text> scoreText;
  scene::Handle<scene::Button> okButton;

  void Show(const GameEndResult& result);
  void Hide();
  bool showing() const;

 protected:
  void onCreated() override;

 private:
  Subscription ok_;
  TaskHandle shown_;
};

}  // namespace tess::table
