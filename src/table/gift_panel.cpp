/*
 * Fills the table's gift strip from the gift catalogue and sends the gift the player picks to the
 * chosen receiver. Loaded pictures trigger BuildItems, which makes one GiftItem per offered gift
 * and gives each the same click callback. A click comes back through OnGiftButtonClick, which
 * closes the panel, checks VIP and then picks a sender. The balance text is rewritten on each show
 * and on each balance change, and it fades with the panel.
 */
#include "table/gift_panel.h"

#include "link/account.h"
#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"
#include "rewards/gifts.h"
#include "table/user_gift.h"
#include "shell/component_props.h"
#include "shell/node_tweens.h"
#include "shell/popups.h"
#include "table/game_menu_manager.h"
#include "table/table_messages.h"

namespace tess::table {

// ---- GiftItem -------------------------------------------------------------------------------------

void GiftItem::Initialize(int price, int id, bool isVip, render::SpriteHandle preview,
                          std::function<void(int, bool)> onButtonClick) {
  _id = id;
  _isVip = isVip;
  if (scene::Button* button = _giftButton.get()) {
    if (auto* image = button->node().getComponent<scene::Image>()) {
      image->setSprite(std::move(preview));
      image->node().transform().setSizeDelta({kPictureSide, kPictureSide});
    }
    // The id and the VIP flag are captured by value, so a click reports the gift this item was set
    // up with. An empty callback makes the click do nothing.
    click_ = button->onClick.subscribe([id, isVip, onButtonClick = std::move(onButtonClick)] {
      if (onButtonClick) onButtonClick(id, isVip);
    });
  }
  if (scene::Text* text = _price.get()) text->setText(std::to_string(price));
  if (scene::Node* vip = _vipIcon.get()) vip->setActive(isVip);
}

// Reads the picture back from the button's image, since the item holds no copy of its own; null
// without a button or image.
render::SpriteHandle GiftItem::GetSprite() const {
  const scene::Button* button = _giftButton.get();
  const auto* image = button ? button->node().getComponent<scene::Image>() : nullptr;
  return image ? image->sprite() : nullptr;
}

// ---- GiftPanel ------------------------------------------------------------------------------------

rewards::Gifts* GiftPanel::gifts() const { return model ? model : rewards::Gifts::current(); }

void GiftPanel::onCreated() {
  BottomPanel::onCreated();
  // Starts transparent so that the first show has something to fade in.
  if (scene::CanvasGroup* g = _balanceCanvasGroup.get()) g->setAlpha(0.f);
  // The callbacks hold a handle instead of `this` and do nothing once the panel is gone.
  scene::Handle<GiftPanel> self(this);
  if (rewards::Gifts* g = gifts()) {
    subscriptions_ += g->onPicturesLoaded.subscribe([self] {
      if (GiftPanel* p = self.get()) p->BuildItems();
    });
    subscriptions_ += g->onBalanceChanged.subscribe([self] {
      if (GiftPanel* p = self.get()) p->writeBalance();
    });
    // The pictures may have loaded before this panel subscribed, so a finished catalogue is built
    // at once.
    if (g->catalogues() > 0 && !g->loading()) BuildItems();
  }
  if (scene::Button* b = _backdrop.get()) subscriptions_ += b->onClick.subscribe([self] {
    if (GiftPanel* p = self.get()) p->close();
  });
}

// Goes through the menu when there is one, so that its own hiding steps run; otherwise the panel
// hides itself.
void GiftPanel::close() {
  if (GameMenuManager* menu = GameMenuManager::instance()) {
    menu->HideGiftPanel();
  } else {
    Hide();
  }
}

void GiftPanel::writeBalance() {
  if (scene::Text* t = _balanceText.get()) t->setText(std::to_string(link::Account::current().yellow));
}

std::string GiftPanel::balanceShown() const {
  const scene::Text* t = _balanceText.get();
  return t ? t->text() : std::string();
}

// The number is refreshed before the fade starts, and the fade is not awaited, so it runs
// alongside the base panel's own show.
Task GiftPanel::show(shell::Action beforeShow, shell::Action afterShow) {
  writeBalance();
  shell::fadeCanvasGroup(_balanceCanvasGroup, 1.f, kBalanceFadeSeconds);
  co_await BottomPanel::show(std::move(beforeShow), std::move(afterShow));
}

Task GiftPanel::hide(shell::Action beforeHide, shell::Action afterHide) {
  shell::fadeCanvasGroup(_balanceCanvasGroup, 0.f, kBalanceFadeSeconds);
  co_await BottomPanel::hide(std::move(beforeHide), std::move(afterHide));
}

void GiftPanel::OnGiftButtonClick(int id, bool isVip) {
  // Closing comes first, so the panel also goes away when the VIP popup is the only result.
  close();
  if (isVip && !link::Account::current().isVIP) {
    shell::PopUps::VIP_Required();
    return;
  }
  // The panel's own sender wins, then the one shared by the app, then a plain table message;
  // exactly one of them runs.
  if (sendGift) {
    sendGift(id, _receiverId);
  } else if (appSender()) {
    appSender()(id, _receiverId);
  } else {
    TableMessages().sendGift(id, _receiverId);
  }
}

// Returned by reference so that one assignment serves all panels; it is empty until set.
GiftPanel::Sender& GiftPanel::appSender() {
  static Sender sender;
  return sender;
}

// Searches only the items in the strip, so a gift that was skipped for lack of a picture gives
// null here too.
render::SpriteHandle GiftPanel::GetGiftSprite(int giftId) const {
  for (const auto& h : _items)
    if (const GiftItem* item = h.get(); item && item->Id() == giftId) return item->GetSprite();
  return nullptr;
}

void GiftPanel::BuildItems() {
  rewards::Gifts* source = gifts();
  scene::Node* strip = _scrollContainer.get();
  scene::World* w = world();
  if (!source || !strip || !w) return;
  // Repeated events for the same catalogue keep the items. An empty strip is tried again, because
  // the pictures may have been missing the first time.
  if (builtFrom_ == source->catalogues() && !_items.empty()) return;
  for (const auto& h : _items)
    if (GiftItem* item = h.get()) item->node().destroy();
  _items.clear();
  builtFrom_ = source->catalogues();
  scene::Handle<GiftPanel> self(this);
  const auto onClick = [self](int id, bool isVip) {
    if (GiftPanel* p = self.get()) p->OnGiftButtonClick(id, isVip);
  };
  for (const rewards::GiftData& gift : source->offered()) {
    render::SpriteHandle picture = source->picture(gift.id);
    if (!picture) continue;  // no picture: no item, and no gap
    scene::Node* made = scene::instantiate(*w, _itemTemplate, strip);
    GiftItem* item = made ? made->getComponent<GiftItem>() : nullptr;
    if (!item) {
      Log::error("gift panel: the item template {} gives no GiftItem", _itemTemplate);
      if (made) made->destroy();
      return;
    }
    item->Initialize(gift.price, gift.id, gift.vip, std::move(picture), onClick);
    // The count before the push is the item's index: the first sits at 0, the third at 2 *
    // kItemStep.
    made->transform().setAnchoredPosition({kItemStep * static_cast<float>(_items.size()), 0.f});
    _items.push_back(item);
  }
  const scene::Vec2 size = strip->transform().sizeDelta();
  // The width follows the items made, not the gifts offered: 7 offered with 2 lacking pictures
  // give 5 * kItemStep. The height stays as it was.
  strip->transform().setSizeDelta({kItemStep * static_cast<float>(_items.size()), size.y});
  Log::info("gift panel: {} gifts in the shop", _items.size());
}

// ---- registration ---------------------------------------------------------------------------------

void registerGiftViews(scene::ComponentRegistry& r) {
  using shell::props::componentProp;
  using shell::props::nodeHandleProp;
  using I = GiftItem;
  r.add<I>("GiftItem")
      .prop("_price", componentProp<I, scene::Text>(&I::_price))
      .prop("_giftButton", componentProp<I, scene::Button>(&I::_giftButton))
      .prop("_vipIcon", nodeHandleProp<I>(&I::_vipIcon));
  using P = GiftPanel;
  // `_itemTemplate` is read as a plain string because BuildItems passes it to instantiate by name;
  // the other properties bind handles.
  r.add<P>("GiftPanel")
      .prop("_canvasGroup", componentProp<P, scene::CanvasGroup>(&P::_canvasGroup))
      .prop("_container", nodeHandleProp<P>(&P::_container))
      .prop("_backdrop", componentProp<P, scene::Button>(&P::_backdrop))
      .prop("_scrollContainer", nodeHandleProp<P>(&P::_scrollContainer))
      .prop("_balanceCanvasGroup", componentProp<P, scene::CanvasGroup>(&P::_balanceCanvasGroup))
      .prop("_balanceText", componentProp<P, scene::Text>(&P::_balanceText))
      .prop("_itemTemplate", [](P& p, scene::PropertyInput& in) { return in.string(p._itemTemplate); });
  using U = UserGift;
  r.add<U>("UserGift").prop("giftImage", componentProp<U, scene::Image>(&U::giftImage));
}

}  // namespace tess::table
