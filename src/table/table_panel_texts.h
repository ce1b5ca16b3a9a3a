#pragma once
// The labels of the table's panels, written when the panel starts and again on every change of
// language: the phrase buttons of the chat (`Localization_ChatPanel`: phrases 1 to 6 in order, any
// further label empty), the rich-room notice (`Localization_RichGamePopup`), and the fast-game
// popup's texts for the lobby (`Localization_FastGamePopupLobby`: title, description with the stake,
// the score target and the hours between videos, the watch button) and while it counts down to the
// next video (`Localization_FastGamePopupInGame`: the time left and the stake).

#include <vector>

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"

namespace tess::table {

// Writes its labels at start and on every change of language.
class LocalizedLabels : public scene::Component {
 public:
  virtual void Localize() = 0;

 protected:
  void onStart() override;
  void onDestroy() override;

 private:
  Subscription languageChange_;
};

class Localization_ChatPanel : public LocalizedLabels {
 public:
  std::vector<scene::Handle<scene::Text>> txt_dialogues;
  void Localize() override;
};

class Localization_RichGamePopup : public LocalizedLabels {
 public:
  scene::Handle<scene::Text> description, buyChips;
  void Localize() override;
};

class Localization_FastGamePopupLobby : public LocalizedLabels {
 public:
  scene::Handle<scene::Text> titleText, descriptionText, watchText;
  int chipRequired = 0;
  int endScore = 0;
  float timeBetweenVideos = 0;  // hours

  void SetValues(int amount, int score, float hours);
  void Translate();
  void Localize() override { Translate(); }
};

class Localization_FastGamePopupInGame : public LocalizedLabels {
 public:
  scene::Handle<scene::Text> descriptionText;
  int chipRequired = 0;

  void SetValues(int amount);
  void Translate();
  void Localize() override { Translate(); }
};

}  // namespace tess::table
