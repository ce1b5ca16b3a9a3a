#pragma once
// A second player at a friends table in the end-to-end tests: the server link alone (a hub of its
// own on its own dispatcher), signed on with a token the test server minted for him. It records the
// friends events, the seatings, the deals and the gifts given at his table.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "link/friends_games.h"
#include "link/room_search.h"
#include "link/server_client.h"
#include "platform/core/dispatcher.h"
#include "platform/core/event.h"
#include "platform/net/websocket.h"
#include "testing/devserver.h"

namespace tess::app_test {

using namespace std::chrono_literals;

// A second player: the server link alone, signed on with a token the server minted for him.
class FriendClient {
  using EventType = link::EventType;
  using PayloadMap = link::PayloadMap;

 public:
  FriendClient(tess::testing::DevServer& server, int userId) : userId_(userId) {
    const std::string token = server.mintToken(userId);
    link::HubEnvironment env;
    env.factory = [](const net::WebSocketOptions& o) { return net::makeTlsWebSocket(o); };
    env.dispatcher = &dispatcher_;
    env.caFile = server.caFile();
    env.socketAddress = [url = server.socketUrl()] { return url; };
    env.sessionToken = [token] { return token; };
    env.deviceFacts = [] { return link::DeviceFacts{"test", "android", "desk", "0.1.0", ""}; };
    hub_ = link::FrontEndManager::create(std::move(env));
    hub_->setPlayerId(userId);
    rooms_.install(*hub_, dispatcher_);
    link::installFriendsGameEvents(*hub_, dispatcher_);
    auto record = [this](Event<PayloadMap>& e, std::vector<PayloadMap>& into) {
      subs_ += e.subscribe([&into](PayloadMap p) { into.push_back(std::move(p)); });
    };
    record(hub_->onCreateAllow, created);
    record(hub_->onFriendsAllowPlay, joinAnswers);
    record(hub_->onFriendJoined, friendsJoined);
    record(hub_->onPartnerChosen, partnersChosen);
    record(hub_->onFriendLeft, friendsLeft);
    hub_->setHandler(EventType::PLAYERS_INFO, [this](const PayloadMap& p) {
      dispatcher_.post([this, p] { seatings.push_back(p); });
    });
    hub_->setHandler(EventType::GET_CARDS, [this](const PayloadMap& p) {
      dispatcher_.post([this, p] { deals.push_back(p); });
    });
    hub_->setHandler(EventType::GIFT_GET, [this](const PayloadMap& p) {
      dispatcher_.post([this, p] { giftsGiven.push_back(p); });
    });
    hub_->ConnectSocket();
  }
  ~FriendClient() {
    subs_.clear();
    std::shared_ptr<link::ScClient::Socket> socket = hub_->socket();
    hub_->Disconnect();
    if (socket) {
      EXPECT_TRUE(socket->WaitUntilTransportIdle(5s)) << "the friend's socket's handlers did not end";
    }
  }

  void pump() { dispatcher_.drain(); }
  link::FrontEndManager& hub() { return *hub_; }
  bool signedOn() const { return hub_->welcomed() && hub_->channel_user_server().has_value(); }
  int userId() const { return userId_; }

  std::vector<PayloadMap> created, joinAnswers, friendsJoined, partnersChosen, friendsLeft, seatings, deals, giftsGiven;

 private:
  int userId_;
  Dispatcher dispatcher_;
  std::shared_ptr<link::FrontEndManager> hub_;
  link::RoomSearchEvents rooms_;
  SubscriptionBag subs_;
};

}  // namespace tess::app_test
