#pragma once
// The real-card offer: store packs that come with a deck of playing cards delivered to the player.
//
// CSVReader: the country list (lines of name and code) of the delivery form.
// RealCardGiftSubmitForm: the delivery form (name, e-mail, country, city, address, postal code,
// phone); it loads the details the server holds, marks every empty field at once, sends a complete
// form and shows the server's answer. What the player types goes to the server only, never into a
// log line.
// OfferWithRealCardAnimation: the decoration of a store offer that comes with cards; once the lobby
// enables it, its timed steps alternate the offer's normal and real-card layouts.
//
// Main thread.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/event.h"
#include "platform/render/types.h"
#include "platform/scene/component.h"
#include "platform/scene/dropdown.h"
#include "platform/scene/graphic.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "shell/widgets.h"

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::economy {

struct CSVReader {
  // Name to code for each line with at least two fields, in the text's order (a name seen again
  // keeps its first place and takes the later code).
  static std::vector<std::pair<std::string, std::string>> SplitCsvGrid(std::string_view text);
  // The fields of one line: empty, quoted ("" stays doubled) or plain, each followed by an
  // optional comma.
  static std::vector<std::string> SplitCsvLine(std::string_view line);
};

// The country list shipped with the client; its first line is the "no country" option.
std::string_view realCardCountriesText();

class RealCardGiftSubmitForm : public scene::Component {
 public:
  static constexpr std::size_t kMaxFieldLength = 120;

  struct Services {
    std::function<void()> load;  // post_getRealCardForm, the answer to FillRealCardSubmitForm
    std::function<void(const std::vector<std::pair<std::string, std::string>>&)> send;  // post_realCardForm
  };
  static Services& services();
  static RealCardGiftSubmitForm* instance();

  // ---- set with the template ----
  std::vector<std::string> inputNames;  // the wire key of each input, in order
  std::vector<scene::Handle<shell::ValidateInputEmptiness>> inputFields;
  scene::Handle<scene::Dropdown> countryDropdown;
  scene::NodeHandle dropdownWarning;
  scene::Handle<scene::Graphic> dropdownBorder;
  std::vector<scene::NodeHandle> warningGameobjects;
  std::vector<scene::Handle<scene::Graphic>> borderImages;
  render::Color defaultBorderColor = render::Color::white();
  render::Color warningBorderColor{0.86f, 0.26f, 0.24f, 1.f};
  scene::NodeHandle formPanel, popupPanel, successPanel, failPanel;
  scene::Handle<scene::Button> submitButton, cancelButton, resultOkButton;

  // Shows or hides the form; both ask the server for the saved details.
  void Toggle(bool active);
  bool Validate();
  void Submit();
  void Cancel();
  void PasteData(const std::map<std::string, std::string>& data);
  void Success();
  void Fail();
  std::string GetSelectedCountryCode() const;

  const std::vector<std::pair<std::string, std::string>>& countries() const { return countriesWithCode; }
  std::string inputText(std::string_view name) const;
  void setInputText(std::string_view name, const std::string& text);

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  void fillCountries();
  bool validateDropdown();
  void closeResult();

  std::vector<std::pair<std::string, std::string>> countriesWithCode;
  SubscriptionBag subs_;
};

class OfferWithRealCardAnimation : public scene::Component {
 public:
  static constexpr float kFirstStepSeconds = 2.f;
  static constexpr float kStepSeconds = 4.f;
  static constexpr float kLayoutSeconds = 0.5f;  // a layout's parts slide, grow and turn into place

  // ---- set with the template ----
  scene::NodeHandle defaultLayoutGameobject, offerLayoutGameobject;
  scene::NodeHandle ribbonRedRect, ribbonYellowRect, panelImageRect, bonusRect, buyButtonRect;
  scene::NodeHandle offerRibbonRedRect, offerRibbonYellowRect, offerImageRect, offerShippingRect;
  std::string animationId;

  bool IsActive = false;
  bool canAnimate = false;

  // The offers the lobby has enabled by node name: one made later (its screen was not opened yet)
  // starts at once.
  static std::set<std::string>& enabledOffers();

  void EnableAnimation() { canAnimate = true; }
  void ToggleAnimation();
  void StartAnimation();
  void StopAnimation();
  void SetDefault();
  void SetDefaultLayoutStartValues();
  void SetOfferLayoutStartValues();
  // Which layout the steps show now.
  bool showsOffer() const;

 protected:
  void onCreated() override;

 private:
  void showLayout(bool offer);
  void ensureId();
  std::shared_ptr<std::function<void(bool, float)>> stepChain_;
};

void registerRealCardComponents(scene::ComponentRegistry& registry);

}  // namespace tess::economy
