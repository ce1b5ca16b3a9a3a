#pragma once
// The table's gift shop (GiftPanel): a slide-up bottom panel with the player's gold and a
// horizontal strip of the gifts the catalogue offers (GiftItem: the picture, the price, a VIP mark),
// in display order, packed from the left, one every 215 units; a gift without a picture has no item
// and leaves no gap. The strip is built from the gift model when its pictures have all come, and
// again for each later catalogue.
//
// A tap on an item closes the panel through the table menu and sends the gift to the seat that
// opened it; a VIP-only gift without VIP status opens the VIP-required popup instead. Nothing is
// debited here: the model debits the price once the server confirms it, and the panel rewrites
// the balance it shows.
//
// Main thread.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/render/sprites.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "table/gift_views.h"

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::rewards {
class Gifts;
}

namespace tess::table {


class GiftItem : public scene::Component {
 public:
  static constexpr float kPictureSide = 185.f;

  scene::Handle<scene::Text> _price;
  scene::Handle<scene::Button> _giftButton;  // its image is the gift's picture
  scene::NodeHandle _vipIcon;

  void Initialize(int price, int id, bool isVip, render::SpriteHandle preview, std::function<void(int, bool)> onButtonClick);
  render::SpriteHandle GetSprite() const;
  int Id() const { return _id; }
  bool IsVip() const { return _isVip; }

 private:
  int _id = 0;
  bool _isVip = false;
  Subscription click_;
};

class GiftPanel : public GiftShopPanel {
 public:
  static constexpr float kItemStep = 215.f;
  static constexpr float kBalanceFadeSeconds = 0.5f;

  scene::NodeHandle _scrollContainer;  // the strip the items stand in
  scene::Handle<scene::CanvasGroup> _balanceCanvasGroup;
  scene::Handle<scene::Text> _balanceText;
  std::string _itemTemplate = "views/GiftItem";

  using Sender = std::function<bool(int giftId, int receiverId)>;
  // Where gifts go: this panel's sender when set (tests), else the one the app set for every panel
  // (its own server link), else the table's gift message on the hub instance.
  Sender sendGift;
  static Sender& appSender();
  // The model read; rewards::Gifts::current() unless set (tests).
  rewards::Gifts* model = nullptr;

  void SetReceiverId(int receiverId) override { _receiverId = receiverId; }
  int ReceiverId() const { return _receiverId; }
  void OnGiftButtonClick(int id, bool isVip);
  // The picture of the item of that gift, or null.
  render::SpriteHandle GetGiftSprite(int giftId) const;
  // Builds the strip anew from the model's offered gifts that have a picture.
  void BuildItems();
  const std::vector<scene::Handle<GiftItem>>& items() const { return _items; }
  std::string balanceShown() const;

 protected:
  void onCreated() override;
  Task show(shell::Action beforeShow, shell::Action afterShow) override;
  Task hide(shell::Action beforeHide, shell::Action afterHide) override;

 private:
  rewards::Gifts* gifts() const;
  void writeBalance();
  void close();

  std::vector<scene::Handle<GiftItem>> _items;
  int _receiverId = 0;
  int builtFrom_ = -1;  // the catalogue the strip was built from
  SubscriptionBag subscriptions_;
};

void registerGiftViews(scene::ComponentRegistry& registry);

}  // namespace tess::table
