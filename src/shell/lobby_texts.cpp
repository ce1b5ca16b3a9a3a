/*
 * Puts the catalogue's texts into the labels of the sign-in panels, the loading screen and the
 * lobby, and makes those labels known to the scene's component registry. Registration ties
 * property names to label fields, and Translate() then writes each field in the language in force
 * at that moment. Most classes keep nothing but their labels. The cash-games labels also contain
 * stakes and levels, which arrive through setters that both store and write them, so that a later
 * Translate() can repeat them in another language. The team label depends on a function shared by
 * all instances, which has to be set before it can hold the label back.
 */
#include "shell/lobby_texts.h"

#include <utility>

#include "link/room_type.h"
#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"

namespace tess::shell {

namespace lm = tess::LanguageManager;

// Runs on each show of the panel, and Localize() calls it directly too. It only overwrites labels,
// so repeating it does no harm. The other classes built with Writes::OnShow work the same way.
void Localization_Login::Translate() {
  write(txt_title, lm::Login_Title());
  write(txt_or, lm::Login_Or());
  write(txt_guest, lm::Login_ButtonText());
}

void Localization_Guest1::Translate() {
  write(txt_title, lm::Guest1_Title());
  write(txt_male, lm::Guest1_Male());
  write(txt_female, lm::Guest1_Female());
  write(txt_warning, lm::Guest1_Warning());
  write(txt_confirm, lm::Guest1_Confirm());
  write(txt_cancel, lm::Guest1_Cancel());
  write(txt_placeholder, lm::Guest1_Placeholder());
}

void Localization_Guest2::Translate() {
  write(txt_title, lm::Guest2_Title());
  write(txt_yes, lm::Guest2_Yes());
  write(txt_no, lm::Guest2_No());
}

void Localization_Loading::Translate() { write(txt_loading, lm::Loader_Loading()); }

// ---- Localization_CashGames ----------------------------------------------------------------------

namespace {
// The text for a stake and its win, as in cost(200, 360). The word "chip" and its two spaces are
// put in front here and are not translated. The bonus and training costs add the same prefix
// themselves, so a change to it has to be made in all of these places.
std::string cost(int bet, int win) { return "chip  " + lm::Games_Cost(bet, win); }
}  // namespace

// Keeps the numbers before writing the label, because Translate() builds the text again from them.
// Without the stored pair a change of language would put the initial zeros back on the card. The
// other cost setters follow the same pattern.
void Localization_CashGames::SetCost_Fast(int bet, int win) {
  bet_fast = bet;
  win_fast = win;
  write(txt_cost_fast, cost(bet, win));
}
void Localization_CashGames::SetCost_Micro(int bet, int win) {
  bet_micro = bet;
  win_micro = win;
  write(txt_cost_micro, cost(bet, win));
}
void Localization_CashGames::SetCost_Big(int bet, int win) {
  bet_big = bet;
  win_big = win;
  write(txt_cost_big, cost(bet, win));
}
void Localization_CashGames::SetCost_Classic(int bet, int win) {
  bet_classic = bet;
  win_classic = win;
  write(txt_cost_classic, cost(bet, win));
}
void Localization_CashGames::SetCost_Rich(int bet, int win) {
  bet_rich = bet;
  win_rich = win;
  write(txt_cost_rich, cost(bet, win));
}
void Localization_CashGames::SetCost_Professional(int bet, int win) {
  bet_professional = bet;
  win_professional = win;
  write(txt_cost_professional, cost(bet, win));
}
void Localization_CashGames::SetCost_Friends(int bet, int win) {
  bet_friends = bet;
  win_friends = win;
  write(txt_cost_friends, cost(bet, win));
}
// The bonus game has no win to show: there is no field for one, and the catalogue has a separate
// text that takes only the bet.
void Localization_CashGames::SetCost_Bonus(int bet) {
  bet_bonus = bet;
  write(txt_cost_bonus, "chip  " + lm::Games_Bonus_Cost(bet));
}
// Stores and writes like the cost setters, so the level survives a change of language. It changes
// only the text: whether the room is locked, or the label visible, is not decided here.
void Localization_CashGames::SetLevel_Big(int lvl) {
  lvl_big = lvl;
  write(txt_lvl_big, lm::Games_UnlockLevel(lvl));
}
void Localization_CashGames::SetLevel_Classic(int lvl) {
  lvl_classic = lvl;
  write(txt_lvl_classic, lm::Games_UnlockLevel(lvl));
}
void Localization_CashGames::SetLevel_Professional(int lvl) {
  lvl_professional = lvl;
  write(txt_lvl_professional, lm::Games_UnlockLevel(lvl));
}
void Localization_CashGames::SetLevel_Rich(int lvl) {
  lvl_rich = lvl;
  write(txt_lvl_rich, lm::Games_UnlockLevel(lvl));
}
void Localization_CashGames::SetLevel_Friends(int lvl) {
  lvl_friends = lvl;
  write(txt_lvl_friends, lm::Games_UnlockLevel(lvl));
}
void Localization_CashGames::SetLevel_Bonus(int lvl) {
  lvl_bonus = lvl;
  write(txt_lvl_bonus, lm::Games_UnlockLevel(lvl));
}

// Turns a room's name into its kind and passes the numbers to that room's setter, so callers can
// loop over rooms by name. SetCost("micro", 200, 360) ends in SetCost_Micro(200, 360).
void Localization_CashGames::SetCost(const std::string& room, int bet, int win) {
  using link::RoomKind;
  switch (link::roomKind(room)) {
    case RoomKind::Fast: SetCost_Fast(bet, win); break;
    case RoomKind::Micro: SetCost_Micro(bet, win); break;
    case RoomKind::Big: SetCost_Big(bet, win); break;
    case RoomKind::Classic: SetCost_Classic(bet, win); break;
    case RoomKind::Rich: SetCost_Rich(bet, win); break;
    case RoomKind::Professional: SetCost_Professional(bet, win); break;
    case RoomKind::Friends: SetCost_Friends(bet, win); break;
    // The win is dropped here, whatever the caller passed.
    case RoomKind::Bonus: SetCost_Bonus(bet); break;
    // The training cost is a fixed text without numbers, and a name of kind Other has no label, so
    // both are ignored without a message. Since the switch has no default, a compiler that warns
    // about unhandled enumerators will point here when a new kind is added.
    case RoomKind::Training:
    case RoomKind::Other: break;
  }
}

// Works like SetCost, but only for the six rooms that have a level label.
void Localization_CashGames::SetLevel(const std::string& room, int lvl) {
  using link::RoomKind;
  switch (link::roomKind(room)) {
    case RoomKind::Big: SetLevel_Big(lvl); break;
    case RoomKind::Classic: SetLevel_Classic(lvl); break;
    case RoomKind::Professional: SetLevel_Professional(lvl); break;
    case RoomKind::Rich: SetLevel_Rich(lvl); break;
    case RoomKind::Friends: SetLevel_Friends(lvl); break;
    case RoomKind::Bonus: SetLevel_Bonus(lvl); break;
    // Fast, Micro and Training have no level label, and unknown names end here too. Because of
    // this default, a newly added kind is skipped without a compiler warning.
    default: break;
  }
}

// Writes every label again, using the stored numbers for stakes and levels. If it runs before the
// setters, the labels show the texts for 0, and each setter then corrects its own label. A new
// room label needs a line here as well as in its setter, or it stays in the old language after a
// change.
void Localization_CashGames::Translate() {
  write(txt_cost_training, "chip  " + lm::Games_Training_Cost());
  write(txt_cost_fast, cost(bet_fast, win_fast));
  write(txt_cost_micro, cost(bet_micro, win_micro));
  write(txt_cost_big, cost(bet_big, win_big));
  write(txt_cost_classic, cost(bet_classic, win_classic));
  write(txt_cost_rich, cost(bet_rich, win_rich));
  write(txt_cost_professional, cost(bet_professional, win_professional));
  write(txt_cost_friends, cost(bet_friends, win_friends));
  write(txt_cost_bonus, "chip  " + lm::Games_Bonus_Cost(bet_bonus));
  write(txt_name_training, lm::Games_Training());
  write(txt_name_fast, lm::Games_Fast());
  write(txt_name_micro, lm::Games_Micro());
  write(txt_name_big, lm::Games_Big());
  write(txt_name_professional, lm::Games_Professional());
  write(txt_name_classic, lm::Game_Classic());
  write(txt_name_rich, lm::Game_Rich());
  write(txt_name_friends, lm::Game_Friends());
  write(txt_name_bonus, lm::Games_Bonus());
  // Written in every case. Whether the notice is to be seen is not decided in this class.
  write(txt_soon_fast, lm::Games_FastSoon());
  write(txt_lvl_big, lm::Games_UnlockLevel(lvl_big));
  write(txt_lvl_professional, lm::Games_UnlockLevel(lvl_professional));
  write(txt_lvl_classic, lm::Games_UnlockLevel(lvl_classic));
  write(txt_lvl_rich, lm::Games_UnlockLevel(lvl_rich));
  write(txt_lvl_friends, lm::Games_UnlockLevel(lvl_friends));
  write(txt_lvl_bonus, lm::Games_UnlockLevel(lvl_bonus));
}

namespace {
// The one source that all Localization_GamePick instances share. As a static inside a function it
// is created on first use, so it can be set from any start-up code regardless of initialisation
// order. It is returned by reference so that SetInTeamSource can assign to it.
std::function<bool()>& inTeam() {
  static std::function<bool()> source;
  return source;
}
}  // namespace

// Replaces the previous source, and an empty function removes it. The labels are not written here,
// so the new answer counts from the next Translate(). The function stays stored until it is
// replaced, so whatever it refers to must live as long.
void Localization_GamePick::SetInTeamSource(std::function<bool()> isInTeam) { inTeam() = std::move(isInTeam); }

void Localization_GamePick::Translate() {
  write(txt_cash, lm::Menu_CashGames());
  write(txt_tournament, lm::Menu_Tournament());
  // The first test is needed because calling an empty std::function throws. With no source, or one
  // that answers false, the league text is written. When it answers true the label is left
  // untouched, so a team name already there also survives a change of language.
  if (!inTeam() || !inTeam()()) write(txt_team, lm::Team_League());
  write(txt_free, lm::Menu_FreeChips_Title());
  write(txt_wheel, lm::Menu_Wheel_Title());
}

void Localization_SubMenu::Translate() {
  // Goes through all eight slots, although a scene may fill fewer, so write() is also handed empty
  // handles and has to accept them. The same holds for the loop below.
  for (const auto& b : back) write(b, lm::Menu_Back());
  for (const auto& b : soon) write(b, lm::Games_FastSoon());
  write(txt_cash_title, lm::Menu_CashGames());
  write(txt_tournament_title, lm::Menu_Tournament());
  write(txt_free_title, lm::Menu_FreeChips_Title());
  write(txt_free_video, lm::Menu_FreeChips_Video());
  // Both video buttons have the same text, so it does not tell red chips from gold.
  write(txt_free_video_gold, lm::Menu_FreeChips_Video());
  write(txt_free_friend, lm::Menu_FreeChips_Friend());
  write(txt_wheel_title, lm::Menu_Wheel_Title());
  write(txt_badges_title, lm::Settings_Badges());
  write(txt_store_title, lm::Settings_BuyChips());
}

void Localization_NotEnough::Translate() {
  write(txt_title, lm::NotEnough_Title());
  write(txt_buy, lm::NotEnough_BuyNow());
  write(txt_free, lm::NotEnough_Free());
}

void Localization_NotEnoughGreen::Translate() {
  write(txt_title, lm::NotEnoughGreenTitle());
  write(txt_not_enough, lm::NotEnoughGreenNotEnough());
  write(txt_become, lm::NotEnoughGreenBecome());
  write(txt_buy, lm::NotEnoughGreenBuy());
}

void Localization_NotEnoughGold::Translate() {
  write(txt_title, lm::NotEnoughGoldTitle());
  write(txt_not_enough, lm::NotEnoughGoldNotEnough());
  // Writes one text to every label in the list. It is the same catalogue entry that the green
  // notice uses, so rewording it changes both.
  write(buyTexts, lm::NotEnoughGreenBuy());
}

void Localization_VIP_Required::Translate() {
  write(txt_text, lm::VIP_Required_Text());
  write(txt_button_1, lm::VIP_Required_Button1());
  write(txt_button_2, lm::VIP_Required_Button2());
}

void Localization_Maintenance::Translate() {
  write(txt_title, lm::Maintenance_Title());
  write(txt_text_1, lm::Maintenance_Text1());
  write(txt_text_2, lm::Maintenance_Text2());
  write(txt_ok, lm::Common_OK());
}

void Localization_WaitingPlayers::Translate() {
  write(txt_waiting, lm::Gameplay_Waiting());
  write(txt_back, lm::Menu_Back());
}

// ---- registration ---------------------------------------------------------------------------------

void registerLobbyTexts(scene::ComponentRegistry& r) {
  using L = Localization_Login;
  // Each entry pairs the property name used by the scene with the field it fills. The compiler
  // checks the field but not the string, so renaming a field does not rename the property. A label
  // missing from this table gets no handle through it, and Translate() then has nothing to write
  // to.
  registerTextLabels<L>(r, "Localization_Login", {{"txt_title", &L::txt_title}, {"txt_or", &L::txt_or}, {"txt_guest", &L::txt_guest}});
  using G1 = Localization_Guest1;
  registerTextLabels<G1>(r, "Localization_Guest1",
             {{"txt_title", &G1::txt_title}, {"txt_male", &G1::txt_male}, {"txt_female", &G1::txt_female},
              {"txt_warning", &G1::txt_warning}, {"txt_confirm", &G1::txt_confirm}, {"txt_cancel", &G1::txt_cancel},
              {"txt_placeholder", &G1::txt_placeholder}});
  using G2 = Localization_Guest2;
  registerTextLabels<G2>(r, "Localization_Guest2", {{"txt_title", &G2::txt_title}, {"txt_yes", &G2::txt_yes}, {"txt_no", &G2::txt_no}});
  registerTextLabels<Localization_Loading>(r, "Localization_Loading", {{"txt_loading", &Localization_Loading::txt_loading}});
  using C = Localization_CashGames;
  // Only labels are listed. The bets, wins and levels are not scene properties, since they come in
  // through the setters.
  registerTextLabels<C>(r, "Localization_CashGames",
            {{"txt_cost_training", &C::txt_cost_training}, {"txt_cost_fast", &C::txt_cost_fast},
             {"txt_cost_micro", &C::txt_cost_micro}, {"txt_cost_big", &C::txt_cost_big},
             {"txt_cost_classic", &C::txt_cost_classic}, {"txt_cost_rich", &C::txt_cost_rich},
             {"txt_cost_professional", &C::txt_cost_professional}, {"txt_cost_friends", &C::txt_cost_friends},
             {"txt_cost_bonus", &C::txt_cost_bonus}, {"txt_name_training", &C::txt_name_training},
             {"txt_name_fast", &C::txt_name_fast}, {"txt_name_micro", &C::txt_name_micro},
             {"txt_name_big", &C::txt_name_big}, {"txt_name_professional", &C::txt_name_professional},
             {"txt_name_classic", &C::txt_name_classic}, {"txt_name_rich", &C::txt_name_rich},
             {"txt_name_friends", &C::txt_name_friends}, {"txt_name_bonus", &C::txt_name_bonus},
             {"txt_soon_fast", &C::txt_soon_fast}, {"txt_lvl_big", &C::txt_lvl_big},
             {"txt_lvl_professional", &C::txt_lvl_professional}, {"txt_lvl_classic", &C::txt_lvl_classic},
             {"txt_lvl_rich", &C::txt_lvl_rich}, {"txt_lvl_friends", &C::txt_lvl_friends},
             {"txt_lvl_bonus", &C::txt_lvl_bonus}});
  using P = Localization_GamePick;
  registerTextLabels<P>(r, "Localization_GamePick",
            {{"txt_cash", &P::txt_cash}, {"txt_tournament", &P::txt_tournament}, {"txt_team", &P::txt_team},
             {"txt_free", &P::txt_free}, {"txt_wheel", &P::txt_wheel}});
  using S = Localization_SubMenu;
  // Registered step by step instead of through registerTextLabels, because this class has two
  // arrays besides its single labels. The returned object collects the properties of both kinds.
  auto sub = r.add<S>("Localization_SubMenu");
  for (auto [prop, member] : std::initializer_list<std::pair<const char*, scene::Handle<scene::Text> S::*>>{
           {"txt_cash_title", &S::txt_cash_title}, {"txt_tournament_title", &S::txt_tournament_title},
           {"txt_free_title", &S::txt_free_title}, {"txt_free_video", &S::txt_free_video},
           {"txt_free_video_gold", &S::txt_free_video_gold},
           {"txt_free_friend", &S::txt_free_friend}, {"txt_wheel_title", &S::txt_wheel_title},
           {"txt_badges_title", &S::txt_badges_title}, {"txt_store_title", &S::txt_store_title}}) {
    sub.prop(prop, member_props::textRef<S>(member));
  }
  // Builds the reader for one of the eight-slot arrays. The member pointer is captured by value,
  // because the reader is used after this lambda has returned.
  auto textList = [](std::array<scene::Handle<scene::Text>, 8> S::*member) {
    return [member](S& owner, scene::PropertyInput& in) {
      const auto& list = in.json();
      // The length is checked before anything is stored, so the index below stays inside the
      // array: nine entries are refused, eight fit. A list of three fills slots 0 to 2 and leaves
      // the others as they were, and an empty list is accepted.
      if (!list.is_array() || list.size() > (owner.*member).size()) return in.fail("expected a list of up to 8 text nodes");
      // The callback below gets a handle instead of a reference to the owner, so it can find that
      // the component no longer exists and do nothing.
      scene::Handle<S> self(&owner);
      for (std::size_t i = 0; i < list.size(); ++i) {
        scene::PropertyInput item = in.child(list[i], std::to_string(i));
        // The first entry that cannot be read ends the whole property with false. Entries before
        // it have already been handed over and are not taken back.
        if (!item.nodeRef([self, member, i](scene::Node* n) {
              if (S* o = self.get(); o && n) (o->*member)[i] = n->getComponent<scene::Text>();
            }))
          return false;
      }
      return true;
    };
  };
  sub.prop("back", textList(&S::back)).prop("soon", textList(&S::soon));
  using N = Localization_NotEnough;
  registerTextLabels<N>(r, "Localization_NotEnough", {{"txt_title", &N::txt_title}, {"txt_buy", &N::txt_buy}, {"txt_free", &N::txt_free}});
  using NG = Localization_NotEnoughGreen;
  registerTextLabels<NG>(r, "Localization_NotEnoughGreen",
             {{"txt_title", &NG::txt_title}, {"txt_not_enough", &NG::txt_not_enough}, {"txt_become", &NG::txt_become},
              {"txt_buy", &NG::txt_buy}});
  using NY = Localization_NotEnoughGold;
  registerTextLabels<NY>(r, "Localization_NotEnoughGold", {{"txt_title", &NY::txt_title}, {"txt_not_enough", &NY::txt_not_enough}});
  // buyTexts holds several labels, while the table above pairs each name with a single one, so the
  // list has its own property and its own reader.
  r.add<NY>("Localization_NotEnoughGold").prop("buyTexts", member_props::textListRef<NY>(&NY::buyTexts));
  using VR = Localization_VIP_Required;
  registerTextLabels<VR>(r, "Localization_VIP_Required",
                         {{"txt_text", &VR::txt_text}, {"txt_button_1", &VR::txt_button_1}, {"txt_button_2", &VR::txt_button_2}});
  using WP = Localization_WaitingPlayers;
  registerTextLabels<WP>(r, "Localization_WaitingPlayers", {{"txt_waiting", &WP::txt_waiting}, {"txt_back", &WP::txt_back}});
  using M = Localization_Maintenance;
  registerTextLabels<M>(r, "Localization_Maintenance",
            {{"txt_title", &M::txt_title}, {"txt_text_1", &M::txt_text_1}, {"txt_text_2", &M::txt_text_2},
             {"txt_ok", &M::txt_ok}});
}

}  // namespace tess::shell
