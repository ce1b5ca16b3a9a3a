#pragma once
// The labels of the table menu (`Localization_GameMenu`): the bidding panel's buttons, the
// announcement answer, the score strip and the waiting panel, written when the menu starts and
// again on every change of language.

#include <string>
#include <utility>
#include <vector>

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"

namespace tess::table {

class Localization_GameMenu : public scene::Component {
 public:
  scene::Handle<scene::Text> txt_talk, txt_pass, txt_contra, txt_contra2, txt_recontra, txt_capot, txt_announce,
      txt_cancelAnnounce, txt_us, txt_them, txt_waiting, txt_finalOk;

  void Localize();

 protected:
  void onStart() override;
  void onDestroy() override;

 private:
  Subscription languageChange_;
};

// The labels by their template names, for the registration.
std::vector<std::pair<const char*, scene::Handle<scene::Text> Localization_GameMenu::*>> gameMenuLabels();

}  // namespace tess::table
