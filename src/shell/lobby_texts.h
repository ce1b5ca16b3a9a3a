#pragma once
// The text components of the sign-in panels, the loading screen and the lobby: each writes its
// screen's labels from the text catalogue in the current language. Those of panels that are shown
// and hidden write on every show; those of the lobby's lasting screens write when they start and
// again on every change of language, and stop listening when they are destroyed.

#include <array>
#include <functional>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"
#include "shell/localization_member.h"

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::shell {

class Localization_Login : public LocalizationMember {
 public:
  Localization_Login() : LocalizationMember(Writes::OnShow) {}
  scene::Handle<scene::Text> txt_title, txt_or, txt_guest;
  void Localize() { Translate(); }
  void Translate() override;
};

class Localization_Guest1 : public LocalizationMember {
 public:
  Localization_Guest1() : LocalizationMember(Writes::OnShow) {}
  scene::Handle<scene::Text> txt_title, txt_male, txt_female, txt_warning, txt_confirm, txt_cancel, txt_placeholder;
  void Localize() { Translate(); }
  void Translate() override;
};

class Localization_Guest2 : public LocalizationMember {
 public:
  Localization_Guest2() : LocalizationMember(Writes::OnShow) {}
  scene::Handle<scene::Text> txt_title, txt_yes, txt_no;
  void Localize() { Translate(); }
  void Translate() override;
};

class Localization_Loading : public LocalizationMember {
 public:
  Localization_Loading() : LocalizationMember(Writes::OnShow) {}
  scene::Handle<scene::Text> txt_loading;
  void Translate() override;
};

// The labels of the table types: names, stakes and the levels they open at.
class Localization_CashGames : public LocalizationMember {
 public:
  Localization_CashGames() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  scene::Handle<scene::Text> txt_cost_training, txt_cost_fast, txt_cost_micro, txt_cost_big, txt_cost_classic,
      txt_cost_rich, txt_cost_professional, txt_cost_friends, txt_cost_bonus;
  scene::Handle<scene::Text> txt_name_training, txt_name_fast, txt_name_micro, txt_name_big, txt_name_professional,
      txt_name_classic, txt_name_rich, txt_name_friends, txt_name_bonus;
  scene::Handle<scene::Text> txt_soon_fast;
  scene::Handle<scene::Text> txt_lvl_big, txt_lvl_professional, txt_lvl_classic, txt_lvl_rich, txt_lvl_friends,
      txt_lvl_bonus;

  int bet_fast = 0, win_fast = 0, bet_micro = 0, win_micro = 0, bet_big = 0, win_big = 0, bet_classic = 0,
      win_classic = 0, bet_rich = 0, win_rich = 0, bet_professional = 0, win_professional = 0, bet_friends = 0,
      win_friends = 0, bet_bonus = 0;
  int lvl_big = 0, lvl_classic = 0, lvl_professional = 0, lvl_rich = 0, lvl_friends = 0, lvl_bonus = 0;

  void SetCost_Fast(int bet, int win);
  void SetCost_Micro(int bet, int win);
  void SetCost_Big(int bet, int win);
  void SetCost_Classic(int bet, int win);
  void SetCost_Rich(int bet, int win);
  void SetCost_Professional(int bet, int win);
  void SetCost_Friends(int bet, int win);
  void SetCost_Bonus(int bet);
  void SetLevel_Big(int lvl);
  void SetLevel_Classic(int lvl);
  void SetLevel_Professional(int lvl);
  void SetLevel_Rich(int lvl);
  void SetLevel_Friends(int lvl);
  void SetLevel_Bonus(int lvl);
  // By the room's name ("micro", ...); "bonus" takes only the bet.
  void SetCost(const std::string& room, int bet, int win);
  void SetLevel(const std::string& room, int lvl);

  void Translate() override;
};

// The lobby's bottom bar: the ways to cash games, tournaments and the league, and the back labels.
// The league label is written only while the player is in no team; a player's team shows its own
// name there, put by the team screens.
class Localization_GamePick : public LocalizationMember {
 public:
  // Whether the player is in a team (the profile's team block knows); none: in no team.
  static void SetInTeamSource(std::function<bool()> isInTeam);

  Localization_GamePick() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  scene::Handle<scene::Text> txt_cash, txt_tournament, txt_team, txt_free, txt_wheel;
  void Translate() override;
};

class Localization_SubMenu : public LocalizationMember {
 public:
  Localization_SubMenu() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  std::array<scene::Handle<scene::Text>, 8> back;
  std::array<scene::Handle<scene::Text>, 8> soon;  // the notices of screens still to come
  // The free-chips screen's two video buttons: red chips and gold chips.
  scene::Handle<scene::Text> txt_cash_title, txt_tournament_title, txt_free_title, txt_free_video, txt_free_video_gold,
      txt_free_friend, txt_wheel_title, txt_badges_title, txt_store_title;
  void Translate() override;
};

class Localization_NotEnough : public LocalizationMember {
 public:
  Localization_NotEnough() : LocalizationMember(Writes::OnShow) {}
  scene::Handle<scene::Text> txt_title, txt_buy, txt_free;
  void Translate() override;
};

class Localization_NotEnoughGreen : public LocalizationMember {
 public:
  Localization_NotEnoughGreen() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  scene::Handle<scene::Text> txt_title, txt_not_enough, txt_become, txt_buy;
  void Translate() override;
};

class Localization_NotEnoughGold : public LocalizationMember {
 public:
  Localization_NotEnoughGold() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  scene::Handle<scene::Text> txt_title, txt_not_enough;
  TextRefs buyTexts;
  void Translate() override;
};

// The VIP-required notice (shell/vip_required.h).
class Localization_VIP_Required : public LocalizationMember {
 public:
  Localization_VIP_Required() : LocalizationMember(Writes::OnShow) {}
  scene::Handle<scene::Text> txt_text, txt_button_1, txt_button_2;
  void Localize() { Translate(); }
  void Translate() override;
};

class Localization_Maintenance : public LocalizationMember {
 public:
  Localization_Maintenance() : LocalizationMember(Writes::OnShow) {}
  scene::Handle<scene::Text> txt_title, txt_text_1, txt_text_2, txt_ok;
  void Translate() override;
};

// The table page while the room fills.
class Localization_WaitingPlayers : public LocalizationMember {
 public:
  Localization_WaitingPlayers() : LocalizationMember(Writes::OnShow) {}
  scene::Handle<scene::Text> txt_waiting, txt_back;
  void Translate() override;
};

void registerLobbyTexts(scene::ComponentRegistry& registry);

}  // namespace tess::shell
