// Gifts against the test game server, through the client's screen: at a friends table of two
// clients (this one on screen, a second through its server link) a gift bought from a seat's gift
// button flies from the sender's avatar to the receiver's seat for both, and the gold falls once by
// its price; too little gold opens the gold popup and a VIP-only gift without VIP the VIP-required
// popup, nothing sent; a later seating shows each player's last gift; a hostile catalogue writes
// nothing outside the picture cache, and catalogue replies that cannot be read give an empty shop.
// Screenshots under screenshots/.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/account_test_world.h"
#include "app/friend_test_client.h"
#include "link/friends_games.h"
#include "link/room_search.h"
#include "localisation/texts.h"
#include "rewards/gifts.h"
#include "shell/friends_popup.h"
#include "table/bottom_panel.h"
#include "table/cards_manager.h"
#include "table/game_manager.h"
#include "table/game_menu_manager.h"
#include "table/gift_panel.h"
#include "table/table_messages.h"
#include "table/table_touch.h"
#include "table/user.h"
#include "table/user_gift.h"

namespace tess::app_test {
namespace {

using LanguageManager::Language;
namespace lm = LanguageManager;
using link::PayloadMap;
using nlohmann::json;

constexpr const char* kPopup = "AccountCanvas/FriendsPopup";
constexpr const char* kTable = "LobbyCanvas/Lobby/Gameplay/Table";
constexpr const char* kShop = "LobbyCanvas/Lobby/Gameplay/Table/Menu/BottomPanels/GiftPanel";
constexpr const char* kGoldPopup = "PopupCanvas/NotEnoughGold";
constexpr const char* kVipRequired = "PopupCanvas/VipRequired";
// This user id is the thread through the first test: the second client signs on with it, his seat
// is found by it, and the ledger's receiverId is compared with it. No friend is created in the
// other tests; the last one only hands the id to the gift panel as a receiver.
constexpr int kFriend = 502;
// Frames for what a reply or a tap brings (a seat taken, the gift list, the VIP-required popup, which
// shows at once), and for the friends popup's ticket prices.
constexpr double kRepliesFrames = 0.5;
constexpr double kFriendsPopupFrames = 2.0;
// A moment into a gift's flight, for a screenshot.
constexpr double kIntoTheFlight = 0.8;

// Builds one catalogue entry. Currency and the in-game mark are the same for each, so tests vary
// only what matters to them. Display order is separate from id, and show = false keeps a gift in
// the catalogue while the shop leaves it out.
json gift(int id, const std::string& name, int price, int order, bool vip, const std::string& src, bool show = true) {
  return {{"name", name}, {"currency", "yellow"}, {"price", price}, {"id", id}, {"inGameGift", true},
          {"show", show}, {"vip", vip},          {"order", order}, {"src", src}};
}

// Rose 5 (second), crown 150 VIP-only (first), cake 10 (third), coal not offered.
json shopCatalogue() {
  return json::array({gift(1, "rose", 5, 2, false, "{origin}/gifts/1.png"), gift(2, "crown", 150, 1, true, "{origin}/gifts/2.png"),
                      gift(3, "cake", 10, 3, false, "{origin}/gifts/3.png"),
                      gift(4, "coal", 1, 4, false, "{origin}/gifts/4.png", false)});
}

// The tests share game, touch, friend_ and me_, and the helpers depend on who filled them.
// seatAFriendsTable() sets the first three, sitAtAMicroTable() only game. openTheShopAtTheFriend()
// and tapItem() need touch, so they work only after a friends table; the former also needs me_,
// which the test itself must set after signing in.
class Gifts : public AccountSession {
 protected:
  // The second client goes first: his destructor disconnects and waits up to 5 s for his socket's
  // handlers to end, which should happen before the base class takes its session down.
  void TearDown() override {
    friend_.reset();
    AccountSession::TearDown();
  }

