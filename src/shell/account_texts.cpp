#include "shell/account_texts.h"

#include <initializer_list>
#include <utility>

#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"

namespace tess::shell {
namespace {

namespace lm = tess::LanguageManager;

template <class T>
auto textRef(scene::Handle<scene::Text> T::*member) {
  return [member](T& owner, scene::PropertyInput& in) {
    scene::Handle<T> self(&owner);
    std::string path = in.path();
    return in.nodeRef([self, member, path](scene::Node* n) {
      T* o = self.get();
      if (!o || !n) return;
      scene::Text* text = n->getComponent<scene::Text>();
      if (!text) Log::error("template: {}: node '{}' has no text", path, n->name());
      o->*member = scene::Handle<scene::Text>(text);
    });
  };
}

template <class T>
void labels(scene::ComponentRegistry& r, const char* name,
            std::initializer_list<std::pair<const char*, scene::Handle<scene::Text> T::*>> members) {
  auto b = r.add<T>(name);
  for (const auto& [prop, member] : members) b.prop(prop, textRef<T>(member));
}

}  // namespace

void Localization_MenuSettings::Translate() {
  write(txt_settings, lm::Settings_Settings());
  write(txt_badges, lm::Settings_Badges());
  write(txt_buychips, lm::Settings_BuyChips());
  write(txt_support, lm::Settings_Support());
  write(txt_logout, lm::Settings_Logout());
  write(txt_language, lm::Settings_Language());
  write(txt_sound, lm::Settings_Sound());
  write(txt_music, lm::Settings_Music());
}

void Localization_UserInfo::Translate() {
  write(txt_games_played, lm::UserInfo_GamesPlayed());
  write(txt_win_rate, lm::UserInfo_WinRate());
  write(txt_win_rate_description, lm::UserInfo_WinRateDescription());
  write(txt_edit_name, lm::UserInfo_EditName());
}

void registerAccountTexts(scene::ComponentRegistry& r) {
  using U = Localization_UserInfo;
  labels<U>(r, "Localization_UserInfo",
            {{"txt_games_played", &U::txt_games_played}, {"txt_win_rate", &U::txt_win_rate},
             {"txt_win_rate_description", &U::txt_win_rate_description}, {"txt_edit_name", &U::txt_edit_name}});
  using M = Localization_MenuSettings;
  labels<M>(r, "Localization_MenuSettings",
            {{"txt_settings", &M::txt_settings}, {"txt_badges", &M::txt_badges}, {"txt_buychips", &M::txt_buychips},
             {"txt_support", &M::txt_support}, {"txt_logout", &M::txt_logout}, {"txt_language", &M::txt_language},
             {"txt_sound", &M::txt_sound}, {"txt_music", &M::txt_music}});
}

}  // namespace tess::shell
