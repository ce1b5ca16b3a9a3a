#include "link/reporting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "link/account.h"
#include "platform/core/log.h"
#include "platform/net/test_delivery.h"
#include "testing/shared_devserver.h"

namespace tess::link {
namespace {

std::filesystem::path scratchDirectory(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("tess-reporting-" + std::to_string(::getpid())) / name;
  std::filesystem::remove_all(dir);
  return dir;
}

TEST(ReportingExceptionsTest, MessagesAreExact) {
  struct Case {
    std::function<std::unique_ptr<ReportableException>()> make;
    const char* type;
    const char* message;
  };
  const Case cases[] = {
      {[] { return std::make_unique<FacebookLoginException>("denied"); }, "FacebookLoginException",
       "Facebook Login failed with error denied"},
      {[] { return std::make_unique<AppleLoginException>("denied"); }, "AppleLoginException",
       "Apple Login failed with error denied "},
      {[] { return std::make_unique<LogRecordFailedException>("boom", 500); }, "LogRecordFailedException",
       "Recording log failed. Message : boom StatusCode : 500"},
      {[] { return std::make_unique<GetGameConfigRequestFailedWithException>("boom", 0); },
       "GetGameConfigRequestFailedWithException",
       "GetGameConfig request failed with exception . Message : boom Status Code : 0"},
      {[] { return std::make_unique<GetFriendsPasswordFailedWithException>("boom", 404); },
       "GetFriendsPasswordFailedWithException",
       "GetFriendsPassword request failed with exception . Message : boom Status Code : 404"},
      {[] { return std::make_unique<GetTeamMembersFailedWithException>("boom", 401); },
       "GetTeamMembersFailedWithException",
       "GetTeamMembers request failed with exception . Message : boom Status Code : 401"},
      {[] { return std::make_unique<GetTeamUserInfoFailedWithException>("boom", 502); },
       "GetTeamUserInfoFailedWithException",
       "GetTeamUser request failed with exception . Message : boom Status Code : 502"},
      {[] { return std::make_unique<BuyChipsRequestFailedException>("{x}", 500); }, "BuyChipsRequestFailedException",
       "BuyChips request failed with exception. Message : {x} Status Code : 500"},
      {[] { return std::make_unique<PurchaseProductIndexOutOfRangeException>("pack", 3, 9); },
       "PurchaseProductIndexOutOfRangeException", "pack discount 3 index 9"},
      {[] { return std::make_unique<WebsocketMessageException>("bad key", "{\"event\":8}"); },
       "WebsocketMessageException",
       "Websocket message listener got exception. Error Message bad key WebsocketMessage {\"event\":8}"},
      {[] { return std::make_unique<network::exceptions::RequestFailedException>(503, "down", "list failed"); },
       "RequestFailedException", "list failed"},
  };
  for (const auto& c : cases) {
    auto e = c.make();
    EXPECT_EQ(e->typeName(), c.type);
    EXPECT_STREQ(e->what(), c.message);
  }
  network::exceptions::RequestFailedException failed(503, "down", "list failed");
  EXPECT_EQ(failed.statusCode, 503);
  EXPECT_EQ(failed.response, "down");
}

class ReportingServiceTest : public ::testing::Test {
 protected:
  sdk::CrashReporter reporter{{.directory = scratchDirectory("service")}};
  ReportingService service{reporter};
};

TEST_F(ReportingServiceTest, SendSetsTheUserKeyAndRecordsANonFatalReport) {
  ASSERT_EQ(Account::current().userId, 0);
  service.Send(GetGameConfigRequestFailedWithException("x", 500));
  service.setPlayerIdSource([] { return 4321; });
  service.SetUserId(4321);
  service.Send(std::runtime_error("plain"));

  auto reports = reporter.reports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].customKeys.at("user"), "0");  // before sign-in
  EXPECT_EQ(reports[0].type, "GetGameConfigRequestFailedWithException");
  EXPECT_EQ(reports[0].userId, "");
  EXPECT_EQ(reports[1].customKeys.at("user"), "4321");
  EXPECT_EQ(reports[1].userId, "4321");
  EXPECT_EQ(reports[1].type, "Exception");
  EXPECT_EQ(reports[1].message, "plain");
}

TEST_F(ReportingServiceTest, PlayersInfoStatusSendsTheLatestText) {
  std::vector<ReportData> sent;
  service.setRecordLog([&](const ReportData& d) { sent.push_back(d); });
  service.setPlayerIdSource([] { return 9; });

  service.ReportPlayersInfoStatus();
  service.SetLastWelcomeUserCBMessage("welcome text");
  service.ReportPlayersInfoStatus();
  service.SetLastPlayersInfoMessage("players text");
  service.ReportPlayersInfoStatus();

  ASSERT_EQ(sent.size(), 3u);
  for (const auto& d : sent) {
    EXPECT_EQ(d.type, "players_info");
    EXPECT_EQ(d.userId, 9);
  }
  EXPECT_EQ(sent[0].message, "no PlayerInfo or WelcomeUserCB recorded");
  EXPECT_EQ(sent[1].message, "welcome text");
  EXPECT_EQ(sent[2].message, "players text");
}

