// A client killed (SIGKILL) while its purchase's credit is under way loses nothing and is credited
// once: the purchase was written to its store transactions before the app saw it, the restarted
// client delivers it again, and the test server's ledger credits the transaction once.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "testing/child_process.h"
#include "testing/devserver.h"

namespace tess::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;

// The child's next line that starts with `prefix` (its rest); a FAILED line or the time limit fails.
std::optional<std::string> lineStarting(testing::ChildProcess& child, const std::string& prefix,
                                        std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    auto line = child.readLine(500ms);
    if (!line) {
      if (child.exitStatus()) break;
      continue;
    }
    if (line->starts_with("FAILED")) {
      ADD_FAILURE() << "the client: " << *line;
      return std::nullopt;
    }
    if (line->starts_with(prefix)) return line->substr(prefix.size());
  }
  return std::nullopt;
}

json unfinishedOf(const fs::path& file) {
  std::ifstream in(file);
  const json prefs = json::parse(in, nullptr, false);
  if (!prefs.is_object() || !prefs.contains("standin.store.transactions")) return json::array();
  const auto& v = prefs["standin.store.transactions"];
  return v.is_string() ? json::parse(v.get<std::string>(), nullptr, false) : json::array();
}

TEST(StoreKill, AClientKilledWhileItsCreditIsUnderWayIsCreditedOnceAfterItStartsAgain) {
  testing::DevServer server;
  std::random_device seed;
  const fs::path folder = fs::temp_directory_path() / ("tessarine-store-kill-" + std::to_string(seed()));
  fs::create_directories(folder);
  const std::map<std::string, std::string> env{{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
  const std::vector<std::string> base{TESS_STORE_KILL_CHILD, std::to_string(server.port()), server.caFile(),
                                      folder.string()};
  auto ledger = [&] { return server.control("GET", "/store/ledger")["ledger"]; };
  auto buyChipsRequests = [&] {
    int n = 0;
    for (const auto& r : server.requests()) n += r.path == "/api/buy_chips/";
    return n;
  };

  // The server takes the credit request and never answers it: the client is killed meanwhile.
  server.setHttpBehaviour("/api/buy_chips/", {.stall = true});
  auto args = base;
  args.insert(args.end(), {"buy", "Killed_1"});
  int redBefore = 0;
  {
    testing::ChildProcess child(args, env);
    const auto lobby = lineStarting(child, "LOBBY ", 60s);
    ASSERT_TRUE(lobby) << "the new guest's lobby";
    redBefore = std::stoi(*lobby);
    ASSERT_TRUE(lineStarting(child, "BUYING", 60s));
    ASSERT_TRUE(server.waitUntil([&] { return buyChipsRequests() == 1; }, 20s)) << "the credit is asked for";
    ASSERT_EQ(::kill(child.pid(), SIGKILL), 0);
    ASSERT_TRUE(child.waitForExit(10s)) << "killed";
  }
  EXPECT_TRUE(ledger().empty()) << "nothing credited yet";
  const json kept = unfinishedOf(folder / "store-transactions.json");
  ASSERT_EQ(kept.size(), 1u) << "the purchase survived the kill";
  EXPECT_EQ(kept[0]["productId"], "qvr.1000.redchip");
  server.clearHttpBehaviour("/api/buy_chips/");

  // The same device starts again: the returning guest signs in, the store delivers the purchase
  // again and the server credits it, once.
  args = base;
  args.push_back("resume");
  testing::ChildProcess again(args, env);
  ASSERT_TRUE(lineStarting(again, "LOBBY ", 60s)) << "the returning guest's lobby";
  ASSERT_TRUE(lineStarting(again, "RED " + std::to_string(redBefore + 1000), 60s)) << "the chips counted up";
  ASSERT_TRUE(server.waitUntil([&] { return unfinishedOf(folder / "store-transactions.json").empty(); }, 20s))
      << "confirmed once credited";
  const json entries = ledger();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]["transactionId"], kept[0]["id"]);
  const int player = entries[0]["userId"].get<int>();
  EXPECT_EQ(server.account(player)["red"].get<int>(), redBefore + 1000) << "credited once";
  EXPECT_EQ(buyChipsRequests(), 2) << "asked once more, after the restart";
  again.terminate();
  std::error_code ec;
  fs::remove_all(folder, ec);
}

}  // namespace
}  // namespace tess::app
