// The offers' readers and rules: which page addresses get the session token, the page view's reader
// of a page (its message links, the scheme, the size cap), the VIP name, the server's acceptance of
// a VIP request, and the discount banner's clock on a manual clock (one end for the text and the
// end, a new configuration during a count, leaving and coming back, the end while away).

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "economy/discount_banner.h"
#include "economy/offer_pages.h"
#include "economy/vip_popups.h"
#include "link/hub_requests.h"
#include "platform/scene/canvas.h"
#include "platform/scene/node.h"
#include "platform/sdk/page_view.h"
#include "shell/shell_test_world.h"

namespace tess::economy {
namespace {

using namespace std::chrono_literals;

TEST(OfferPagesTest, OnlyHttpsPagesOfTheOperatorsHostsGetTheToken) {
  const std::vector<std::string> hosts = {"live.tessarine.invalid", "127.0.0.1:8443"};
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"https://live.tessarine.invalid/offer?token=", true},
      {"HTTPS://LIVE.tessarine.invalid/offer?token=", true},
      {"https://live.tessarine.invalid:443/offer?token=", true},
      {"https://127.0.0.1:8443/offers/page/a?token=", true},
      {"https://live.tessarine.invalid?token=", true},
      {"http://live.tessarine.invalid/offer?token=", false},
      {"https://127.0.0.1/offers/page/a?token=", false},
      {"https://127.0.0.1:8444/offers/page/a?token=", false},
      {"https://live.tessarine.invalid:8443/offer?token=", false},
      {"https://live.tessarine.invalid@evil.invalid/?token=", false},
      {"https://evil.invalid@live.tessarine.invalid/?token=", false},
      {"https://live.tessarine.invalid.evil.invalid/?token=", false},
      {"https://evillive.tessarine.invalid/?token=", false},
      {"https://evil.invalid\\@live.tessarine.invalid/?token=", false},
      {"https://evil.invalid/live.tessarine.invalid?token=", false},
      {"javascript:alert(1)", false},
      {"https:///offer", false},
      {"", false},
  };
  // The refused addresses put an allowed name where a loose comparison would find it: before or
  // after an @, as the beginning or end of a longer host, behind a backslash and in the path.
  for (const Case& c : cases) EXPECT_EQ(isOperatorPage(c.url, hosts), c.allowed) << c.url;
  // An empty host list allows nothing, not everything.
  EXPECT_FALSE(isOperatorPage("https://live.tessarine.invalid/", {}));

  // The token lands right after the address, so the server's address has to end with its own
  // "token=".
  EXPECT_EQ(offerPageAddress("https://127.0.0.1:8443/p?token=", "TOK", "HY", hosts),
            "https://127.0.0.1:8443/p?token=TOK&locale=HY");
  EXPECT_EQ(offerPageAddress("https://evil.invalid/p?token=", "TOK", "HY", hosts), std::nullopt);
  EXPECT_EQ(offerLocaleCode(LanguageManager::Language::Armenian), "HY");
  EXPECT_EQ(offerLocaleCode(LanguageManager::Language::English), "EN");
  EXPECT_EQ(offerLocaleCode(LanguageManager::Language::Russian), "RU");
}

TEST(PageReaderTest, TitleTextAndTheLinksOfTheMessageSchemeOnly) {
  // The page mixes what the reader must tell apart: message links inside a script and a comment,
  // which must not count, and real ones with double, single and no quotes and an upper-case
  // scheme.
  const std::string html = R"(<!DOCTYPE html><html><head><title>Big &amp; bold</title>
      <style>h1 { color: red }</style><script>var a = "<a href='tessoffer://close'>x</a>";</script></head>
      <body><h1>Big &amp; bold</h1><p>Line   one
      continues.</p><!-- <a href="tessoffer://hidden">no</a> --><p>Two &lt;3</p>
      <a href="tessoffer://getVip">Get <b>VIP</b></a>
      <a href='TESSOFFER://getRed/?from=page#x'>Red</a>
      <a href="https://elsewhere.invalid/">Elsewhere</a>
      <a href=tessoffer://close></a>
      <a href="other://close">Other</a></body></html>)";
  auto page = sdk::readPage(html, "tessoffer");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->title, "Big & bold");
  // The heading that repeats the title is not in the text, and neither are the labels of message
  // links. Links of other schemes lose their address but leave their label as plain text.
  EXPECT_EQ(page->text, "Line one continues.\nTwo <3\nElsewhere\nOther");
  // The path alone names the message: "getRed/?from=page#x" gives "getRed". The last link has no
  // label, so its path "close" stands in for one.
  const std::vector<sdk::PageLink> links = {{"getVip", "Get VIP"}, {"getRed", "Red"}, {"close", "close"}};
  EXPECT_EQ(page->links, links);

  // The cap is inclusive: with a cap of 99, 100 bytes are refused and 99 are read.
  EXPECT_FALSE(sdk::readPage(std::string(100, 'x'), "tessoffer", 99)) << "the size cap";
  EXPECT_TRUE(sdk::readPage(std::string(99, 'x'), "tessoffer", 99));
  std::string many;
  for (int i = 0; i < 20; ++i) many += "<a href=\"tessoffer://p" + std::to_string(i) + "\">l</a>";
  // Links beyond the cap are dropped and the page is still read, unlike a page over the size cap.
  EXPECT_EQ(sdk::readPage(many, "tessoffer")->links.size(), sdk::kPageLinkCap);
  // Broken markup ends the reading without a fault.
  for (const char* broken : {"<a href=\"tessoffer://x", "<script>never closed", "<!-- open", "<", "&amp", "<a></a></a>"})
    EXPECT_TRUE(sdk::readPage(broken, "tessoffer")) << broken;
}

