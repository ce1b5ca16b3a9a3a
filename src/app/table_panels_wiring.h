#pragma once
// The table's panels tied to the lobby, the popups, the hub's requests and the ads: the fast game
// (the lobby's fast-room card opens the fast-game popup, whose video goes through the ads manager to
// the stand-in network; a watched video is reported, and the server's answer seats the player at a
// fast table; the fast-game data sets the popup up; the seating of a fast table uses the video up;
// the fast game's end popup), the rich-room notice, the partner choice's services, and the welcome
// that hands a running game to the table's rejoin. The popups it needs are made on the popup
// layer's canvas once it appears.
//
// Main thread.

#include <memory>

#include "economy/ads.h"
#include "link/server_client.h"
#include "link/welcome.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/scene/object.h"
#include "platform/sdk/rewarded_video.h"
#include "table/table_event_handlers.h"

namespace tess::link {
class HubRequests;
}

namespace tess::scene {
class Node;
}

namespace tess::app {

class TablePanelsWiring {
 public:
  static constexpr const char* kFastGamePopup = "Popups/FastGamePopup";
  static constexpr const char* kFastGameEnd = "views/FastGameEnd";
  static constexpr const char* kRichPopup = "Popups/RichGameUnavailablePopup";
  static constexpr const char* kVideo = "sdk/RewardedVideo";

  TablePanelsWiring(Engine& engine, link::FrontEndManager& hub, link::HubRequests& requests,
                    table::TableEventHandlers& handlers, Dispatcher& mainThread);
  ~TablePanelsWiring();
  TablePanelsWiring(const TablePanelsWiring&) = delete;
  TablePanelsWiring& operator=(const TablePanelsWiring&) = delete;

  // What the welcome hands to the table.
  link::WelcomeHandOver welcomeHandOver();
  economy::AdsManager& ads() { return ads_; }

 private:
  void bindNew();
  void makePopups(scene::Node& canvas);
  sdk::RewardedVideoOverlay* makeVideo();
  void fastGameData(const nlohmann::json& data);
  void fastGameVideoViewed();

  link::FrontEndManager& hub_;
  link::HubRequests& requests_;
  table::TableEventHandlers& handlers_;
  sdk::RewardedVideoStandIn network_;
  economy::AdsManager ads_;
  scene::NodeHandle canvas_;  // the popup layer's canvas the popups are made on
  SubscriptionBag subs_;
  Subscription hook_;
};

}  // namespace tess::app
