/*
 * Runs loadConfiguration on real files in a temporary directory that is passed as --config. Most
 * tests take the shipped server list, change a block or two, write it there and load it, so they
 * also need the shipped list itself to be valid. Refusals are judged twice, by the missing result
 * and by the text caught in a memory log.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/configuration.h"
#include "platform/core/log.h"

namespace tess::app {
namespace {

namespace fs = std::filesystem;

// Clears the directory before use as well as after, since a run that was cut short may have left
// files under the same process id. The log sink is removed again because Log is shared by the
// whole process.
struct ConfigDir : ::testing::Test {
  ConfigDir() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    Log::addSink(logs);
  }
  ~ConfigDir() override {
    Log::removeSink(logs);
    fs::remove_all(dir);
  }
  // The stream is a temporary, so the file is flushed and closed when the statement ends and can
  // be loaded straight away. Writing the same name again replaces the old text.
  void write(const char* name, const std::string& text) { std::ofstream(dir / name) << text; }
  CommandLine withDir() const {
    CommandLine cl;
    cl.configDir = dir.string();
    return cl;
  }

  // The process id keeps test processes that run side by side out of each other's files. These
  // initialisers run before the constructor's body, which already needs both members.
  fs::path dir = fs::temp_directory_path() / ("tess_app_config_" + std::to_string(::getpid()));
  std::shared_ptr<MemoryLogSink> logs = std::make_shared<MemoryLogSink>();
};

TEST_F(ConfigDir, ServersOfTheConfigDirectoryReplaceTheDefaultsAndNameTheCaFile) {
  // The shipped list with the local test server on its port of this run, as scripts/run writes it.
  std::ifstream shipped(fs::path(TESSARINE_SOURCE_DIR) / "assets" / "config" / "servers.json");
  nlohmann::json servers = nlohmann::json::parse(shipped);
  servers["environments"]["Local"] = {{"host", "127.0.0.1:41001"}, {"caFile", "/tmp/ca.pem"}};
  write("servers.json", servers.dump());
  auto config = loadConfiguration(withDir());
  ASSERT_TRUE(config);
  EXPECT_EQ(config->serversFile, dir / "servers.json");
  EXPECT_EQ(config->preferencesFile, dir / "preferences.json");
  const auto& local = config->servers.environment(link::QuillonEnvironment::Local);
  EXPECT_EQ(local.host, "127.0.0.1:41001");
  EXPECT_EQ(local.caFile, "/tmp/ca.pem");
}

TEST_F(ConfigDir, WithoutItsOwnServersTheDirectoryUsesTheShippedList) {
  auto config = loadConfiguration(withDir());
  ASSERT_TRUE(config);
  // Only the last two parts of the path are compared, because TESSARINE_ASSETS may move the assets
  // elsewhere. The parent's name is enough to tell the shipped list from one in the test's own
  // directory.
  EXPECT_EQ(config->serversFile.filename(), "servers.json");
  EXPECT_EQ(config->serversFile.parent_path().filename(), "config");
}

nlohmann::json shippedServers() {
  std::ifstream shipped(fs::path(TESSARINE_SOURCE_DIR) / "assets" / "config" / "servers.json");
  return nlohmann::json::parse(shipped);
}

TEST_F(ConfigDir, RequestAndReportingBlocksAreReadAndEachMayBeLeftOut) {
  nlohmann::json servers = shippedServers();
  servers["requests"] = {{"connectTimeoutSeconds", 4}, {"totalTimeoutSeconds", 9.5}};
  write("servers.json", servers.dump());
  auto config = loadConfiguration(withDir());
  ASSERT_TRUE(config);
  // The file gives seconds and the settings hold milliseconds, with fractions kept: 9.5 becomes
  // 9500.
  EXPECT_EQ(config->requests.connectTimeout, std::chrono::milliseconds(4000));
  EXPECT_EQ(config->requests.totalTimeout, std::chrono::milliseconds(9500));
  ASSERT_TRUE(config->reporting);
  EXPECT_EQ(config->reporting->errorLogKey, servers["reporting"]["errorLogKey"].get<std::string>());
  EXPECT_FALSE(config->stateDir.empty());

  EXPECT_TRUE(config->offerPageHosts.empty()) << "the environments' hosts";
  EXPECT_EQ(config->offerMessageScheme, "tessoffer");

  servers["offers"] = {{"pageHosts", {"pages.tessarine.invalid"}}, {"messageScheme", "app"}, {"updatePage", "https://x.invalid/d"}};
  write("servers.json", servers.dump());
  config = loadConfiguration(withDir());
  ASSERT_TRUE(config);
  EXPECT_EQ(config->offerPageHosts, std::vector<std::string>{"pages.tessarine.invalid"});
  EXPECT_EQ(config->offerMessageScheme, "app");
  EXPECT_EQ(config->updatePage, "https://x.invalid/d");

  servers.erase("offers");
  servers.erase("requests");
  servers.erase("reporting");
  write("servers.json", servers.dump());
  config = loadConfiguration(withDir());
  ASSERT_TRUE(config);
  // Compared with a fresh RequestSettings, so the test needn't repeat the default and still holds
  // when it changes.
  EXPECT_EQ(config->requests.totalTimeout, network::RequestSettings{}.totalTimeout);
  EXPECT_FALSE(config->reporting);
}

TEST_F(ConfigDir, ABrokenRequestOrReportingBlockRefusesTheListWithoutLoggingTheKey) {
  struct Case {
    const char* block;
    nlohmann::json value;
    const char* logged;
  };
  // Tiny positive timeouts stand beside 0 because a check for more than zero would let them pass.
  // The second "reporting" case has a well-formed key, so that only its address can be the reason
  // for refusal.
  const Case cases[] = {
      {"requests", {{"totalTimeoutSeconds", 0}}, "at most 300"},
      {"requests", {{"connectTimeoutSeconds", 0.0001}}, "of at least 1 and at most 300"},
      {"requests", {{"totalTimeoutSeconds", 1e-300}}, "of at least 1 and at most 300"},
      {"requests", "fast", "not an object"},
      {"reporting", {{"errorLogKey", "SECRET-not-hex"}}, "32 lower-case hexadecimal digits"},
      {"reporting", {{"errorLogKey", "0123456789abcdef0123456789abcdef"}, {"crashReportUrl", "http://x"}}, "https"},
      {"offers", {{"pageHosts", "live.tessarine.invalid"}}, "list of host names"},
      {"offers", {{"pageHosts", {"a.invalid", ""}}}, "list of host names"},
      {"offers", {{"messageScheme", "https"}}, "scheme name"},
      {"offers", {{"messageScheme", "a b"}}, "scheme name"},
      {"offers", {{"updatePage", "http://x"}}, "https"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block + std::string(" ") + c.value.dump());
    // Without this, a message left by an earlier case could satisfy the checks of this one.
    logs->clear();
    // Each case starts again from the shipped list, so exactly one block is broken at a time.
    nlohmann::json servers = shippedServers();
    servers[c.block] = c.value;
    write("servers.json", servers.dump());
    EXPECT_FALSE(loadConfiguration(withDir()));
    EXPECT_TRUE(logs->contains(c.logged));
    EXPECT_TRUE(logs->contains("cannot be used"));
    // The malformed key begins with this word, so finding it would mean that the refusal had
    // copied the key into the log.
    EXPECT_FALSE(logs->contains("SECRET"));
  }
}

TEST_F(ConfigDir, BrokenServerListOrMissingDirectoryIsRefusedClearly) {
  write("servers.json", "{ not json");
  EXPECT_FALSE(loadConfiguration(withDir()));
  EXPECT_TRUE(logs->contains("cannot be used"));

  // The parent directory exists but "nowhere" is never created. This refusal comes before any
  // server list is opened, so the broken file written above plays no part in it.
  CommandLine missing;
  missing.configDir = (dir / "nowhere").string();
  EXPECT_FALSE(loadConfiguration(missing));
  EXPECT_TRUE(logs->contains("is not a directory"));
}

}  // namespace
}  // namespace tess::app
