#pragma once
// Tests of the table's event handlers: the handlers of player 101 on a hub of fake transports, their
// hand-overs run on a test main thread and reach a recording controller.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "link/payload.h"
#include "link/server_client.h"
#include "platform/core/log.h"
#include "table/table_event_handlers.h"
#include "table/table_events_recorder.h"
#include "table/table_test_hub.h"

namespace tess::table::testing {

class TableHandlersTest : public ::testing::Test {
 protected:
  using Handler = void (TableEventHandlers::*)(const link::PayloadMap&);

  TableHandlersTest() {
    TableEventHandlersEnvironment env;
    env.hub = server.hub;
    env.dispatcher = &mainThread;
    env.controller = [this] { return &table; };
    env.session = &session;
    // The hand-overs to the rest of the client are recorded among the controller's calls, so that
    // a test sees their order.
    env.downloadAvatar = [this](const std::string& url, int userId, int gender) {
      table.calls.push_back(fmt::format("avatar({} {} {})", url, userId, gender));
    };
    env.requestFastGameData = [this] { table.calls.push_back("fastGameData()"); };
    env.recordLog = [this](const link::ReportData& d) {
      table.calls.push_back(fmt::format("recordLog({} {})", d.userId, d.type));
      recordedMessages.push_back(d.message);
    };
    env.setCurrentTournament = [this](const std::string& id) {
      table.calls.push_back(fmt::format("tournament({})", id));
    };
    auto& hub = *server.hub;
    subscriptions += hub.onPlayersInfo.subscribe([this] { table.calls.push_back("onPlayersInfo"); });
    subscriptions += hub.onAllowPlay.subscribe([this](bool allow, std::string roomType, int error, bool fromWelcome,
                                                      std::optional<std::chrono::system_clock::time_point> until) {
      table.calls.push_back(
          fmt::format("onAllowPlay({} {} {} {} {})", allow, roomType, error, fromWelcome, until.has_value()));
    });
    subscriptions += hub.onContinueLastSession.subscribe([this] { table.calls.push_back("onContinueLastSession"); });
    subscriptions += hub.onCancelQueue.subscribe([this] { table.calls.push_back("onCancelQueue"); });
    subscriptions += hub.onGiftBought.subscribe(
        [this](int giftId) { table.calls.push_back(fmt::format("onGiftBought({})", giftId)); });
    handlers = TableEventHandlers::create(std::move(env));
  }

  static link::PayloadMap payload(std::string_view json) {
    auto map = link::JsonConversionExtensions::ToDictionary(link::Json::parse(json));
    EXPECT_TRUE(map) << json;
    return map ? *map : link::PayloadMap{};
  }

  // Runs `handler` on the payload, then the hand-overs; answers the controller's calls (and forgets them).
  std::vector<std::string> handle(Handler handler, std::string_view json) {
    ((*handlers).*handler)(payload(json));
    mainThread.drain();
    return std::exchange(table.calls, {});
  }

  Dispatcher mainThread;
  TableTestHub server{mainThread};
  TableEventsRecorder table;
  TableSession session;
  std::vector<std::string> recordedMessages;
  SubscriptionBag subscriptions;
  std::shared_ptr<TableEventHandlers> handlers;
  ScopedLogCapture log;
};

using Calls = std::vector<std::string>;

}  // namespace tess::table::testing
