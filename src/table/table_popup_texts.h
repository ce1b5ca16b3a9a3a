#pragma once
// The text components of the table's popups and panels: the chat phrases, the gift panel, the leave
// confirmation, the rich-room notice and the two fast-game popups.

#include <functional>
#include <string>

#include "shell/localization_member.h"

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::table {

using shell::LocalizationMember;
using shell::TextRef;
using shell::TextRefs;

// The predefined phrases: the label at position i takes phrase i + 1 (a position past the last
// phrase is written empty).
class Localization_ChatPanel : public LocalizationMember {
 public:
  Localization_ChatPanel() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  TextRefs txt_dialogues;
  void Translate() override;
};

class Localization_GiftPanel : public LocalizationMember {
 public:
  Localization_GiftPanel() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  TextRef txt_title;
  TextRefs txt_gifts_buy;
  void Translate() override;
};

class Localization_SureLeave : public LocalizationMember {
 public:
  Localization_SureLeave() : LocalizationMember(Writes::OnShow) {}
  TextRef txt_text, txt_yes, txt_no;
  void Translate() override;
};

class Localization_RichGamePopup : public LocalizationMember {
 public:
  Localization_RichGamePopup() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  TextRef txt_title, txt_description, txt_buy;
  void Translate() override;
};

// The fast room's popup in the lobby: the chips a video gives, the score to reach and the hours
// between two videos come from the game configuration.
class Localization_FastGamePopupLobby : public LocalizationMember {
 public:
  Localization_FastGamePopupLobby() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  TextRef titleText, descriptionText, watchText;
  int chipRequired = 0;
  int endScore = 0;
  float timeBetweenVideos = 0.f;

  void SetValues(int amount, int score, float hours);
  void Translate() override;
};

// The fast room's popup at the table, with the time left until the next video; the popup calls
// Translate again while it counts down.
class Localization_FastGamePopupInGame : public LocalizationMember {
 public:
  Localization_FastGamePopupInGame() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  TextRef descriptionText;
  int chipRequired = 0;
  // The popup's remaining-time text; empty until the popup sets it.
  std::function<std::string()> timeLeftText;

  void SetValues(int amount);
  void Translate() override;
};

void registerTablePopupTexts(scene::ComponentRegistry& registry);

}  // namespace tess::table
