#include "table/table_texts.h"

#include "localisation/language.h"
#include "localisation/texts.h"

namespace tess::table {
namespace {

void write(const scene::Handle<scene::Text>& label, const std::string& text) {
  if (scene::Text* t = label.get()) t->setText(text);
}

}  // namespace

void Localization_GameMenu::Localize() {
  write(txt_talk, LanguageManager::Gameplay_Take());
  write(txt_pass, LanguageManager::Gameplay_Pass());
  write(txt_contra, LanguageManager::Gameplay_Contra());
  write(txt_contra2, LanguageManager::Gameplay_Contra());
  write(txt_recontra, LanguageManager::Gameplay_Recontra());
  write(txt_capot, LanguageManager::Gameplay_Capot());
  write(txt_announce, LanguageManager::Gameplay_Announce());
  write(txt_cancelAnnounce, LanguageManager::Gameplay_CancelAnnounce());
  write(txt_us, LanguageManager::Gameplay_Us());
  write(txt_them, LanguageManager::Gameplay_Them());
  write(txt_waiting, LanguageManager::Gameplay_Waiting());
  write(txt_finalOk, LanguageManager::Common_OK());
}

void Localization_GameMenu::onStart() {
  Localize();
  scene::Handle<Localization_GameMenu> self(this);
  languageChange_ = LanguageManager::OnLanguageChange().subscribe([self] {
    if (Localization_GameMenu* l = self.get()) l->Localize();
  });
}

void Localization_GameMenu::onDestroy() { languageChange_ = {}; }

std::vector<std::pair<const char*, scene::Handle<scene::Text> Localization_GameMenu::*>> gameMenuLabels() {
  using L = Localization_GameMenu;
  return {{"txt_talk", &L::txt_talk},       {"txt_pass", &L::txt_pass},
          {"txt_contra", &L::txt_contra},  {"txt_contra2", &L::txt_contra2},   {"txt_recontra", &L::txt_recontra},
          {"txt_capot", &L::txt_capot},     {"txt_announce", &L::txt_announce},
          {"txt_cancelAnnounce", &L::txt_cancelAnnounce}, {"txt_us", &L::txt_us},
          {"txt_them", &L::txt_them},       {"txt_waiting", &L::txt_waiting},
          {"txt_finalOk", &L::txt_finalOk}};
}

}  // namespace tess::table