  // Keeps screenshots of the same scene apart. Three tests save "gift_shop_", each in another
  // language, giving gift_shop_en, gift_shop_ru and gift_shop_hy; without the tag they would share
  // one name.
  static std::string languageTag() {
    switch (lm::language()) {
      case Language::Armenian: return "hy";
      case Language::Russian: return "ru";
      default: return "en";
    }
  }
  static std::string table(const std::string& path) { return std::string(kTable) + "/" + path; }
  std::string part(const std::string& path) const { return std::string(kPopup) + "/Card/" + path; }
  rewards::Gifts& model() { return session_->gifts().gifts(); }
  table::GiftPanel* shop() const { return component<table::GiftPanel>(kShop); }
  // Null both for a missing seat and for a seat whose gift object is not a table::UserGift, so
  // callers assert the result before using it.
  static table::UserGift* giftOf(table::User* seat) {
    return seat ? dynamic_cast<table::UserGift*>(seat->userGift.get()) : nullptr;
  }
  json ledger() const { return server().control("GET", "/gifts/ledger"); }
  // Counts the gift messages the server has received from a user since the start, so callers
  // compare with an earlier count instead of expecting an absolute number. Frames that do not
  // parse, are no publish, or carry no object are passed over.
  int giftMessagesFrom(int userId) const {
    int n = 0;
    for (const auto& frame : server().framesFrom(userId)) {
      const auto j = frame.json();
      if (j.is_discarded() || j.value("event", "") != "#publish") continue;
      const auto& m = j["data"]["data"];
      n += m.is_object() && m.value("event", 0) == 25;
    }
    return n;
  }
  // Runs this client's frames and the second client's dispatcher until `done`.
  bool both(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
    // The friend's handlers only post to his own dispatcher, and his vectors fill when pump()
    // drains it. A plain until() on friend_->deals would therefore wait in vain. The null check
    // lets this be used before he exists.
    return until([&] {
      if (friend_) friend_->pump();
      return done();
    }, limit);
  }
  // The pictures of the catalogue are in.
  void waitForTheCatalogue() {
    // Both halves are needed: loading() alone may be false before the first reply has come, and
    // catalogues() alone may already count a catalogue whose pictures are still on their way.
    ASSERT_TRUE(until([&] { return model().catalogues() > 0 && !model().loading(); }, 30s)) << "the gift catalogue and its pictures";
  }

  // This client buys a friends ticket and opens a table; the second client joins it with the
  // password; this client chooses him as partner on the table and the server deals.
  void seatAFriendsTable() {
    // A fatal assertion in a helper returns from the helper only, so tests wrap these calls in
    // ASSERT_NO_FATAL_FAILURE; otherwise they would go on with game or touch still null.
    shell::MenuManager::Instance()->onPlayGameButtonClick("friends", false);
    ASSERT_TRUE(until([&] { return shell::FriendsPopup::instance()->isShown(); })) << "the friends popup";
    advance(kFriendsPopupFrames);
    tap(part("Create/BuyNow"));
    ASSERT_TRUE(settle([&] { return shell::FriendsPopup::instance()->startGameView(); })) << "the ticket";
    // Read only after the start view shows, since the password comes with the bought ticket. The
    // friend needs this same text below to be let in to the table.
    const std::string password = link::Account::current().friendsGamePassword;
    tap(part("Create/StartGame"));
    ASSERT_TRUE(settle([&] { return !shell::FriendsPopup::instance()->isShown(); }));
    ASSERT_TRUE(settle([&] { return link_->hub().channel_game_server().has_value(); }));
    game = table::GameManager::instance();
    ASSERT_NE(game, nullptr);
    friend_ = std::make_unique<FriendClient>(server(), kFriend);
    ASSERT_TRUE(both([&] { return friend_->signedOn(); })) << "the second client is signed on";
    link::sendJoinGame(friend_->hub(), password);
    ASSERT_TRUE(both([&] { return friend_->hub().channel_game_server().has_value(); }));
    table::User* seat = nullptr;
    // Before the partner is chosen the friend may appear on whichever seat is free, so all three
    // are searched by user id on each pass. After the choice he must sit opposite, which the last
    // assertion here checks and the shop helper relies on.
    ASSERT_TRUE(both([&] {
      for (table::User* u : {game->LeftUser(), game->TopUser(), game->RightUser()})
        if (u && u->IsJoined && u->id == kFriend) seat = u;
      return seat != nullptr;
    })) << "a seat shows the friend who joined";
    advance(kRepliesFrames);
    touch = std::make_unique<table::testing::TableTouch>(*events_);
    ASSERT_TRUE(touch->tap(seat->userButton->node())) << "the friend's seat takes the tap";
    // Three separate facts: this client knows its own seat, and the friend's link has delivered
    // both his seating and his deal. The hand on this screen may still be moving, which is why
    // opening the shop has its own waits.
    ASSERT_TRUE(both([&] { return game->playerSeat() >= 0 && !friend_->seatings.empty() && !friend_->deals.empty(); }))
        << "both seated and dealt";
    ASSERT_NE(game->TopUser(), nullptr);
    ASSERT_EQ(game->TopUser()->id, kFriend) << "the partner opposite";
  }

