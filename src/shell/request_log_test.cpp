/*
 * Checks the request log through the same interface object the request framework calls, reading
 * back the captured lines after redaction, and then the developer console. The first fixture lends
 * its own preferences to the log for the length of one test; the second starts its own settings
 * and connects developer messages to the console. In both, what the constructor hooks up the
 * destructor undoes, so no test leaves a global pointing at a dead fixture.
 */
#include "shell/request_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "link/settings.h"
#include "platform/core/log.h"
#include "platform/net/test_delivery.h"
#include "platform/scene/world.h"
#include "platform/storage/preferences.h"
#include "shell/debug_console.h"
#include "link/developer_messages.h"

namespace tess::shell {
namespace {

// The same string is put into addresses and replies, so a single search finds it wherever it
// slipped through.
constexpr const char* kJwt = "eyJhbGciOiJIUzI1NiJ9.eyJpZCI6NDJ9.c2lnbmF0dXJl";

struct RequestLogTest : ::testing::Test {
  RequestLogTest() { Lumbermill::UsePreferences(&preferences); }
  // A destructor's body runs before the members are destroyed, so the global pointer is cleared
  // while the preferences still exist.
  ~RequestLogTest() override { Lumbermill::UsePreferences(nullptr); }

  // Every line of the capture, joined (each line is already redacted).
  std::string lines() {
    // Each record ends in a newline, and no records give an empty string, which is how a test can
    // tell that nothing was written.
    std::string all;
    for (const auto& r : capture.sink().records()) {
      all += r.message;
      all += '\n';
    }
    return all;
  }

