#pragma once
// The labels of the table's panels, written when the panel starts and again on every change of
// language: the phrase buttons of the chat (`Localization_ChatPanel`: phrases 1 to 6 in order, any
// further label empty), the rich-room notice (`Localization_RichGamePopup`), and the fast-game
// popup's texts for the lobby (`Localization_FastGamePopupLobby`: title, description with the stake,
// the score target and the hours between videos, the watch button) and while it counts down to the
// next video (`Localization_FastGamePopupInGame`: the time left and the stake).

#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/text.h"
#include "shell/lobby_texts.h"

namespace tess::table {

class Localization_ChatPanel : public shell::LocalizationMember {
 public:
  Localization_ChatPanel() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  std::vector<scene::Handle<scene::Text>> txt_dialogues;
  void Translate() override;
};

class Localization_RichGamePopup : public shell::LocalizationMember {
 public:
  Localization_RichGamePopup() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  scene::Handle<scene::Text> description, buyChips;
  void Translate() override;
};

class Localization_FastGamePopupLobby : public shell::LocalizationMember {
 public:
  Localization_FastGamePopupLobby() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  scene::Handle<scene::Text> titleText, descriptionText, watchText;
  int chipRequired = 0;
  int endScore = 0;
  float timeBetweenVideos = 0;  // hours

  void SetValues(int amount, int score, float hours);
  void Translate() override;
};

class Localization_FastGamePopupInGame : public shell::LocalizationMember {
 public:
  Localization_FastGamePopupInGame() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  scene::Handle<scene::Text> descriptionText;
  int chipRequired = 0;

  void SetValues(int amount);
  void Translate() override;
};

}  // namespace tess::table
