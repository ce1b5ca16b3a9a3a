/*
 * Ties each text field of four text components to the function that supplies its wording. Each
 * table serves twice: Translate() writes the component's texts through it, and
 * registerShellTexts() hands it to the registry with the component's name. A new text needs a
 * field in the class and a row here.
 */
#include "shell/shell_texts.h"

#include "localisation/texts.h"

namespace tess::shell {
namespace {

namespace lm = tess::LanguageManager;

using Co = Localization_Connecting;
// A row holds the field's name, a pointer to the member and the text function. The function is
// passed uncalled, so no wording is fixed while the tables are being built.
const LabelTable<Co> kConnecting{{"txt_connecting", &Co::txt_connecting, lm::Loader_Connecting}};

using LC = Localization_LostConnection;
const LabelTable<LC> kLostConnection{{"txt_title", &LC::txt_title, lm::ConnectionLost_Title},
                                     {"txt_connecting", &LC::txt_connecting, lm::ConnectionLost_Connecting}};

using Of = Localization_Offers;
const LabelTable<Of> kOffers{{"txt_rate_title", &Of::txt_rate_title, lm::RateUs_Rated},
                             {"txt_rate", &Of::txt_rate, lm::RateUs_Rate},
                             {"txt_later", &Of::txt_later, lm::RateUs_Later},
                             {"txt_update_title", &Of::txt_update_title, lm::Update_Title},
                             {"txt_update_text_1", &Of::txt_update_text_1, lm::Update_Text1},
                             {"txt_update_text_2", &Of::txt_update_text_2, lm::Update_Text2},
                             {"txt_update", &Of::txt_update, lm::Update_Update}};

using NA = Localization_NoAdsAvailable;
const LabelTable<NA> kNoAds{{"txt_text", &NA::txt_text, lm::Ads_NotAvailable}, {"txt_ok", &NA::txt_ok, lm::Common_OK}};

}  // namespace

void Localization_Connecting::Translate() { kConnecting.write(*this); }
void Localization_LostConnection::Translate() { kLostConnection.write(*this); }
void Localization_Offers::Translate() { kOffers.write(*this); }
void Localization_NoAdsAvailable::Translate() { kNoAds.write(*this); }

// The registered names are plain strings, so renaming a class does not change them.
void registerShellTexts(scene::ComponentRegistry& r) {
  registerMember(r, "Localization_Connecting", kConnecting);
  registerMember(r, "Localization_LostConnection", kLostConnection);
  registerMember(r, "Localization_Offers", kOffers);
  registerMember(r, "Localization_NoAdsAvailable", kNoAds);
}

}  // namespace tess::shell