  MemoryPreferences preferences;
  // The level is Debug so that the info lines and the failure warnings are both captured.
  ScopedLogCapture capture{LogLevel::Debug};
  std::shared_ptr<network::RequestLog> log = Lumbermill::RequestLog();
};

TEST_F(RequestLogTest, TheSwitchIsTheStoredOneAndAMissingOneIsOff) {
  EXPECT_FALSE(Lumbermill::Enabled());
  // The stored value is compared with 1, not tested for being non-zero, so 2 reads as off.
  preferences.setInt(Lumbermill::PrefsLogsEnabledKey, 2);
  EXPECT_FALSE(Lumbermill::Enabled()) << "only 1 is on";
  Lumbermill::SetEnabled(true);
  EXPECT_EQ(preferences.getInt(Lumbermill::PrefsLogsEnabledKey), 1);
  EXPECT_TRUE(Lumbermill::Enabled());
  Lumbermill::SetEnabled(false);
  EXPECT_EQ(preferences.getInt(Lumbermill::PrefsLogsEnabledKey), 0);
  EXPECT_FALSE(Lumbermill::Enabled());

  Lumbermill::UsePreferences(nullptr);
  // The stored 0 from above is out of reach here: with a null pointer the setter returns early and
  // the getter is false without reading anything.
  Lumbermill::SetEnabled(true);  // nowhere to keep it: stays off
  EXPECT_FALSE(Lumbermill::Enabled());
}

TEST_F(RequestLogTest, WithTheSwitchOffNothingIsWrittenNotEvenAFailure) {
  // The first pass skips the write and runs with the key missing, the second with a stored 0. The
  // capture is not cleared between them, so the one check at the end covers all six calls.
  for (int stored : {-1, 0}) {  // -1: no preference at all
    if (stored >= 0) preferences.setInt(Lumbermill::PrefsLogsEnabledKey, stored);
    log->LogRequestSend("https://h/api/user");
    log->LogRequestSuccess("https://h/api/user", R"({"id":1})");
    log->LogRequestFail("https://h/api/user", 500, "boom");
  }
  EXPECT_EQ(lines(), "");
}

TEST_F(RequestLogTest, WithTheSwitchOnEveryLineHasItsTagsAndAddressAndTokensAreMasked) {
  Lumbermill::SetEnabled(true);
  // Another parameter follows the token, which shows that masking stops at the ampersand: the
  // expected address still ends in lang=EN.
  const std::string url = std::string("https://h/api/offers?token=") + kJwt + "&lang=EN";
  log->LogRequestSend(url);
  log->LogRequestSuccess(url, std::string(R"({"authToken":")") + kJwt + R"(","chips":5})");
  log->LogRequestFail(url, 401, R"({"password":"hunter2","error":"denied"})");

  const auto records = capture.sink().records();
  // This must be an assertion that ends the test, since the lines below index the records and
  // would read past the end if one were missing.
  ASSERT_EQ(records.size(), 3u) << lines();
  EXPECT_EQ(records[0].message, "<color=blue> Request sent : </color> https://h/api/offers?token=***&lang=EN");
  EXPECT_EQ(records[1].message,
            "<color=green> Request success :  </color> https://h/api/offers?token=***&lang=EN \n Response : "
            R"({"authToken":"***","chips":5})");
  EXPECT_EQ(records[2].message,
            "<color=red> Request failed :  </color> https://h/api/offers?token=***&lang=EN \n Status code : 401 "
            R"(Message {"password":"***","error":"denied"})");
  EXPECT_EQ(records[2].level, LogLevel::Warning);
  EXPECT_EQ(lines().find(kJwt), std::string::npos);
  EXPECT_EQ(lines().find("hunter2"), std::string::npos);
}

// The replies that carry secrets, as the server sends them: none of the secrets reaches a line, on
// success or on failure.
TEST_F(RequestLogTest, TheSecretsOfEveryReplyThatCarriesThemAreMasked) {
  struct Case {
    const char* request;
    std::string url, reply;
    std::vector<std::string> secrets;
  };
  // The replies differ in form on purpose of coverage: "user info" has a space before the colon,
  // "social sign-in" holds two secrets in one reply, and the last row has its secret in the
  // address only.
  const Case cases[] = {
      {"sign-in", "https://h/api/auth/guest",
       std::string(R"({"userId":7,"name":"ann","friendsGamePass":"K7P2QX","jwt":")") + kJwt + R"(","teamInfo":{}})",
       {kJwt, "K7P2QX"}},
      {"friends ticket", "https://h/api/getFriendsGamePassword/",
       R"({"success":true,"error":false,"code":0,"friendsGamePass":"Z9Y8X7","friendsGameTimer":86400000})", {"Z9Y8X7"}},
      {"user info", "https://h/api/usr/getUserInfo?userId=7",
       R"({"userId":7,"friendsGamePass" : "M3N4P5","chips":5})", {"M3N4P5"}},
      {"social sign-in", "https://h/api/auth/vk", std::string(R"({"token":"vk-tok-1","jwt":")") + kJwt + R"("})",
       {"vk-tok-1", kJwt}},
      {"a token in the address", std::string("https://h/socket/?token=") + kJwt, "{}", {kJwt}},
  };
  Lumbermill::SetEnabled(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    // Cleared for each case, so the count of three below belongs to this case's send, success and
    // failure.
    capture.sink().clear();
    log->LogRequestSend(c.url);
    log->LogRequestSuccess(c.url, c.reply);
    // The reply is passed as the error message as well, so masking is checked on the failure line
    // too.
    log->LogRequestFail(c.url, 500, c.reply);
    const std::string all = lines();
    ASSERT_EQ(capture.sink().records().size(), 3u) << all;
    for (const std::string& secret : c.secrets) EXPECT_EQ(all.find(secret), std::string::npos) << all;
  }
}

TEST_F(RequestLogTest, TheRequestFrameworkReportsARealFailureHere) {
  net::testing::TestDelivery delivery;
  net::HttpClient http{delivery.deliver()};
  network::WebClient client{http, network::RequestSettings{std::chrono::milliseconds(2000), std::chrono::milliseconds(4000)}};
  client.setRequestLog(Lumbermill::RequestLog());
  Lumbermill::SetEnabled(true);
  // Starts at -1 so that the 0 expected later can only have come from the callback.
  int status = -1;
  // Port 1 on loopback refuses at once.
  client.send("GET", std::string("http://127.0.0.1:1/api/x?token=") + kJwt, {}, {},
              [&](network::WebResult r) { status = r.status; });
  // The callback's result is checked only after a delivery has run; without one, the status would
  // still be -1.
  ASSERT_TRUE(delivery.runNext()) << "the refused request never completed";
  EXPECT_EQ(status, 0);
  const std::string all = lines();
  EXPECT_NE(all.find("<color=blue> Request sent : </color> http://127.0.0.1:1/api/x?token=***"), std::string::npos) << all;
  EXPECT_NE(all.find("<color=red> Request failed :  </color> http://127.0.0.1:1/api/x?token=*** \n Status code : 0"),
            std::string::npos)
      << all;
  EXPECT_EQ(all.find(kJwt), std::string::npos);
}

// ---- developer console ------------------------------------------------------------------------

struct DebugConsoleTest : ::testing::Test {
  DebugConsoleTest() {
    settings.start({});
    ConnectDeveloperMessages();
  }
  ~DebugConsoleTest() override { DisconnectDeveloperMessages(); }

  // Declared before the settings, which are constructed with it; members are destroyed in reverse
  // order, so it also outlasts them.
  MemoryPreferences preferences;
  link::Settings settings{preferences};
  scene::World world;
};

TEST_F(DebugConsoleTest, OnLiveNothingIsKeptAndNoConsoleIsMade) {
  // Stops the test if another settings object is the current instance, because changing the
  // environment on this one would then prove nothing.
  ASSERT_EQ(link::Settings::instance(), &settings);
  settings.SetEnvironment(link::QuillonEnvironment::Live);
  // Both ways in are tried, the connected developer message and the direct call, and neither may
  // create a console.
  link::DeveloperMessage("not success");
  DebugConsole::Log("initHiden");
  EXPECT_EQ(DebugConsole::Instance(), nullptr);
}

TEST_F(DebugConsoleTest, OnTestMessagesAreKeptOnAConsoleMadeForThemAndTheListIsCapped) {
  settings.SetEnvironment(link::QuillonEnvironment::Test);
  link::DeveloperMessage("not success");
  DebugConsole* console = DebugConsole::Instance();
  ASSERT_NE(console, nullptr);
  EXPECT_EQ(console->node().name(), DebugConsole::kControllerName);
  EXPECT_EQ(console->messages, std::vector<std::string>{"not success"});
  EXPECT_EQ(console->colors, std::vector<std::string>{"normal"});

  // With "not success" already kept, this brings the total to the cap plus 6. Six entries are
  // dropped, "not success" and m0 to m4, which leaves m5 at the front and m(cap + 4) at the back.
  for (std::size_t i = 0; i < DebugConsole::kMaxMessages + 5; ++i) DebugConsole::Log(fmt::format("m{}", i));
  EXPECT_EQ(DebugConsole::Instance(), console) << "one console for every message";
  ASSERT_EQ(console->messages.size(), DebugConsole::kMaxMessages);
  // Colours run parallel to the messages, so both lists have to be trimmed together.
  ASSERT_EQ(console->colors.size(), DebugConsole::kMaxMessages);
  EXPECT_EQ(console->messages.front(), "m5") << "the oldest go first";
  EXPECT_EQ(console->messages.back(), fmt::format("m{}", DebugConsole::kMaxMessages + 4));
}

TEST_F(DebugConsoleTest, AConsolePlacedInASceneIsTheOneUsed) {
  settings.SetEnvironment(link::QuillonEnvironment::Test);
  scene::Scene& s = world.createScene("Dev");
  // The component exists before the first message, so the message must land in it; a console made
  // on demand would leave this list empty.
  auto* placed = s.createRoot("Console")->addComponent<DebugConsole>();
  DebugConsole::Log("hello");
  EXPECT_EQ(placed->messages, std::vector<std::string>{"hello"});
}

}  // namespace
}  // namespace tess::shell
