#pragma once
// The server's offers, the VIP popups and the discount banner as the client runs them: the offers
// view (prompts and the in-app page view, which loads pages from the local test server only) and
// the four VIP popups are made on the popup layer's canvas once it appears and handed to the popup
// hub; the banner is put on the lobby's game pick; the VIP rename and leave-rate reset go through
// the hub's requests.
//
// Main thread.

#include <optional>
#include <string>
#include <vector>

#include "link/hub_requests.h"
#include "link/payload.h"
#include "link/settings.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/scene/object.h"

namespace tess::link {
class RequestPaths;
class FrontEndManager;
class ServerConfig;
}  // namespace tess::link
namespace tess::economy {
class DiscountTimer;
}
namespace tess::shell {
class MenuManager;
}

namespace tess::app {

struct OffersOptions {
  std::vector<std::string> pageHosts;  // empty: the environments' hosts
  std::string messageScheme = "tessoffer";
  std::string updatePage;
};

class OffersWiring {
 public:
  static constexpr const char* kOffers = "views/OffersView";
  static constexpr const char* kBanner = "views/DiscountBanner";

  OffersWiring(Engine& engine, const link::RequestPaths& paths, const link::ServerConfig& servers,
               link::FrontEndManager& hub, link::HubRequests& requests, link::Settings& settings, OffersOptions options);
  ~OffersWiring();
  OffersWiring(const OffersWiring&) = delete;
  OffersWiring& operator=(const OffersWiring&) = delete;

  economy::DiscountTimer* banner() const;
  // The hosts whose pages get the session token.
  std::vector<std::string> pageHosts() const;

 private:
  void bindNew();
  void makePopups(scene::Node& canvas);
  void attachBanner(shell::MenuManager& lobby);

  const link::RequestPaths& paths_;
  const link::ServerConfig& servers_;
  link::HubRequests& requests_;
  link::Settings& settings_;
  OffersOptions options_;
  std::optional<link::Json> lastConfig_;
  bool offersAfterConnectError_ = false;
  scene::NodeHandle canvas_, lobby_, profile_, banner_;
  SubscriptionBag subs_, lobbySubs_;
  Subscription hook_;
};

}  // namespace tess::app
