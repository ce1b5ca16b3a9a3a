// The buy-chips request: a table of replies as the reader takes them, and against the test game
// server the form that goes out, the events of a crediting reply in their order, and how a refusal
// and a server failure end (reported only when asked to).
#include <gtest/gtest.h>

#include "link/hub_requests.h"
#include "link/link_test_session.h"

namespace tess::link {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Each row is fed to readBuyChipsReply on its own, with no server. The rows pin three separate
// answers: whether the text can be read, what it holds, and whether it counts as a credit.
TEST(BuyChipsReplyTest, ATableOfReplies) {
  struct Case {
    const char* text;
    bool readable;
    int red, yellow, green;
    bool fromVip;
    std::int64_t vipEnd;
    const char* name;
    bool credits;
  };
  // An amount may be a number or a string of digits, but "x" or 1.5 makes the whole reply
  // unreadable. A bad vipDt is milder: "soon" still sets fromVIP with an end of 0, and credits
  // only if an amount such as red 500 comes along. The name is cut at its first space, so "Anna
  // Maria Petrosyan" gives "Anna", while " Anna Maria", which starts with a space, stays whole.
  const std::vector<Case> cases = {
      {R"({"red":26000,"yellow":120,"green":40})", true, 26000, 120, 40, false, 0, "", true},
      {R"({"yellow":650,"vipDt":1893456000000,"fullName":"Anna Maria Petrosyan"})", true, 0, 650, 0, true, 1893456000000, "Anna", true},
      {R"({"yellow":650,"vipDt":"1893456000000","fullName":" Anna Maria"})", true, 0, 650, 0, true, 1893456000000, " Anna Maria", true},
      {R"({"vipDt":1893456000000,"fullName":5})", true, 0, 0, 0, true, 1893456000000, "", true},
      {R"({"red":500,"vipDt":"soon"})", true, 500, 0, 0, true, 0, "", true},
      {R"({"vipDt":"soon"})", true, 0, 0, 0, true, 0, "", false},
      {R"({"red":"26000"})", true, 26000, 0, 0, false, 0, "", true},
      {R"({})", true, 0, 0, 0, false, 0, "", false},
      {R"({"red":0})", true, 0, 0, 0, false, 0, "", false},
      {R"({"red":"x"})", false, 0, 0, 0, false, 0, "", false},
      {R"({"red":1.5})", false, 0, 0, 0, false, 0, "", false},
      {R"([26000])", false, 0, 0, 0, false, 0, "", false},
      {"", false, 0, 0, 0, false, 0, "", false},
      {"<html>Bad Gateway</html>", false, 0, 0, 0, false, 0, "", false},
  };
  for (const Case& k : cases) {
    std::string error;
    const auto r = readBuyChipsReply(k.text, error);
    ASSERT_EQ(r.has_value(), k.readable) << k.text << ": " << error;
    // An unreadable reply must explain itself through error. The row ends here because there is no
    // value to look into.
    if (!r) {
      EXPECT_FALSE(error.empty()) << k.text;
      continue;
    }
    EXPECT_EQ(r->red, k.red) << k.text;
    EXPECT_EQ(r->yellow, k.yellow) << k.text;
    EXPECT_EQ(r->green, k.green) << k.text;
    EXPECT_EQ(r->fromVIP, k.fromVip) << k.text;
    EXPECT_EQ(r->vipEndDate, k.vipEnd) << k.text;
    EXPECT_EQ(r->vipName, k.name) << k.text;
    EXPECT_EQ(r->credits(), k.credits) << k.text;
  }
}

// Replaces the session's requests object with one that also has a recordLog, and writes the seat,
// VIP and chips callbacks into one list, so that their order relative to each other can be
// compared.
class BuyChipsRequestTest : public testing::LinkSession {
 protected:
  void SetUp() override {
    LinkSession::SetUp();
    hub_->setPlayerId(503);
    account_.userId = 503;
    tokens_.JWT = server().mintToken(503);
    HubRequestsEnvironment env;
    env.paths = &paths_;
    env.hub = hub_.get();
    env.web = &web_;
    env.http = &http_;
    env.dispatcher = &dispatcher_;
    env.tokens = &tokens_;
    env.account = &account_;
    env.settings = &settings_;
    env.report = [this](const std::exception& e) { reports_.push_back(e.what()); };
    env.recordLog = [this](const ReportData& r) { records.push_back(r); };
    requests_ = std::make_unique<HubRequests>(std::move(env));
    requests_->markPlayerVip = [this] { seen.push_back("seat VIP"); };
    subs += hub_->onVIPData.subscribe([this](bool vip, std::int64_t end, std::string name) {
      // The end date is noted just as positive or not, which keeps the expected text independent
      // of the exact time the server picks.
      seen.push_back("vip " + std::to_string(vip) + " " + std::to_string(end > 0) + " " + name);
    });
    subs += hub_->onBuyChips.subscribe([this](int red, int yellow, int green, bool fromVip) {
      seen.push_back("chips " + std::to_string(red) + " " + std::to_string(yellow) + " " + std::to_string(green) + " " +
                     std::to_string(fromVip));
    });
  }

  // A purchase from the server's stand-in provider; its receipt.
  std::string receiptOf(const std::string& productId) {
    net::HttpRequest r;
    r.method = "POST";
    r.url = server().httpsBase() + "/standin/store/purchase";
    r.headers = {{"Content-Type", "application/json"}};
    r.body = json{{"productId", productId}, {"subject", "00112233aabbccdd"}}.dump();
    r.caFile = server().caFile();
    std::optional<std::string> body;
    http_.send(r, [&](net::HttpResponse reply) { body = reply.body; });
    EXPECT_TRUE(settle([&] { return body.has_value(); }));
    const json j = json::parse(body.value_or("{}"), nullptr, false);
    return j.is_object() && j.contains("transaction") ? j["transaction"].value("receipt", "") : "";
  }

