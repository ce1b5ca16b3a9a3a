/*
 * Drives the VIP popups through a shared table of callbacks, vipServices(), which carries
 * purchases, renames and the lobby's name. Each onCreated first fills the handles that are still
 * empty, by path in the popup's template, and then subscribes the buttons, so the lookups have to
 * come before the subscriptions. Enabling the purchase popup refreshes its prices; enabling the
 * name editor clears its error. A save in the editor checks the field, closes the popup, shows the
 * name and requests the change, whose result arrives later in a callback.
 */
#include "economy/vip_popups.h"

#include <fmt/format.h>

#include "economy/store.h"
#include "link/reporting.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/core/optional_call.h"
#include "platform/core/utf8.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "shell/extensions.h"

namespace tess::economy {
namespace lm = tess::LanguageManager;
namespace {

// Ё and ё stand outside the run 0x0410 to 0x044F, so they are tested one by one.
bool allowedInVipName(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c == U'_' ||
         (c >= 0x0410 && c <= 0x044F) || c == 0x0401 || c == 0x0451 || (c >= 0x0531 && c <= 0x0556) ||
         (c >= 0x0561 && c <= 0x0587);
}

// A missing node and a node without the component end in the same log line and an empty handle.
// Callers test the handle before they use it.
template <class C>
scene::Handle<C> at(scene::Node& root, std::string_view path, std::string_view popup) {
  scene::Node* n = root.find(path);
  C* c = n ? n->getComponent<C>() : nullptr;
  if (!c) Log::error("{}: the template has no {}", popup, path);
  return c;
}

// The callback keeps a handle instead of the raw pointer and asks it again on each click, so a
// click that finds the handle empty does nothing.
template <class T>
void onClick(SubscriptionBag& bag, const scene::Handle<scene::Button>& button, T* self, void (T::*handler)()) {
  if (scene::Button* b = button.get())
    bag += b->onClick.subscribe([h = scene::Handle<T>(self), handler] {
      if (T* t = h.get()) (t->*handler)();
    });
}

}  // namespace

bool isVipNameCorrect(std::string_view name) {
  if (!isValidUtf8(name)) return false;
  const std::vector<char32_t> points = decodeUtf8(name);
  // The limits count code points, not bytes: "Արամ" is 4 points in 8 bytes and passes.
  if (points.size() < kVipNameMin || points.size() > kVipNameMax) return false;
  for (char32_t c : points)
    if (!allowedInVipName(c)) return false;
  return true;
}

VipServices& vipServices() {
  static VipServices s;
  return s;
}

void openVipPurchase() {
  const VipServices& s = vipServices();
  // An unset inGame counts as being in the lobby. At a table the store is not tried, even when
  // openVipBuy is unset.
  if (s.inGame && s.inGame()) {
    callIfSet(s.openVipBuy);
  } else if (s.openStoreVip) {
    s.openStoreVip();
  }
}

// ---- purchase ----------------------------------------------------------------------------------

void VIPBuy::onCreated() {
  if (!closeButton) closeButton = at<scene::Button>(node(), "Card/Close", "VIPBuy");
  static constexpr std::array<std::string_view, 3> kPeriods{"Week", "Month", "Year"};
  // The position in kPeriods is the period index throughout: the month is 1, so it uses
  // buyButton[1], prices[1] and buyVip(1). Reordering the names would sell the wrong period.
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string base = "Card/Periods/" + std::string(kPeriods[i]);
    if (!buyButton[i]) buyButton[i] = at<scene::Button>(node(), base + "/Buy", "VIPBuy");
    if (!priceTexts[i]) priceTexts[i] = at<scene::Text>(node(), base + "/Buy/Price", "VIPBuy");
    if (!coinAmountText[i]) coinAmountText[i] = at<scene::Text>(node(), base + "/Bonus", "VIPBuy");
  }
  onClick(clicks_, closeButton, this, &VIPBuy::OnCloseButton);
  // onClick takes handlers without an argument, so these buttons subscribe directly and capture
  // their period by value.
  for (int i = 0; i < 3; ++i)
    if (scene::Button* b = buyButton[static_cast<std::size_t>(i)].get())
      clicks_ += b->onClick.subscribe([h = scene::Handle<VIPBuy>(this), i] {
        if (VIPBuy* v = h.get()) v->OnBuyButton(i);
      });
}

void VIPBuy::OnCloseButton() { node().setActive(false); }
void VIPEditName::Close() { node().setActive(false); }
void VIPNotice::OnCloseButton() { node().setActive(false); }

void VIPBuy::SetPrices() {
  const std::vector<std::string> prices = IAPManager::GetPrices_VIP();
  // Without prices the method returns before it touches a text, so the popup keeps what it showed
  // before.
  if (prices.empty()) {
    link::ReportingService::instance().Send(std::runtime_error("VIPBuy.SetPrices: the store is not initialized"));
    return;
  }
  for (std::size_t i = 0; i < coinAmountText.size(); ++i) {
    scene::Text* t = coinAmountText[i].get();
    // A bonus of 500 reads "+500"; 0, or an unset vipBonusRed, empties the text so that no earlier
    // amount stays.
    const int bonus = vipServices().vipBonusRed ? vipServices().vipBonusRed(static_cast<int>(i)) : 0;
    if (t) t->setText(bonus > 0 ? fmt::format("+{}", bonus) : std::string());
  }
  const std::string prefix = QuillonExtensions::IsoCurrencyCodeToSymbol(IAPManager::GetCurrency_VIP());
  for (std::size_t i = 0; i < priceTexts.size(); ++i) {
    scene::Text* t = priceTexts[i].get();
    if (!t) continue;
    // The list may hold fewer than three prices: with two, the year is logged and its text
    // blanked, which also removes a price from an earlier opening.
    if (i < prices.size()) {
      t->setText(prefix + prices[i]);
    } else {
      Log::error("VIPBuy: no price for period {}", i);
      t->setText("");
    }
  }
}