TEST(ReportingConfigTest, AccessKeyMustBe32LowerCaseHexDigits) {
  std::ifstream in(ServerConfig::defaultPath());
  auto shipped = ReportingConfig::fromJson(nlohmann::json::parse(in)["reporting"], "servers.json");
  ASSERT_TRUE(shipped);
  EXPECT_TRUE(ReportingConfig::isValidAccessKey(shipped->errorLogKey));

  const char* bad[] = {"0123456789ABCDEF0123456789abcdef", "0123456789abcdef", "0123456789abcdef0123456789abcdeg",
                       "0123456789abcdef0123456789abcdef0"};
  for (const char* key : bad) {
    ScopedLogCapture log;
    EXPECT_FALSE(ReportingConfig::fromJson({{"errorLogKey", key}}, "t")) << key;
    EXPECT_TRUE(log.contains("errorLogKey"));
    EXPECT_FALSE(log.contains(key)) << "the key itself must not be logged";
  }
  ScopedLogCapture log;
  EXPECT_FALSE(ReportingConfig::fromJson(
      {{"errorLogKey", "0123456789abcdef0123456789abcdef"}, {"crashReportUrl", "http://plain"}}, "t"));
}

class ErrorLogTest : public tess::testing::SharedDevServerTest {
 protected:
  void setUpWithServer() override {
    config_.setEnvironment(QuillonEnvironment::Local,
                           {"127.0.0.1:" + std::to_string(server().port()), server().caFile()});
    service_.setPlayerIdSource([] { return 55; });
  }
  void finish() { ASSERT_TRUE(delivery_.runNext()) << "no completion was delivered"; }
  ErrorLog makeLog(std::string key) { return ErrorLog(paths_, std::move(key), service_, client_); }

  net::testing::TestDelivery delivery_;
  net::HttpClient http_{delivery_.deliver()};
  ServerConfig config_;
  RequestPaths paths_{config_, [] { return QuillonEnvironment::Local; }};
  network::WebClient client_{http_, {}, [this] { return paths_.caFile(); }};
  sdk::CrashReporter reporter_{{.directory = scratchDirectory("errorlog")}};
  ReportingService service_{reporter_};
};

TEST_F(ErrorLogTest, RecordLogPostsTheFormWithTheAccessKey) {
  ErrorLog log = makeLog(tess::testing::DevServer::errorLogSecret());
  log.RecordLog({77, "players_info", "Խաղացող не найден & 100%"});
  finish();
  auto entries = server().errorLog();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]["userId"], "77");
  EXPECT_EQ(entries[0]["type"], "players_info");
  EXPECT_EQ(entries[0]["message"], "Խաղացող не найден & 100%");
  auto request = server().requests().back();
  EXPECT_EQ(request.headers["content-type"], "application/x-www-form-urlencoded");
  EXPECT_TRUE(reporter_.reports().empty());
}

TEST_F(ErrorLogTest, FailedRecordLogIsReportedOnce) {
  struct Case {
    const char* name;
    std::string key;
    std::optional<int> status;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"server error", tess::testing::DevServer::errorLogSecret(), 500,
       R"(Recording log failed. Message : {"error":"status 500 on request"} StatusCode : 500)"},
      {"wrong access key", "ffffffffffffffffffffffffffffffff", std::nullopt,
       R"(Recording log failed. Message : {"error":"forbidden"} StatusCode : 403)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server().reset();
    if (c.status) server().setHttpBehaviour("/api/error_log/", {.status = *c.status});
    std::size_t before = reporter_.reports().size();
    ErrorLog log = makeLog(c.key);
    log.RecordLog({77, "end_game", "m"});
    finish();
    auto reports = reporter_.reports();
    ASSERT_EQ(reports.size(), before + 1);
    EXPECT_EQ(reports.back().type, "LogRecordFailedException");
    EXPECT_EQ(reports.back().message, c.message);
    EXPECT_EQ(reports.back().customKeys.at("user"), "55");
    EXPECT_EQ(server().requests().size(), 1u) << "never retried";
  }
}

TEST_F(ErrorLogTest, RecordLogWithoutAReplyReportsStatusZero) {
  server().setHttpBehaviour("/api/error_log/", {.delay = std::chrono::milliseconds(3000)});
  client_.setSettings({.connectTimeout = std::chrono::seconds(5), .totalTimeout = std::chrono::milliseconds(200)});
  ErrorLog log = makeLog(tess::testing::DevServer::errorLogSecret());
  log.RecordLog({1, "t", "m"});
  finish();
  auto reports = reporter_.reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].message.find("StatusCode : 0"), std::string::npos) << reports[0].message;
}

TEST_F(ErrorLogTest, PostErrorLogSendsThePlayerAndTheErrorAndIgnoresFailure) {
  ErrorLog log = makeLog(tess::testing::DevServer::errorLogSecret());
  log.setPlayerIdSource([] { return 31; });
  log.post_errorLog("Avatar download error::404");
  finish();
  auto entries = server().errorLog();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]["userId"], "31");
  EXPECT_EQ(entries[0]["error"], "Avatar download error::404");

  server().setHttpBehaviour("/api/error_log/", {.status = 500});
  log.post_errorLog("again");
  finish();
  EXPECT_TRUE(reporter_.reports().empty());
}

TEST_F(ErrorLogTest, AnInvalidKeyIsDroppedAndNeverSent) {
  ScopedLogCapture capture;
  ErrorLog log = makeLog("not-a-key");
  EXPECT_TRUE(capture.contains("access key"));
  log.post_errorLog("x");
  finish();
  EXPECT_FALSE(server().requests().back().headers.contains("secret"));
}

}  // namespace
}  // namespace tess::link