  // Waits for the outcome, then drains a little longer so that a late or repeated event lands in
  // seen, records or reports_ before the caller looks at them.
  std::optional<BuyChipsOutcome> send(const std::string& receipt, const std::string& amount, bool report = true) {
    std::optional<BuyChipsOutcome> outcome;
    requests_->post_sendBuyChips(receipt, "USD", amount, report, [&](BuyChipsOutcome o) { outcome = o; });
    EXPECT_TRUE(settle([&] { return outcome.has_value(); }));
    drain(100ms);
    return outcome;
  }

  // Nothing clears these lists during a test, so the counts a test expects add up over its sends.
  std::vector<ReportData> records;
  std::vector<std::string> seen;
  SubscriptionBag subs;
};

TEST_F(BuyChipsRequestTest, TheFormAndACreditingReplysEventsInTheirOrder) {
  const std::string receipt = receiptOf("qvr.1week.vip");
  ASSERT_FALSE(receipt.empty());
  // Read before the purchase is sent, because the chips event carries the new balance and not the
  // amount bought: the expected red is this value plus 20000.
  const int red = server().account(503)["red"].get<int>();
  EXPECT_EQ(send(receipt, "1.99"), BuyChipsOutcome::Credited);
  const auto requests = server().requests();
  const auto sent = std::find_if(requests.begin(), requests.end(), [](const auto& r) { return r.path == "/api/buy_chips/"; });
  ASSERT_NE(sent, requests.end());
  EXPECT_EQ(sent->headers.value("content-type", ""), "application/json") << "the form travels labelled JSON";
  EXPECT_EQ(sent->headers.value("jwt", ""), tokens_.JWT);
  // The params field is a JSON object in which even the user id is a string. It is percent-encoded
  // as a whole, so its quotes and commas stay inside one form field.
  const std::string params = network::percentEncode(R"({"userId":"503","currency":"USD","amount":"1.99"})");
  EXPECT_EQ(sent->body, "platform=android&receipt=" + network::percentEncode(receipt) + "&params=" + params);
  // The seat is marked first, then the VIP data is raised, then the chips. In "vip 1 1 Davit" the
  // two ones stand for the VIP flag and a positive end date.
  EXPECT_EQ(seen, (std::vector<std::string>{"seat VIP", "vip 1 1 Davit",
                                            "chips " + std::to_string(red + 20000) + " 65 0 1"}));
  EXPECT_TRUE(records.empty());
  EXPECT_TRUE(reports_.empty());
}

TEST_F(BuyChipsRequestTest, ARefusalAndAFailureAreReportedOnlyWhenAskedAndRaiseNothing) {
  EXPECT_EQ(send("forged.receipt", "0.99"), BuyChipsOutcome::Refused);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].type, "payment_failed");
  EXPECT_EQ(records[0].message, "forged.receipt");
  EXPECT_EQ(records[0].userId, 503);
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_NE(reports_[0].find("Status Code : 400"), std::string::npos) << reports_[0];

  // The receipt is bought before the 500 is set up, so the failures below come from the server's
  // behaviour and not from a bad receipt as above.
  const std::string receipt = receiptOf("qvr.1000.redchip");
  server().setHttpBehaviour("/api/buy_chips/", {.status = 500});
  EXPECT_EQ(send(receipt, "0.99"), BuyChipsOutcome::Failed);
  EXPECT_EQ(records.size(), 2u);
  EXPECT_NE(reports_.back().find("Status Code : 500"), std::string::npos);
  EXPECT_EQ(send(receipt, "0.99", false), BuyChipsOutcome::Failed);
  EXPECT_EQ(records.size(), 2u) << "not asked to report";
  server().setHttpBehaviour("/api/buy_chips/", {.body = tess::testing::HttpBehaviour::Body::NotJson});
  EXPECT_EQ(send(receipt, "0.99", false), BuyChipsOutcome::Failed) << "an unreadable 200";
  EXPECT_TRUE(seen.empty());
  server().clearHttpBehaviour("/api/buy_chips/");
  // The same receipt went through three failed sends and is still credited, so a purchase whose
  // request failed can be sent again.
  EXPECT_EQ(send(receipt, "0.99"), BuyChipsOutcome::Credited);
}

TEST_F(BuyChipsRequestTest, TheWaitForTheStoreShowsTheOfferOnceItIsReadyUnlessATableShows) {
  for (bool atTable : {false, true}) {
    bool ready = false;
    int shown = 0;
    // The three lambdas capture by reference, so the running wait sees ready change later. The
    // table is asked about when the store becomes ready, and an offer met by a table is dropped,
    // not kept for afterwards.
    auto wait = requests_->waitForStoreInit([&] { return ready; }, [&] { return atTable; }, [&] { ++shown; });
    for (int i = 0; i < 10; ++i) clock_.step();
    EXPECT_TRUE(wait.running()) << "no time limit";
    EXPECT_EQ(shown, 0);
    ready = true;
    clock_.step(2);
    EXPECT_FALSE(wait.running());
    EXPECT_EQ(shown, atTable ? 0 : 1) << (atTable ? "dropped at a table" : "shown in the lobby");
  }
}

}  // namespace
}  // namespace tess::link