  // A micro table with three bots.
  void sitAtAMicroTable() {
    // No second client and no touch helper here; tests at this table open the gift panel through
    // GameMenuManager instead of tapping a seat. A seat number of 0 or more means the server has
    // seated the player.
    shell::MenuManager::Instance()->onPlayGameButtonClick("micro", false);
    ASSERT_TRUE(until([&] { return table::GameManager::instance() && table::GameManager::instance()->playerSeat() >= 0; }, 30s))
        << "seated at a micro table";
    game = table::GameManager::instance();
  }

  // Taps the friend's gift button once it takes taps (past the bazar, the hand dealt).
  void openTheShopAtTheFriend() {
    table::User* top = game->TopUser();
    // The full hand of 8 is required at each opening, so a test that opens the shop several times
    // must not play a card of this player's in between. The server's turn kind tells that the
    // bidding is over.
    ASSERT_TRUE(both([&] {
      return game->cardsManager->hand().size() == 8 && server().tableState(me_).turnKind == "card";
    }, 30s)) << "the play after the bazar";
    // A button can be visible yet refuse taps, or accept them while the screen's input is held
    // back during an animation. The tap is made only when it is active, interactable and input is
    // on.
    ASSERT_TRUE(both([&] {
      const scene::Button* b = top->giftButton.get();
      return b && b->node().activeInHierarchy() && b->interactable() && inputEnabled();
    }, 30s)) << "the friend's gift button";
    ASSERT_TRUE(touch->tap(top->giftButton->node()));
    advance(past(table::BottomPanel::kSlideSeconds, 1));
    ASSERT_TRUE(shop());
    ASSERT_EQ(shop()->ReceiverId(), kFriend);
  }
  // Taps the shop's item of that gift.
  void tapItem(int giftId) {
    // Looks the item up by gift id, not by position, because the shop sorts by display order: gift
    // 1 is the second item of the first test's catalogue.
    table::GiftItem* item = nullptr;
    for (const auto& h : shop()->items())
      if (h && h->Id() == giftId) item = h.get();
    ASSERT_NE(item, nullptr) << "no item of gift " << giftId;
    const scene::Node& button = item->_giftButton->node();
    // The hit test is done before the tap so a failure can name the node lying over the button, or
    // say that nothing was hit or input was off.
    const scene::Node* hit = events_->hitTest(table::testing::TableTouch::screenOf(button));
    ASSERT_TRUE(touch->tap(button)) << "the item of gift " << giftId << " is covered by "
                                    << (hit ? hit->pathFrom(nullptr) : std::string("nothing")) << (inputEnabled() ? "" : ", input off");
  }