TEST(VipNameTest, ThreeToTwelveLettersDigitsAndUnderscores) {
  struct Case {
    const char* name;
    bool correct;
  };
  // Length counts letters, not bytes: twelve Armenian letters take 24 bytes in UTF-8 and pass,
  // while two take 4 bytes and fail. The Armenian ligature, the Cyrillic letter outside the
  // Russian alphabet and the broken UTF-8 byte are refused although the length fits.
  const Case cases[] = {
      {"ab", false},         {"a-b", false},         {"a b", false},        {"Արամ_12", true},
      {"Ёжик", true},        {"ёлка", true},         {"a_1", true},         {"abcdefghijkl", true},
      {"abcdefghijklm", false}, {"ԱԲԳԴԵԶԷԸԹԺԻԼ", true}, {"ﬓab", false},      {"ԱԲ", false},
      {"Ђab", false},        {"abc\xff", false},     {"", false},           {"ab\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isVipNameCorrect(c.name), c.correct) << c.name;
}

TEST(VipRequestTest, AcceptedOnA2xxReplyThatSaysNoError) {
  struct Case {
    int status;
    const char* body;
    bool accepted;
  };
  // An empty body on a 2xx status is accepted, and so is JSON that reports no error, such as "[]".
  // A body that is not JSON is refused even with status 200.
  const Case cases[] = {
      {200, R"({"success": true})", true}, {200, "", true},          {204, "", true},
      {200, R"({"success": false})", false}, {200, R"({"error": "no"})", false}, {400, R"({"error": "no"})", false},
      {500, "", false},                    {0, "", false},           {200, "<html>", false},
      {200, "[]", true},
  };
  for (const Case& c : cases) {
    network::WebResult r;
    r.status = c.status;
    r.text = c.body;
    // Status 0 stands for a request that got no reply, so the failure is set as well.
    if (c.status == 0) r.failure = net::HttpFailure::Network;
    EXPECT_EQ(link::vipRequestAccepted(r), c.accepted) << c.status << " " << c.body;
  }
}

TEST(DiscountTimeTest, TotalHoursMinutesSecondsWithoutLeadingZeros) {
  // Hours are not folded into days: 25 hours stay 25.
  EXPECT_EQ(discountTimeText(25h + 1min + 1s), "25:1:1");
  // The fraction is dropped, so 7.999 seconds read as 7.
  EXPECT_EQ(discountTimeText(5h + 3min + 7s + 999ms), "5:3:7");
  EXPECT_EQ(discountTimeText(59s), "0:0:59");
  // A time already past is shown as zero.
  EXPECT_EQ(discountTimeText(-5s), "0:0:0");
}

// Builds a banner beside a lobby entry, with its services replaced by members the tests can set or
// read. The banner reads the time from `now`, which moves only in pass, so the tests need no real
// waiting.
struct DiscountBannerTest : shell_test::ShellWorld {
  DiscountBannerTest() {
    scene::Node* root = scene.createRoot("Pick");
    entry = root->createChild("Carousel");
    // Scale 1 and height 10 are the entry's own layout, which the tests expect back once the
    // discount ends.
    entry->transform().setLocalScale({1, 1, 1});
    entry->transform().setAnchoredPosition({0, 10});
    scene::Node* n = root->createChild("Banner");
    banner = n->addComponent<DiscountTimer>();
    banner->clock = [this] { return now; };
    banner->_timerText = n->createChild("Time")->addComponent<scene::Text>();
    banner->_typeText = n->createChild("Type")->addComponent<scene::Text>();
    banner->_button = n->addComponent<scene::Button>();
    banner->_cashGames = entry;
    banner->services.currentElement = [this] { return current; };
    banner->services.openStore = [this] { ++storeOpened; };
    // Steps a frame only after the wiring, so the banner has its texts, button and services by
    // then.
    clock.step(1);
  }
  void config(int type, long long ms) {
    banner->OnGameConfig(nlohmann::json{{"discount", {{"discountType", type}, {"discountTimer", ms}}}});
  }
  // Seconds pass on both clocks.
  void pass(double seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.3 / 0.05 can come out just under 6 in floating
    // point, and plain truncation would then lose a frame.
    for (int frames = static_cast<int>(seconds / 0.05 + 0.5); frames > 0; --frames) {
      now += 50ms;
      clock.step(1);
    }
  }
  std::string time() const { return banner->_timerText->text(); }
  float scale() const { return entry->transform().localScale().x; }

  std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point{} + 1000h;
  std::string current = "GamePick";
  int storeOpened = 0;
  scene::Node* entry = nullptr;
  DiscountTimer* banner = nullptr;
};

TEST_F(DiscountBannerTest, ShowsTheTypeAndTheTimeAndEndsAtTheDiscountsEnd) {
  // Type 1 shows nothing even with a minute left, and type 3 needs a time above zero.
  for (auto [type, ms] : {std::pair{1, 60000LL}, std::pair{3, 0LL}, std::pair{3, -5LL}}) {
    config(type, ms);
    EXPECT_FALSE(banner->shown()) << type << " " << ms;
  }
  // The type is text here instead of a number, and the next configuration is an array instead of
  // an object.
  banner->OnGameConfig(nlohmann::json{{"discount", {{"discountType", "3"}, {"discountTimer", 5000}}}});
  banner->OnGameConfig(nlohmann::json::array());
  EXPECT_FALSE(banner->shown()) << "bad configurations change nothing";

  config(3, 3000);
  EXPECT_TRUE(banner->shown());
  EXPECT_EQ(banner->_typeText->text(), "3");
  EXPECT_EQ(time(), "0:0:3");
  // While the banner is shown, the entry is shrunk and moved down from height 10 to -40.
  EXPECT_NEAR(scale(), 0.85f, 1e-5);
  EXPECT_EQ(entry->transform().anchoredPosition().y, -40.f);
  pass(0.3);
  EXPECT_TRUE(banner->_button->interactable()) << "after the fade";
  banner->OnButtonClick();
  EXPECT_EQ(storeOpened, 1);
  pass(1.0);
  // 1.3 of the 3 seconds have passed, so 1.7 are left and the banner reads 2, although
  // discountTimeText by itself would drop the fraction.
  EXPECT_EQ(time(), "0:0:2");
  // A configuration during the count restarts it with its own time and type.
  config(2, 5000);
  EXPECT_EQ(banner->_typeText->text(), "2");
  EXPECT_EQ(time(), "0:0:5");
  // A configuration without a discount leaves the count alone.
  config(1, 0);
  pass(4.0);
  EXPECT_TRUE(banner->shown());
  // Completes the five seconds counted from the second configuration; the first one's three
  // seconds no longer matter.
  pass(1.0);
  EXPECT_FALSE(banner->shown()) << "the end of the discount";
  EXPECT_FALSE(banner->_button->interactable());
  // The banner goes at once, but the entry needs these frames to grow back.
  pass(0.6);
  EXPECT_NEAR(scale(), 1.f, 1e-5) << "grown back";
  EXPECT_EQ(entry->transform().anchoredPosition().y, 10.f);
}

TEST_F(DiscountBannerTest, LeavingHidesItAndComingBackFollowsTheSameEnd) {
  // The configuration arrives while another screen is open: the count starts then, although
  // nothing is shown yet.
  current = "Badges";
  config(3, 10000);
  EXPECT_FALSE(banner->shown()) << "not on another screen";
  banner->OnEnter("CashGames");
  EXPECT_FALSE(banner->shown()) << "the cash games do not show it";
  banner->OnEnter("GamePick");
  EXPECT_TRUE(banner->shown());
  banner->OnExit("CashGames");
  EXPECT_TRUE(banner->shown()) << "the cash games keep it";
  banner->OnExit("BuyChips");
  EXPECT_FALSE(banner->shown());
  pass(4.0);
  banner->OnEnter("GamePick");
  EXPECT_TRUE(banner->shown());
  EXPECT_EQ(time(), "0:0:6") << "the same end, not a fresh count of the whole time";
  banner->OnExit("BuyChips");
  // Eleven seconds have now passed since the configuration, one more than its ten.
  pass(7.0);
  banner->OnEnter("GamePick");
  EXPECT_FALSE(banner->shown()) << "ended while away";
  // No frame is stepped after OnEnter, so the entry must already have its full size here.
  EXPECT_NEAR(scale(), 1.f, 1e-5) << "and the lobby is back to its layout";
}

}  // namespace
}  // namespace tess::economy
