/*
 * Keeps one picture on a seat, that of the last id in giftList. SetGifts replaces the list and
 * fades its last picture in, while ReceiveGift appends an id, fades the old picture out and leaves
 * the flight to StartReceiving. Both end the running tweens first. shown_ holds the id that is
 * really on the image, which lets the pictures-loaded handler tell whether a gift still waits for
 * its picture.
 */
#include "table/user_gift.h"

#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/transform_tweens.h"
#include "rewards/gifts.h"
#include "table/look_tweens.h"

namespace tess::table {

rewards::Gifts* UserGift::gifts() const { return model ? model : rewards::Gifts::current(); }

void UserGift::onCreated() {
  setAlpha(0.f);
  scene::Handle<UserGift> self(this);
  if (rewards::Gifts* g = gifts())
    picturesLoaded_ = g->onPicturesLoaded.subscribe([self] {
      // Pictures that came after the seat was filled: the last gift shows now.
      UserGift* u = self.get();
      // While receiving_ is set, StartReceiving has yet to ask for the picture itself. With the
      // list 3, 7 and no picture for 7, shown_ is 0, so SetGifts runs again and shows 7.
      if (!u || u->receiving_ || u->giftList.empty() || u->shown_ == u->giftList.back()) return;
      u->SetGifts(std::vector<int>(u->giftList));
    });
}

float UserGift::alpha() const {
  const scene::Image* image = giftImage.get();
  return image ? image->color().a : 0.f;
}

void UserGift::setAlpha(float a) {
  if (scene::Image* image = giftImage.get()) image->setColor(render::Color{1.f, 1.f, 1.f, a});
}

void UserGift::killTweens() {
  fade_.kill();
  flight_.kill();
  // A flag left set after its fade was killed would make the pictures-loaded handler return early
  // from then on.
  receiving_ = false;
}

render::SpriteHandle UserGift::pictureOf(int id) const {
  const rewards::Gifts* g = gifts();
  render::SpriteHandle picture = g ? g->picture(id) : nullptr;
  if (!picture) Log::warning("UserGift: gift {} has no picture; none is shown", id);
  return picture;
}

void UserGift::SetGifts(const std::vector<int>& ids) {
  killTweens();
  setAlpha(0.f);
  shown_ = 0;
  giftList = ids;
  if (giftList.empty()) return;
  render::SpriteHandle picture = pictureOf(giftList.back());
  scene::Image* image = giftImage.get();
  if (!picture || !image) return;
  image->setSprite(std::move(picture));
  // A killed flight may have left the image partway from the sender.
  image->node().transform().setAnchoredPosition({0.f, 0.f});
  shown_ = giftList.back();
  fade_ = colorTo(scene::Handle<scene::Graphic>(giftImage.get()), render::Color{1.f, 1.f, 1.f, 1.f}, kShowSeconds);
}

void UserGift::RemoveGifts() {
  SetGifts({});
  killTweens();
  setAlpha(0.f);
}

void UserGift::ReceiveGift(int index, scene::Vec3 from) {
  receivingGiftIndex = index;
  giftList.push_back(index);
  fromPosition = from;
  // Must come before the flag is set, since killTweens clears it.
  killTweens();
  receiving_ = true;
  scene::Handle<UserGift> self(this);
  fade_ = colorTo(scene::Handle<scene::Graphic>(giftImage.get()), render::Color{1.f, 1.f, 1.f, 0.f}, kHideSeconds).onComplete([self] {
    if (UserGift* u = self.get()) u->StartReceiving();
  });
  // With no fade to complete, nothing else would call StartReceiving.
  if (!fade_) StartReceiving();
}

void UserGift::StartReceiving() {
  receiving_ = false;
  scene::Image* image = giftImage.get();
  render::SpriteHandle picture = pictureOf(receivingGiftIndex);
  if (!image || !picture) {
    setAlpha(0.f);
    shown_ = 0;
    return;
  }
  image->setSprite(std::move(picture));
  shown_ = receivingGiftIndex;
  setAlpha(1.f);
  scene::Node& node = image->node();
  node.transform().setWorldPosition(fromPosition);
  flight_ = scene::moveAnchored(node, {0.f, 0.f}, kFlightSeconds).setEase(tween::Ease::OutExpo);
}

}  // namespace tess::table
