#include "app/gift_wiring.h"

#include <filesystem>

#include "app/server_link.h"
#include "link/account.h"
#include "platform/net/http_client.h"
#include "table/gift_panel.h"
#include "table/table_messages.h"
#include "shell/extensions.h"

namespace tess::app {

GiftWiring::GiftWiring(ServerLink& link) {
  // The user's data folder; a run that set none (a test) keeps its pictures in the temporary folder.
  std::filesystem::path data = QuillonExtensions::PersistentDataPath();
  if (data.empty()) data = std::filesystem::temp_directory_path() / "tessarine-data";
  // The avatars' limits: size, time and decode caps.
  pictures_ = std::make_unique<net::PictureCache>(data / kPictureFolder, net::HttpClient::shared(), net::TextureLimits{},
                                                  [&link] { return link.paths().caFile(); });
  gifts_ = std::make_unique<rewards::Gifts>(*pictures_);
  link::FrontEndManager& hub = link.hub();
  subs_ += hub.onGetGifts.subscribe([this](std::string reply) { gifts_->Load(reply); });
  // Gifts bought at the table go out on this client's own link.
  table::GiftPanel::appSender() = [&hub](int giftId, int receiverId) {
    return table::TableMessages(&hub).sendGift(giftId, receiverId);
  };
  subs_ += hub.onGiftBought.subscribe([this](int giftId) { gifts_->OnGiftBought(giftId, link::Account::current()); });
}

GiftWiring::~GiftWiring() {
  table::GiftPanel::appSender() = nullptr;
  subs_.clear();
  gifts_.reset();
  pictures_.reset();
}

}  // namespace tess::app