void VIPBuy::OnBuyButton(int index) {
  if (vipServices().buyVip) vipServices().buyVip(index);
}

// ---- name editor -------------------------------------------------------------------------------

void VIPEditName::onCreated() {
  if (!nicknameInput) nicknameInput = at<scene::InputField>(node(), "Card/Input", "VIPEditName");
  if (!saveButton) saveButton = at<scene::Button>(node(), "Card/Buttons/Save", "VIPEditName");
  if (!cancelButton) cancelButton = at<scene::Button>(node(), "Card/Buttons/Cancel", "VIPEditName");
  if (!closeButton) closeButton = at<scene::Button>(node(), "Card/Close", "VIPEditName");
  if (!incorrectText) incorrectText = at<scene::Text>(node(), "Card/Error", "VIPEditName");
  if (!warningImage) warningImage = node().find("Card/Input/Warning");
  if (scene::InputField* in = nicknameInput.get()) {
    in->characterLimit = kVipNameMax;
    clicks_ += in->onEndEdit.subscribe([h = scene::Handle<VIPEditName>(this)](const std::string& text) {
      if (VIPEditName* v = h.get()) v->OnEndEdit(text);
    });
  }
  onClick(clicks_, saveButton, this, &VIPEditName::OnSave);
  onClick(clicks_, cancelButton, this, &VIPEditName::Close);
  onClick(clicks_, closeButton, this, &VIPEditName::Close);
}

void VIPEditName::onEnable() {
  if (scene::Node* w = warningImage.get()) w->setActive(false);
  if (scene::Text* t = incorrectText.get()) t->setText("");
}

// Besides answering, this stores the field's text in tempText, which Correct then sends. Without
// an input field the text is empty, fails the minimum length and counts as incorrect.
bool VIPEditName::IsNicknameCorrect() {
  tempText = nicknameInput ? nicknameInput->text() : std::string();
  if (isVipNameCorrect(tempText)) {
    if (scene::Text* t = incorrectText.get()) t->setText("");
    return true;
  }
  Incorrect();
  return false;
}

void VIPEditName::Incorrect() {
  if (scene::Text* t = incorrectText.get()) t->setText(lm::Guest1_NameError());
  if (scene::Node* w = warningImage.get()) w->setActive(true);
}

// Expects tempText to have just passed IsNicknameCorrect and does not check it again.
void VIPEditName::Correct() {
  const std::string name = tempText;
  Close();
  if (scene::Node* w = warningImage.get()) w->setActive(false);
  if (scene::Text* t = incorrectText.get()) t->setText("");
  const VipServices& s = vipServices();
  // Read ahead of showName, since afterwards the lobby would already give the new name and a
  // refusal would have nothing to go back to.
  const std::string before = s.currentName ? s.currentName() : std::string();
  callIfSet(s.showName, name);
  if (!s.changeName) return;
  // The callback captures two strings and no popup, so the answer may come after the editor is
  // closed. If "Anna" becomes "Bella" and is refused, "Anna" returns only while the lobby still
  // shows "Bella"; a later "Clara" stays.
  s.changeName(name, [before, name](bool accepted) {
    if (accepted) return;
    const VipServices& now = vipServices();
    // Put the old name back, unless another rename has been shown since.
    if (now.showName && (!now.currentName || now.currentName() == name)) now.showName(before);
    callIfSet(now.showMessage, lm::Team_Info_RequestError());
  });
}

// The argument is ignored because the check reads the field itself, the same way as on a save.
void VIPEditName::OnEndEdit(const std::string&) { IsNicknameCorrect(); }

void VIPEditName::OnSave() {
  if (IsNicknameCorrect()) Correct();
}

// ---- expiry and information --------------------------------------------------------------------

void VIPNotice::onCreated() {
  if (!closeButton) closeButton = at<scene::Button>(node(), "Card/Close", "VIP notice");
  if (!buyButton) buyButton = at<scene::Button>(node(), "Card/Buy", "VIP notice");
  onClick(clicks_, closeButton, this, &VIPNotice::OnCloseButton);
  onClick(clicks_, buyButton, this, &VIPNotice::OnBuyButton);
}

void VIPNotice::OnBuyButton() {
  OnCloseButton();
  openVipPurchase();
}

// VIPExpired and VIPInfo add nothing to VIPNotice but are separate types, so each can be
// registered under its own name.
void registerVipComponents(scene::ComponentRegistry& registry) {
  registry.add<VIPBuy>("VIPBuy");
  registry.add<VIPEditName>("VIPEditName");
  registry.add<VIPExpired>("VIPExpired");
  registry.add<VIPInfo>("VIPInfo");
}

}  // namespace tess::economy
