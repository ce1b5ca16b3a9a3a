#pragma once
// What the table's seats and menu know of the gift views (gift_panel.h, user_gift.h): the gift shop
// that a seat's gift button opens (a bottom panel told whom the gifts go to), and a seat's gift
// display (the last gift its player received, and a gift flying in).
//
// Main thread.

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "table/bottom_panel.h"

namespace tess::table {

class GiftShopPanel : public BottomPanel {
 public:
  virtual void SetReceiverId(int receiverId) = 0;
};

class SeatGiftView : public scene::Component {
 public:
  // The ids the server lists for the seat's player, in order; the last one is shown.
  virtual void SetGifts(const std::vector<int>& gifts) = 0;
  // The seat was cleared: no gift shows.
  virtual void RemoveGifts() = 0;
  // A gift arrives: it flies in from `fromWorld` (the sender's avatar).
  virtual void ReceiveGift(int giftId, scene::Vec3 fromWorld) = 0;
};

}  // namespace tess::table
