#pragma once
// Tests of the table's link: a hub on fake transports with a player signed in, connected, listening
// and welcomed, so every event passes the gate. The test plays the server: it publishes events on
// the player's or the room's client channel and reads what the client published.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "link/fake_websocket.h"
#include "link/server_client.h"
#include "platform/core/dispatcher.h"

namespace tess::table::testing {

class TableTestHub {
 public:
  explicit TableTestHub(Dispatcher& mainThread, int playerId = 101) : mainThread_(mainThread) {
    link::HubEnvironment env;
    env.factory = transports_.factory();
    env.dispatcher = &mainThread_;
    env.socketAddress = [] { return std::string("wss://game.test/socket/socketcluster/?token="); };
    env.sessionToken = [] { return std::string("JWT"); };
    env.deviceFacts = [] { return link::DeviceFacts{}; };
    hub = link::FrontEndManager::create(std::move(env));
    hub->setPlayerId(playerId);
  }

  // Connects, answers the handshake, says "listen", sends the welcome reply and lets the gate open.
  void connectAndWelcome() {
    hub->ConnectSocket();
    wire().serverOpens();
    wire().serverSends(R"({"rid":1,"data":{"id":"s","isAuthenticated":true}})");
    wire().serverSends(R"({"event":"listen","data":null})");
    mainThread_.drain();
    pushToPlayer(R"({"event":14})");
    mainThread_.drain();
    mainThread_.drain();
    ASSERT_TRUE(hub->welcomed());
    wire().clearSent();
  }

  void pushToPlayer(const std::string& payload) { pushOn(fmt::format("user_{}_client", hub->playerId()), payload); }
  void pushOn(const std::string& channel, const std::string& payload) {
    wire().serverSends(fmt::format(R"({{"event":"#publish","data":{{"channel":"{}","data":{}}}}})", channel, payload));
  }

  // The payloads the client published on `channel`, as compact JSON texts, in order.
  std::vector<std::string> publishedOn(const std::string& channel) const {
    std::vector<std::string> out;
    for (const auto& frame : transports_.last().sentJson()) {
      if (frame.value("event", "") != "#publish") continue;
      const auto& data = frame["data"];
      if (data.value("channel", "") == channel) out.push_back(data["data"].dump());
    }
    return out;
  }
  // The channels the client asked to subscribe (+name) and to leave (-name), in order.
  std::vector<std::string> subscriptions() const {
    std::vector<std::string> out;
    for (const auto& frame : transports_.last().sentJson()) {
      const std::string event = frame.value("event", "");
      const auto& data = frame["data"];
      if (event == "#subscribe") out.push_back(fmt::format("+{}", data.value("channel", "")));
      if (event == "#unsubscribe") {
        out.push_back(fmt::format("-{}", data.is_string() ? data.get<std::string>() : data.value("channel", "")));
      }
    }
    return out;
  }

  link::testing::FakeWire& wire() { return transports_.last(); }

  std::shared_ptr<link::FrontEndManager> hub;

 private:
  Dispatcher& mainThread_;
  mutable link::testing::FakeTransports transports_;
};

}  // namespace tess::table::testing
