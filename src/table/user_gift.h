#pragma once
// A seat's gift (UserGift): the picture of the last gift the seat's player received, beside the
// avatar. The server's list sets it when the seat fills (it fades in over 1 s); a gift sent at the
// table fades the shown one out (0.5 s), then flies in from the sender's avatar to its place in 3 s.
// A gift id without a picture shows nothing (logged); when the pictures come later, the last gift
// shows then.
//
// Main thread.

#include <vector>

#include "platform/core/event.h"
#include "platform/render/sprites.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/tween/tween.h"
#include "table/gift_views.h"

namespace tess::rewards {
class Gifts;
}

namespace tess::table {


class UserGift : public SeatGiftView {
 public:
  static constexpr float kShowSeconds = 1.f;
  static constexpr float kHideSeconds = 0.5f;
  static constexpr float kFlightSeconds = 3.f;

  scene::Handle<scene::Image> giftImage;
  // The model read; rewards::Gifts::current() unless set (tests).
  rewards::Gifts* model = nullptr;

  int receivingGiftIndex = 0;
  scene::Vec3 fromPosition{};
  std::vector<int> giftList;

  void SetGifts(const std::vector<int>& gifts) override;
  void RemoveGifts() override;
  void ReceiveGift(int index, scene::Vec3 from) override;
  void StartReceiving();

  // The gift whose picture is on the image (0 when none), and the image's alpha.
  int shownGift() const { return shown_; }
  float alpha() const;

 protected:
  void onCreated() override;

 private:
  rewards::Gifts* gifts() const;
  render::SpriteHandle pictureOf(int id) const;
  void killTweens();
  void setAlpha(float alpha);

  int shown_ = 0;
  bool receiving_ = false;
  tween::Tween fade_, flight_;
  Subscription picturesLoaded_;
};

}  // namespace tess::table
