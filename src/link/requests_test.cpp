/*
 * Checks how request addresses follow the server configuration and the current environment, which
 * configurations are refused, and when an environment toggle stores a change. The path tests read
 * the environment through a callback on a plain field, so assigning that field is the whole
 * switch. The refusal cases each start from the same valid sample and damage one thing, so a
 * refusal can be put down to that change. The captured log is checked too, because a refusal has
 * to say what was wrong.
 */
#include "link/requests.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/log.h"

namespace tess::link {
namespace {

// Local and Preview have no team server of their own here, and the tests expect Test's for both.
// Local and Preview also carry a port, which has to survive into every address built from the
// host.
nlohmann::json sampleConfig() {
  return nlohmann::json::parse(R"({
    "environments": {
      "Live": {"host": "live.example.org"},
      "Test": {"host": "test.example.org"},
      "Local": {"host": "127.0.0.1:8443", "caFile": "/tmp/ca.pem"},
      "Stage": {"host": "stage.example.org"},
      "Preview": {"host": "preview.example.org:444"}
    },
    "teamServers": {"Live": "tl.example.org", "Test": "tt.example.org", "Stage": "ts.example.org"}
  })");
}

class RequestPathsTest : public ::testing::Test {
 protected:
  // The result is dereferenced unchecked, so the sample has to stay a configuration that
  // `fromJson` accepts.
  ServerConfig config = *ServerConfig::fromJson(sampleConfig(), "sample");
  QuillonEnvironment env = QuillonEnvironment::Live;
  // Built from `config`, so it has to be declared after it. The lambda reads `env` at each call,
  // which lets a test switch environments without rebuilding `paths`.
  RequestPaths paths{config, [this] { return env; }};
};

TEST_F(RequestPathsTest, AddressesPerEnvironmentAndSharedTeamServers) {
  struct Case {
    QuillonEnvironment env;
    const char* route;
    const char* teamRoute;
    const char* teamSubdomain;
  };
  const Case cases[] = {
      {QuillonEnvironment::Live, "https://live.example.org", "https://tl.example.org", "tl"},
      {QuillonEnvironment::Test, "https://test.example.org", "https://tt.example.org", "tt"},
      {QuillonEnvironment::Local, "https://127.0.0.1:8443", "https://tt.example.org", "tt"},
      {QuillonEnvironment::Stage, "https://stage.example.org", "https://ts.example.org", "ts"},
      {QuillonEnvironment::Preview, "https://preview.example.org:444", "https://tt.example.org", "tt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(environmentName(c.env));
    env = c.env;
    EXPECT_EQ(paths.route(), c.route);
    std::string host = std::string(c.route).substr(8);
    EXPECT_EQ(paths.url_socket_connect(), "wss://" + host + "/socket/socketcluster/?token=");
    EXPECT_EQ(paths.teamRoute(), c.teamRoute);
    EXPECT_EQ(paths.teamSubdomain(), c.teamSubdomain);
    EXPECT_EQ(paths.url_guest_login(), std::string(c.route) + "/api/auth/native/");
    // Team paths on the base go to the environment's own host; the three creation paths go to the
    // team server.
    EXPECT_EQ(paths.url_team_members(), std::string(c.route) + "/tgapi/team/members/");
    EXPECT_EQ(paths.url_team_create_submit(), std::string(c.teamRoute) + "/tgapi/team/create/submit/");
  }
}

TEST_F(RequestPathsTest, ASwitchAppliesToTheNextAddressBuilt) {
  // Kept as a string built before the switch: it must still show the Live host afterwards, while
  // the same call made again shows Preview's.
  std::string before = paths.url_error_log();
  env = QuillonEnvironment::Preview;
  EXPECT_EQ(before, "https://live.example.org/api/error_log/");
  EXPECT_EQ(paths.url_error_log(), "https://preview.example.org:444/api/error_log/");
}

TEST_F(RequestPathsTest, UnknownEnvironmentHasNoAddresses) {
  // The environments are numbered 0 to 4, so 5 names none of them. The result has to be wholly
  // empty, not a path without a host.
  env = static_cast<QuillonEnvironment>(5);
  ScopedLogCapture log;
  EXPECT_EQ(paths.route(), "");
  EXPECT_EQ(paths.url_socket_connect(), "");
  EXPECT_EQ(paths.url_user_info(), "");
  EXPECT_EQ(paths.url_team_edit(), "");
  EXPECT_TRUE(log.contains("url_user_info"));
}

TEST(RequestPathTableTest, PropertiesPathsAndTokenMarks) {
  std::set<std::string_view> seen;
  for (int i = 0; i < kHubPathCount; ++i) {
    const HubPathInfo& info = pathInfo(static_cast<HubPath>(i));
    EXPECT_EQ(info.path.substr(0, 1), "/") << info.property;
    // `insert` reports false for a name that is already in the set, so a property listed twice
    // fails with its name.
    EXPECT_TRUE(seen.insert(info.property).second) << "twice: " << info.property;
  }
  // Pins the size of the table; adding or removing a path means changing this number as well.
  EXPECT_EQ(kHubPathCount, 64);
  const std::set<std::string_view> marked = {
      "url_auth_standard_check", "url_delete_user",      "url_vip_change_name",
      "url_vip_erase_leave_rate", "url_get_user_popups", "url_check_badges_level_up",
      "url_get_user_badges",     "url_get_user_details", "url_give_gift_cards",
      "url_report_user"};
  for (int i = 0; i < kHubPathCount; ++i) {
    const HubPathInfo& info = pathInfo(static_cast<HubPath>(i));
    // Compares in both directions: a path that sends the token without being listed fails, and so
    // does a listed path that does not send it.
    EXPECT_EQ(info.sendsSessionToken, marked.count(info.property) == 1) << info.property;
  }
  // Property and path differ on purpose in this check: the path says "Bages", and kicking a member
  // goes to "disqualify". Tidying the table to match the property names would change the address
  // requested.
  EXPECT_EQ(pathInfo(HubPath::url_check_badges_level_up).path, "/api/checkBagesLevelUp/");
  EXPECT_EQ(pathInfo(HubPath::url_tournament_list).path, "/api/tournament/v2/list/");
  EXPECT_EQ(pathInfo(HubPath::url_team_kick).path, "/tgapi/team/disqualify/");
}

TEST(ServerConfigTest, TheShippedFileHasFiveDistinctHostsAndALocalServer) {
  auto config = ServerConfig::load(ServerConfig::defaultPath());
  // Stops the test here, since the lines below dereference the configuration.
  ASSERT_TRUE(config);
  std::set<std::string> hosts;
  for (int i = 0; i < kEnvironmentCount; ++i) hosts.insert(config->environment(static_cast<QuillonEnvironment>(i)).host);
  // The set merges equal hosts, so a size of five also proves that no two environments share one.
  EXPECT_EQ(hosts.size(), 5u);
  // `rfind` from position 0 can match only at the start, which makes this a prefix test; the port
  // is left open.
  EXPECT_EQ(config->environment(QuillonEnvironment::Local).host.rfind("127.0.0.1:", 0), 0u);
  EXPECT_EQ(config->testDeviceId(), "TwnOtpfHf07");
}

TEST(ServerConfigTest, FaultyConfigurationsAreRefusedWithAReason) {
  struct Case {
    const char* name;
    std::function<void(nlohmann::json&)> damage;
    const char* logged;
  };
  // The last field is a fragment the log must contain, mostly the quoted name of the damaged
  // entry. The port case uses 99999 because ports end at 65535.
  const Case cases[] = {
      {"no environments", [](nlohmann::json& j) { j.erase("environments"); }, "\"environments\""},
      {"an environment missing", [](nlohmann::json& j) { j["environments"].erase("Stage"); }, "\"Stage\""},
      {"a path in the host", [](nlohmann::json& j) { j["environments"]["Live"]["host"] = "evil.example/x"; }, "\"Live\""},
      {"credentials in the host", [](nlohmann::json& j) { j["environments"]["Test"]["host"] = "u@h.example"; }, "\"Test\""},
      {"a bad port", [](nlohmann::json& j) { j["environments"]["Local"]["host"] = "127.0.0.1:99999"; }, "\"Local\""},
      {"a host that is no text", [](nlohmann::json& j) { j["environments"]["Live"]["host"] = 5; }, "\"Live\""},
      {"a team server missing", [](nlohmann::json& j) { j["teamServers"].erase("Stage"); }, "team server"},
      {"an empty test device id", [](nlohmann::json& j) { j["testDeviceId"] = ""; }, "testDeviceId"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh sample for each case, so the damage of one never carries over to the next.
    nlohmann::json json = sampleConfig();
    c.damage(json);
    ScopedLogCapture log;
    EXPECT_FALSE(ServerConfig::fromJson(json, "sample"));
    EXPECT_TRUE(log.contains(c.logged));
  }
  ScopedLogCapture log;
  EXPECT_FALSE(ServerConfig::load("/nonexistent/servers.json"));
  EXPECT_TRUE(log.contains("cannot open"));
}

TEST(ServerConfigTest, RunTimeHostsAreCheckedToo) {
  ServerConfig config;
  config.setEnvironment(QuillonEnvironment::Local, {"127.0.0.1:40001", "/tmp/ca.pem"});
  EXPECT_EQ(config.environment(QuillonEnvironment::Local).host, "127.0.0.1:40001");
  ScopedLogCapture log;
  // A refused host must leave the previous value in place, which is why port 40001 is expected
  // again below.
  config.setEnvironment(QuillonEnvironment::Local, {"127.0.0.1:1/x?", ""});
  config.setTeamHost(TeamServer::Test, "");
  EXPECT_EQ(config.environment(QuillonEnvironment::Local).host, "127.0.0.1:40001");
  EXPECT_FALSE(config.teamHost(TeamServer::Test).empty());
  EXPECT_TRUE(log.contains("refused"));
}

TEST(EnvironmentSwitcherTest, OnlySwitchingOnChangesTheEnvironment) {
  QuillonEnvironment current = QuillonEnvironment::Stage;
  std::vector<QuillonEnvironment> stored;
  std::vector<std::pair<QuillonEnvironment, bool>> shown;
  // The callbacks hold the locals above by reference, so those must outlive the switcher. Storing
  // also updates `current`, so the getter agrees with what was stored.
  EnvironmentSwitcher switcher([&] { return current; },
                               [&](QuillonEnvironment env) {
                                 stored.push_back(env);
                                 current = env;
                               },
                               [&](QuillonEnvironment env, bool on) { shown.emplace_back(env, on); });
  switcher.Initialize();
  ASSERT_EQ(shown.size(), 5u);
  for (const auto& [env, on] : shown) EXPECT_EQ(on, env == QuillonEnvironment::Stage);

  // Switching a toggle off must store nothing; only switching one on does, in the order of the
  // calls.
  switcher.TestToggleValueChangeListener(false);
  switcher.LiveToggleVlaueChangeListener(false);
  EXPECT_TRUE(stored.empty());

  switcher.PreviewToggleValueChangeListener(true);
  switcher.LiveToggleVlaueChangeListener(true);
  EXPECT_EQ(stored, (std::vector{QuillonEnvironment::Preview, QuillonEnvironment::Live}));
}

}  // namespace
}  // namespace tess::link
