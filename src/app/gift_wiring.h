#pragma once
// The gifts of the run: the picture cache of the gifts' pictures (the folder "Gifts" of the user's
// data), the gift model fed by the catalogue replies, and the debit of each gift the server confirms.
//
// Main thread.

#include <memory>

#include "link/picture_cache.h"
#include "link/server_client.h"
#include "platform/core/event.h"
#include "rewards/gifts.h"

namespace tess::app {

class ServerLink;

class GiftWiring {
 public:
  static constexpr const char* kPictureFolder = "Gifts";

  explicit GiftWiring(ServerLink& link);
  ~GiftWiring();
  GiftWiring(const GiftWiring&) = delete;
  GiftWiring& operator=(const GiftWiring&) = delete;

  rewards::Gifts& gifts() { return *gifts_; }
  net::PictureCache& pictures() { return *pictures_; }

 private:
  std::unique_ptr<net::PictureCache> pictures_;
  std::unique_ptr<rewards::Gifts> gifts_;
  SubscriptionBag subs_;
};

}  // namespace tess::app
