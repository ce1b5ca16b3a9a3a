#pragma once
// The VIP popups the popup hub activates: purchase (three periods at the store's prices), the name
// editor, the expiry notice and the information. Each closes itself by deactivating its object. The
// notice that a feature needs VIP is the shell's VIPRequired.
//
// The name editor sends the name and shows it in the lobby at once; a refusal puts the old name
// back and tells the player.
//
// Main thread.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/scene/input_field.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::economy {

inline constexpr int kVipNameMin = 3;
inline constexpr int kVipNameMax = 12;

// 3 to 12 characters, each a digit, a Latin letter, "_", a Cyrillic letter U+0410 to U+044F, Ё or ё,
// or an Armenian letter U+0531 to U+0556 or U+0561 to U+0587. Text that is not UTF-8 is refused.
bool isVipNameCorrect(std::string_view name);

struct VipServices {
  // The rename request: `done(accepted)`.
  std::function<void(const std::string& name, std::function<void(bool)> done)> changeName;
  // The lobby's name (shown at once, and put back after a refusal).
  std::function<void(const std::string& name)> showName;
  std::function<std::string()> currentName;
  std::function<void(const std::string& text)> showMessage;
  std::function<bool()> inGame;
  std::function<void()> openVipBuy;    // the purchase popup (at a table)
  std::function<void()> openStoreVip;  // the store's VIP tab (in the lobby)
  std::function<void(int index)> buyVip;
  // The red chips that come with period `index` (0 week, 1 month, 2 year); 0 when none are known.
  std::function<int(int index)> vipBonusRed;
};
VipServices& vipServices();

// Opens the purchase popup at a table, else the store's VIP tab.
void openVipPurchase();

class VIPBuy : public scene::Component {
 public:
  scene::Handle<scene::Button> closeButton;
  std::array<scene::Handle<scene::Button>, 3> buyButton{};
  std::array<scene::Handle<scene::Text>, 3> priceTexts{}, coinAmountText{};

  void SetPrices();
  void OnBuyButton(int index);
  void OnCloseButton();

 protected:
  void onCreated() override;
  void onEnable() override { SetPrices(); }

 private:
  SubscriptionBag clicks_;
};

class VIPEditName : public scene::Component {
 public:
  scene::Handle<scene::InputField> nicknameInput;
  scene::Handle<scene::Button> saveButton, cancelButton, closeButton;
  scene::Handle<scene::Text> incorrectText;
  scene::NodeHandle warningImage;
  std::string tempText;

  bool IsNicknameCorrect();
  void Incorrect();
  void Correct();
  void OnEndEdit(const std::string& name);
  void OnSave();
  void Close();

 protected:
  void onCreated() override;
  void onEnable() override;

 private:
  SubscriptionBag clicks_;
};

// The expiry notice and the information share their behaviour: close, or buy VIP.
class VIPNotice : public scene::Component {
 public:
  scene::Handle<scene::Button> closeButton, buyButton;
  void OnCloseButton();
  void OnBuyButton();

 protected:
  void onCreated() override;

 private:
  SubscriptionBag clicks_;
};
class VIPExpired : public VIPNotice {};
class VIPInfo : public VIPNotice {};

void registerVipComponents(scene::ComponentRegistry& registry);

}  // namespace tess::economy