  // Borrowed from GameManager::instance(), not owned; it stays null until one of the two seating
  // helpers has run.
  table::GameManager* game = nullptr;
  int me_ = 0;
  std::unique_ptr<table::testing::TableTouch> touch;
  std::unique_ptr<FriendClient> friend_;
};

TEST_F(Gifts, AtAFriendsTableAGiftFliesForBothAndIsPaidOnceAndRefusalsSendNothing) {
  // Posted before the client starts, because signing in makes it ask for the catalogue; later
  // would be too late for that request.
  server().control("POST", "/gifts", {{"gifts", shopCatalogue()}});
  server().setGameSettings({.timeScale = 0.0, .seed = 7});
  start(Language::English);
  ASSERT_NO_FATAL_FAILURE(signInNewGuest("Giver_1"));
  const int me = me_ = link::Account::current().userId;
  ASSERT_NO_FATAL_FAILURE(waitForTheCatalogue());
  server().updateAccount(me, {{"yellow", 100}});
  tess::testing::TableSetup setup;
  setup.contract = tess::testing::TableContract{.seat = 0, .value = 8, .suit = 4};
  server().setTableSetup(me, setup);
  ASSERT_NO_FATAL_FAILURE(seatAFriendsTable());
  // Taken after the ticket is paid, so later sums concern gifts only. With the ticket at 5, the
  // 100 set above becomes 95 and the rose leaves 90.
  const int gold = link::Account::current().yellow;
  ASSERT_EQ(gold, server().account(me).at("yellow").get<int>()) << "the ticket's reply set the balance";

  // The shop: the offered gifts in display order with their prices and VIP marks, and the gold.
  ASSERT_NO_FATAL_FAILURE(openTheShopAtTheFriend());
  ASSERT_EQ(shop()->items().size(), 3u);
  std::vector<int> ids;
  for (const auto& h : shop()->items()) ids.push_back(h->Id());
  // Order 1 is the crown, 2 the rose and 3 the cake, hence ids 2, 1, 3. The coal has order 4 but
  // show = false, so it makes no fourth item.
  EXPECT_EQ(ids, (std::vector<int>{2, 1, 3}));
  EXPECT_TRUE(shop()->items()[0]->_vipIcon->activeSelf());
  EXPECT_FALSE(shop()->items()[1]->_vipIcon->activeSelf());
  EXPECT_EQ(shop()->items()[1]->_price->text(), "5");
  EXPECT_EQ(shop()->balanceShown(), std::to_string(gold));
  EXPECT_EQ(textAt(std::string(kShop) + "/Container/Title"), lm::Gameplay_GiftPanel_Title());
  screenshot("gift_shop_" + languageTag());

  // A rose to the friend: the panel closes; the server pays it once; the rose flies to his seat here
  // and the second client hears of it.
  ASSERT_NO_FATAL_FAILURE(tapItem(1));
  table::UserGift* top = giftOf(game->TopUser());
  ASSERT_TRUE(top);
  // shownGift() already names the rose while it is in the air; only its full alpha, checked after
  // the whole flight time, tells that it has settled.
  ASSERT_TRUE(both([&] { return top->shownGift() == 1 && !friend_->giftsGiven.empty(); })) << "the gift arrives for both";
  advance(kIntoTheFlight);
  screenshot("gift_flying_" + languageTag());
  advance(table::UserGift::kFlightSeconds);
  EXPECT_FLOAT_EQ(top->alpha(), 1.f);
  // The client's own balance and the server's are checked apart, since each is debited by its own
  // side. A second debit on either would show as gold - 10.
  EXPECT_EQ(link::Account::current().yellow, gold - 5) << "the gold falls once by the price";
  EXPECT_EQ(server().account(me).at("yellow").get<int>(), gold - 5);
  auto book = ledger();
  ASSERT_EQ(book.at("ledger").size(), 1u);
  EXPECT_EQ(book.at("ledger")[0].at("giftId"), 1);
  EXPECT_EQ(book.at("ledger")[0].at("receiverId"), kFriend);
  // A reference into the friend's vector, valid only until another gift is recorded there, so it
  // is read before his dispatcher is pumped again.
  const PayloadMap& given = friend_->giftsGiven.back();
  EXPECT_EQ(link::Convert_ToInt32(given.find("userId")), me);
  EXPECT_EQ(link::Convert_ToInt32(given.find("giftId")), 1);
  EXPECT_EQ(link::Convert_ToInt32(given.find("receiverId")), kFriend);
  screenshot("gift_at_the_seat_" + languageTag());

  // Too little gold on the server: refused, the gold popup, the balance untouched.
  server().updateAccount(me, {{"yellow", 3}});
  // Only the server's account was lowered to 3; this client still believes it has gold - 5, enough
  // for the cake at 10. So the message does go out and the refusal comes from the server, unlike
  // the VIP case below, which is stopped before sending.
  const int sentBefore = giftMessagesFrom(me);
  ASSERT_NO_FATAL_FAILURE(openTheShopAtTheFriend());
  ASSERT_NO_FATAL_FAILURE(tapItem(3));
  ASSERT_TRUE(settle([&] { return shown(kGoldPopup); })) << "the gold popup";
  EXPECT_EQ(giftMessagesFrom(me), sentBefore + 1);
  EXPECT_EQ(link::Account::current().yellow, gold - 5) << "nothing debited";
  EXPECT_EQ(ledger().at("ledger").size(), 1u);
  EXPECT_EQ(ledger().at("refusals").back().at("error"), "notEnough");
  EXPECT_EQ(top->shownGift(), 1);
  ASSERT_TRUE(until([&] { return inputEnabled(); })) << "the panel is down";
  screenshot("gift_not_enough_gold_" + languageTag());
  tap(std::string(kGoldPopup) + "/Card/Exit");
  ASSERT_TRUE(until([&] { return !shown(kGoldPopup); }));

  // A VIP-only gift without VIP: the panel closes, the VIP-required popup, nothing sent.
  ASSERT_FALSE(link::Account::current().isVIP);
  ASSERT_NO_FATAL_FAILURE(openTheShopAtTheFriend());
  ASSERT_NO_FATAL_FAILURE(tapItem(2));
  ASSERT_TRUE(until([&] { return shown(kVipRequired); })) << "the VIP-required popup";
  // Gives a message time to leave before its absence is checked; the count must still be the one
  // that includes the refused cake.
  advance(kRepliesFrames);
  EXPECT_EQ(giftMessagesFrom(me), sentBefore + 1) << "no gift message";
  ASSERT_TRUE(until([&] { return inputEnabled(); })) << "the panel is down";
  tap(std::string(kVipRequired) + "/Card/Buttons/NotNow");
  ASSERT_TRUE(until([&] { return !shown(kVipRequired); }));

  // The friend sends a cake to this player: it flies in from the top seat to the bottom one.
  const int friendGold = server().account(kFriend).at("yellow").get<int>();
  table::TableMessages(&friend_->hub()).sendGift(3, me);
  table::UserGift* mine = giftOf(game->bottomUser.get());
  ASSERT_TRUE(mine);
  ASSERT_TRUE(both([&] { return mine->shownGift() == 3; })) << "the friend's gift arrives here";
  advance(past(table::UserGift::kFlightSeconds, 5));
  EXPECT_EQ(server().account(kFriend).at("yellow").get<int>(), friendGold - 10);
  // Compared with the server's figure, last set to 3 above, and not with gold - 5: by now the
  // client must have dropped its older, higher balance.
  EXPECT_EQ(link::Account::current().yellow, server().account(me).at("yellow").get<int>())
      << "another's gift costs this player nothing; the balance is never above the server's";
  EXPECT_EQ(ledger().at("received").at(std::to_string(me)), json::array({3}));
}

TEST_F(Gifts, ALaterSeatingShowsEachPlayersLastGift) {
  server().control("POST", "/gifts", {{"gifts", shopCatalogue()}});
  start(Language::Russian);
  ASSERT_NO_FATAL_FAILURE(signInNewGuest("Igrok_7"));
  const int me = link::Account::current().userId;
  ASSERT_NO_FATAL_FAILURE(waitForTheCatalogue());
  // Gifts received before; the last one (coal, no longer offered) is the one shown.
  server().control("POST", "/gifts", {{"received", {{std::to_string(me), json::array({1, 3, 4})}}}});
  ASSERT_NO_FATAL_FAILURE(sitAtAMicroTable());
  table::UserGift* mine = giftOf(game->bottomUser.get());
  ASSERT_TRUE(mine);
  // The coal is not for sale but must still be drawn when already received, so the catalogue's
  // hidden gifts count at the seats. The last element of the list decides, not the highest id or
  // order.
  ASSERT_TRUE(until([&] { return mine->shownGift() == 4 && mine->alpha() == 1.f; })) << "the last gift fades in";
  EXPECT_EQ(mine->giftList, (std::vector<int>{1, 3, 4}));
  for (table::User* bot : {game->LeftUser(), game->TopUser(), game->RightUser()}) {
    ASSERT_TRUE(giftOf(bot));
    EXPECT_EQ(giftOf(bot)->shownGift(), 0) << "a seat without gifts shows none";
  }
  screenshot("gift_seat_at_a_later_table_" + languageTag());
  table::GameMenuManager::instance()->ShowGiftPanel(game->LeftUser()->id);
  advance(past(table::BottomPanel::kSlideSeconds, 1));
  EXPECT_EQ(textAt(std::string(kShop) + "/Container/Title"), lm::Gameplay_GiftPanel_Title());
  screenshot("gift_shop_" + languageTag());
}

TEST_F(Gifts, AHostileCatalogueWritesNothingOutsideTheCacheFolder) {
  const std::string longName(300, 'w');
  // Gifts 1 to 7 have good pictures and difficult names: path parts, a name Windows reserves, 300
  // characters where file systems commonly allow 255 bytes, Armenian letters, and one name used
  // twice. Gifts 8 to 12 have plain names, but their pictures must not load.
  server().control("POST", "/gifts",
                   {{"gifts", json::array({gift(1, "../../x", 5, 1, false, "{origin}/gifts/1.png"),
                                           gift(2, "a/b", 5, 2, false, "{origin}/gifts/2.png"),
                                           gift(3, "CON", 5, 3, false, "{origin}/gifts/3.png"),
                                           gift(4, longName, 5, 4, false, "{origin}/gifts/4.png"),
                                           gift(5, "Վարդ", 5, 5, false, "{origin}/gifts/5.png"),
                                           gift(6, "twin", 5, 6, false, "{origin}/gifts/6.png"),
                                           gift(7, "twin", 5, 7, false, "{origin}/gifts/7.png"),
                                           gift(8, "missing", 5, 8, false, "{origin}/gifts/404.png"),
                                           gift(9, "stalled", 5, 9, false, "{origin}/gifts/stalled.png"),
                                           gift(10, "text", 5, 10, false, "{origin}/gifts/not-an-image.png"),
                                           gift(11, "plain", 5, 11, false, "http://127.0.0.1:1/gifts/11.png"),
                                           gift(12, "file", 5, 12, false, "file:///etc/passwd")})}});
  // The server never finishes this picture, so loading() can end only if the client gives up on
  // it, and it must do so within the 30 s of waitForTheCatalogue().
  server().setHttpBehaviour("/gifts/stalled.png", {.stall = true});
  start(Language::Armenian);
  const std::filesystem::path data = config_.dataDir;
  std::filesystem::remove_all(data / "Gifts");
  std::filesystem::create_directories(data);
  std::set<std::filesystem::path> before;
  // Taken before signing in, so that whatever the run itself writes stands out in the second
  // listing.
  for (const auto& e : std::filesystem::recursive_directory_iterator(config_.stateDir)) before.insert(e.path());
  ASSERT_NO_FATAL_FAILURE(signInNewGuest("Hyur_3"));
  ASSERT_NO_FATAL_FAILURE(waitForTheCatalogue());

  std::set<std::string> cached;
  for (const auto& e : std::filesystem::directory_iterator(data / "Gifts")) cached.insert(e.path().filename().string());
  std::set<std::string> expected;
  for (const auto& [name, id] : std::vector<std::pair<std::string, int>>{
           {"../../x", 1}, {"a/b", 2}, {"CON", 3}, {longName, 4}, {"Վարդ", 5}, {"twin", 6}, {"twin", 7}})
    expected.insert(rewards::GiftPictureFileName(name, id));
  // Equality works both ways: a missing picture fails, and so does an extra file, such as a
  // leftover of one of the five failed downloads.
  EXPECT_EQ(cached, expected) << "one file per gift with a picture, all in the folder";
  for (const auto& e : std::filesystem::recursive_directory_iterator(config_.stateDir)) {
    // Other new files are expected, as the session keeps state of its own here. Only names holding
    // "x.png" or "b.png" fail, the endings that "../../x" and "a/b" would leave if taken as paths.
    if (before.count(e.path()) || e.path().parent_path() == data / "Gifts" || e.path() == data / "Gifts") continue;
    EXPECT_TRUE(e.path().filename().string().find("x.png") == std::string::npos &&
                e.path().filename().string().find("b.png") == std::string::npos)
        << "a gift's file outside the cache: " << e.path();
  }
  for (int id : {8, 9, 10, 11, 12}) EXPECT_FALSE(model().picture(id)) << "gift " << id << " has no picture";
  ASSERT_NO_FATAL_FAILURE(sitAtAMicroTable());
  ASSERT_TRUE(shop());
  EXPECT_EQ(shop()->items().size(), 7u) << "the gifts with a picture";
  table::GameMenuManager::instance()->ShowGiftPanel(game->LeftUser()->id);
  advance(past(table::BottomPanel::kSlideSeconds, 1));
  EXPECT_EQ(textAt(std::string(kShop) + "/Container/Title"), lm::Gameplay_GiftPanel_Title());
  screenshot("gift_shop_" + languageTag());
}

TEST_F(Gifts, CatalogueRepliesThatCannotBeReadGiveAnEmptyShop) {
  start(Language::English);
  server().setHttpBehaviour("/api/getAllGifts/", {.status = 500});
  ASSERT_NO_FATAL_FAILURE(signInNewGuest("Empty_2"));
  // Waits until the sign-in's own request has reached the server, so that it meets the 500 and not
  // one of the faults set below.
  ASSERT_TRUE(settle([&] {
    for (const auto& r : server().requests())
      if (r.path == "/api/getAllGifts/") return true;
    return false;
  }));
  advance(kRepliesFrames);
  // The first two replies are not JSON at all; the last two parse well but have the wrong shape,
  // so they reach the checks behind the parser.
  const std::vector<std::pair<const char*, tess::testing::HttpBehaviour>> faults = {
      {"empty", {.body = tess::testing::HttpBehaviour::Body::Empty}},
      {"not JSON", {.body = tess::testing::HttpBehaviour::Body::NotJson}},
      {"gifts not a list", {.text = R"({"gifts": 3})"}},
      {"not an object", {.text = "[1, 2]"}},
  };
  for (const auto& [name, behaviour] : faults) {
    SCOPED_TRACE(name);
    server().setHttpBehaviour("/api/getAllGifts/", behaviour);
    const std::size_t asked = server().requests().size();
    session_->requests().post_getAllGifts();
    ASSERT_TRUE(settle([&] { return server().requests().size() > asked; }));
    advance(kRepliesFrames);
  }
  // Five replies have failed by now, the 500 and the four faults, and none may count. For the same
  // reason waitForTheCatalogue() cannot be used in this test.
  EXPECT_EQ(model().catalogues(), 0) << "no catalogue was read";
  ASSERT_NO_FATAL_FAILURE(sitAtAMicroTable());
  ASSERT_TRUE(shop());
  EXPECT_TRUE(shop()->items().empty());
  table::GameMenuManager::instance()->ShowGiftPanel(kFriend);
  advance(past(table::BottomPanel::kSlideSeconds, 1));
  EXPECT_TRUE(shop()->items().empty()) << "an empty shop";
  // The open panel must give input back even with nothing to show, or the player could not close
  // it.
  EXPECT_TRUE(inputEnabled());
  table::GameMenuManager::instance()->HideGiftPanel();
  advance(past(table::BottomPanel::kSlideSeconds, 1));
}

}  // namespace
}  // namespace tess::app_test
