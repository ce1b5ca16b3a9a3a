// Friends games against the test game server with two clients in the same test: this client
// through its screen (the friends popup: buying the ticket, starting the table, joining with a
// password, cancelling) and a second player through the server link alone (a hub of its own on its
// own dispatcher). A table created by one and joined by the other, the partner chosen, the game
// started; the ticket's countdown, failed requests, refused passwords and the screen kept awake
// while the popup shows. Screenshots under screenshots/.
#include <gtest/gtest.h>

#include "app/account_test_world.h"
#include "link/friends_games.h"
#include "link/room_search.h"
#include "link/server_client.h"
#include "localisation/texts.h"
#include "platform/net/websocket.h"
#include "platform/scene/input_field.h"
#include "shell/friends_popup.h"

namespace tess::app_test {
namespace {

using LanguageManager::Language;
namespace lm = LanguageManager;
using link::EventType;
using link::PayloadMap;

constexpr const char* kPopup = "AccountCanvas/FriendsPopup";

// A second player: the server link alone, signed on with a token the server minted for him.
class FriendClient {
 public:
  FriendClient(tess::testing::DevServer& server, int userId) : userId_(userId) {
    const std::string token = server.mintToken(userId);
    link::HubEnvironment env;
    env.factory = [](const net::WebSocketOptions& o) { return net::makeTlsWebSocket(o); };
    env.dispatcher = &dispatcher_;
    env.caFile = server.caFile();
    env.socketAddress = [url = server.socketUrl()] { return url; };
    env.sessionToken = [token] { return token; };
    env.deviceFacts = [] { return link::DeviceFacts{"test", "android", "desk", "0.1.0", ""}; };
    hub_ = link::FrontEndManager::create(std::move(env));
    hub_->setPlayerId(userId);
    rooms_.install(*hub_, dispatcher_);
    link::installFriendsGameEvents(*hub_, dispatcher_);
    auto record = [this](Event<PayloadMap>& e, std::vector<PayloadMap>& into) {
      subs_ += e.subscribe([&into](PayloadMap p) { into.push_back(std::move(p)); });
    };
    record(hub_->onCreateAllow, created);
    record(hub_->onFriendsAllowPlay, joinAnswers);
    record(hub_->onFriendJoined, friendsJoined);
    record(hub_->onPartnerChosen, partnersChosen);
    record(hub_->onFriendLeft, friendsLeft);
    hub_->setHandler(EventType::PLAYERS_INFO, [this](const PayloadMap& p) {
      dispatcher_.post([this, p] { seatings.push_back(p); });
    });
    hub_->setHandler(EventType::GET_CARDS, [this](const PayloadMap& p) {
      dispatcher_.post([this, p] { deals.push_back(p); });
    });
    hub_->ConnectSocket();
  }
  ~FriendClient() {
    subs_.clear();
    hub_->Disconnect();
    std::this_thread::sleep_for(50ms);
  }

  void pump() { dispatcher_.drain(); }
  link::FrontEndManager& hub() { return *hub_; }
  bool signedOn() const { return hub_->welcomed() && hub_->channel_user_server().has_value(); }
  int userId() const { return userId_; }

  std::vector<PayloadMap> created, joinAnswers, friendsJoined, partnersChosen, friendsLeft, seatings, deals;

 private:
  int userId_;
  Dispatcher dispatcher_;
  std::shared_ptr<link::FrontEndManager> hub_;
  link::RoomSearchEvents rooms_;
  SubscriptionBag subs_;
};

class FriendsGames : public AccountSession {
 protected:
  void SetUp() override {
    AccountSession::SetUp();
    Application::SetScreenSleepAllowed(true);
  }
  void TearDown() override {
    friend_.reset();
    AccountSession::TearDown();
  }

  shell::FriendsPopup& popup() const { return *shell::FriendsPopup::instance(); }
  std::string part(const std::string& path) const { return std::string(kPopup) + "/Card/" + path; }

  // Runs this client's frames and the second client's dispatcher until `done`.
  bool both(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
    return until([&] {
      if (friend_) friend_->pump();
      return done();
    }, limit);
  }

  // The lobby's friends room: the server allows it and the popup opens over the table.
  void enterFriendsRoom() {
    shell::MenuManager::Instance()->onPlayGameButtonClick("friends", false);
    ASSERT_TRUE(until([&] { return popup().isShown(); })) << "the friends popup";
    advance(2.0);  // the fade into the table ends and takes the waiting overlay away
  }

  void typePassword(const std::string& text) {
    tap(part("Join/Password"));
    auto* input = component<scene::InputField>(part("Join/Password"));
    ASSERT_TRUE(input);
    while (!input->text().empty()) events_->key(scene::Key::Backspace);
    type(text);
  }

  std::unique_ptr<FriendClient> friend_;
};

TEST_F(FriendsGames, ATableBoughtAndStartedHereIsJoinedByASecondClientWhoBecomesThePartner) {
  start(Language::English);
  ASSERT_NO_FATAL_FAILURE(signInNewGuest("Host_1"));
  const int me = link::Account::current().userId;
  std::vector<std::string> partnerSelections;
  popup().services.startPartnerSelection = [&](const std::string& password) { partnerSelections.push_back(password); };
  std::vector<PayloadMap> joinedHere, chosenHere, seatedHere;
  SubscriptionBag subs;
  subs += link_->hub().onFriendJoined.subscribe([&](PayloadMap p) { joinedHere.push_back(p); });
  subs += link_->hub().onPartnerChosen.subscribe([&](PayloadMap p) { chosenHere.push_back(p); });
  link_->hub().setHandler(EventType::PLAYERS_INFO, [&](const PayloadMap& p) {
    Dispatcher::main().post([&seatedHere, p] { seatedHere.push_back(p); });
  });

  ASSERT_NO_FATAL_FAILURE(enterFriendsRoom());
  EXPECT_FALSE(Application::ScreenSleepAllowed()) << "the screen stays awake while the popup shows";
  EXPECT_FALSE(popup().startGameView()) << "no ticket yet: the buy view";
  EXPECT_EQ(popup().timerText(), lm::Friends_24HourTickets());
  EXPECT_EQ(textAt(part("Create/Price/Label")), lm::Friends_Price(5));
  screenshot("friends_popup_buy_en");

  // A failed purchase: a message, the view unchanged.
  server().setHttpBehaviour("/api/getFriendsGamePassword/", {.status = 500});
  tap(part("Create/BuyNow"));
  ASSERT_TRUE(settle([&] { return !popup().errorText().empty(); }));
  EXPECT_EQ(popup().errorText(), lm::Common_RequestFailed());
  EXPECT_FALSE(popup().startGameView());
  server().clearHttpBehaviour("/api/getFriendsGamePassword/");

  // The ticket: the start view counting down from 24 hours; the balance is the server's.
  tap(part("Create/BuyNow"));
  ASSERT_TRUE(settle([&] { return popup().startGameView(); }));
  const std::string password = link::Account::current().friendsGamePassword;
  ASSERT_EQ(password.size(), 6u);
  EXPECT_EQ(link::Account::current().yellow, server().account(me).at("yellow").get<int>());
  // The test server answers a forced error after the route has run, so the failed try was paid too.
  EXPECT_EQ(server().account(me).at("yellow"), 0) << "10 gold less twice the price of 5";
  EXPECT_TRUE(popup().timerText().starts_with("23:59:")) << popup().timerText();
  advance(2.0);
  EXPECT_TRUE(popup().timerText().starts_with("23:59:5")) << popup().timerText();
  screenshot("friends_popup_start_en");

  // The table: created, the popup gone, partner selection with the password, the table's channel.
  tap(part("Create/StartGame"));
  ASSERT_TRUE(settle([&] { return !popup().isShown(); }));
  EXPECT_TRUE(Application::ScreenSleepAllowed()) << "the sleep setting comes back when the popup hides";
  EXPECT_EQ(partnerSelections, std::vector<std::string>{password});
  ASSERT_TRUE(settle([&] { return link_->hub().channel_game_server().has_value(); }));

  // The second client: a wrong password, then the right one.
  friend_ = std::make_unique<FriendClient>(server(), 502);
  ASSERT_TRUE(both([&] { return friend_->signedOn(); })) << "the second client is signed on";
  link::sendJoinGame(friend_->hub(), "WRONG9");
  ASSERT_TRUE(both([&] { return !friend_->joinAnswers.empty(); }));
  EXPECT_FALSE(link::Convert_ToBoolean(friend_->joinAnswers[0].find("allowPlay")));
  EXPECT_EQ(link::Convert_ToInt32(friend_->joinAnswers[0].find("message")), 1);
  link::sendJoinGame(friend_->hub(), password);
  ASSERT_TRUE(both([&] { return friend_->joinAnswers.size() == 2 && !joinedHere.empty(); }));
  EXPECT_TRUE(link::Convert_ToBoolean(friend_->joinAnswers[1].find("allowPlay")));
  auto joined = link::readFriendJoined(joinedHere[0]);
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->userInfo.userId, 502);
  EXPECT_EQ(joined->userInfo.name, "Anahit");
  ASSERT_TRUE(both([&] { return friend_->hub().channel_game_server().has_value(); }));

  // The game master chooses the friend (the table's seat tap sends this); the game starts.
  link::sendChoosePartner(link_->hub(), me, 502);
  ASSERT_TRUE(both([&] { return !chosenHere.empty() && !seatedHere.empty() && !friend_->seatings.empty(); }));
  auto chosen = link::readPartnerSelected(chosenHere[0]);
  ASSERT_TRUE(chosen);
  ASSERT_EQ(chosen->users.size(), 2u);
  EXPECT_EQ(chosen->users[0].userId, me);
  EXPECT_EQ(chosen->users[1].userId, 502);
  const PayloadMap* seats = seatedHere[0].find("data")->asMap();
  ASSERT_TRUE(seats);
  const auto* users = seats->find("users")->asList();
  ASSERT_TRUE(users && users->size() == 4u);
  EXPECT_EQ(link::Convert_ToInt32(&(*users)[0]), me);
  EXPECT_EQ(link::Convert_ToInt32(&(*users)[2]), 502) << "the partner opposite";
  EXPECT_EQ(friend_->seatings[0], seatedHere[0]) << "both clients are seated at the same table";
  EXPECT_EQ(server().control("GET", "/friends").at("tables").at(0).at("started"), true);
  // The game itself: the server deals, and the friend holds his cards.
  ASSERT_TRUE(both([&] { return !friend_->deals.empty(); })) << "the deal";
  const auto* cards = friend_->deals[0].find("cards");
  ASSERT_TRUE(cards && cards->asList());
  EXPECT_FALSE(cards->asList()->empty());
}

TEST_F(FriendsGames, JoiningHereWithAPasswordAndCancelling) {
  start(Language::English);
  ASSERT_NO_FATAL_FAILURE(signInNewGuest("Guest_9"));
  const int me = link::Account::current().userId;
  int waiting = 0;
  popup().services.showJoinWaiting = [&] { ++waiting; };

  // The second client is the game master, with a ticket the server holds for him.
  const auto in1h = std::chrono::duration_cast<std::chrono::milliseconds>(
      (std::chrono::system_clock::now() + std::chrono::hours(1)).time_since_epoch());
  server().updateAccount(501, {{"friendsGamePass", "HOST42"}, {"friendsGameEndsAt", in1h.count()}});
  friend_ = std::make_unique<FriendClient>(server(), 501);
  ASSERT_TRUE(both([&] { return friend_->signedOn(); }));
  link::sendCreateGame(friend_->hub());
  ASSERT_TRUE(both([&] { return !friend_->created.empty(); }));
  ASSERT_TRUE(link::Convert_ToBoolean(friend_->created[0].find("allowPlay")));

  ASSERT_NO_FATAL_FAILURE(enterFriendsRoom());
  // An empty password is not sent; a wrong one is refused by the server.
  tap(part("Join/JoinButton"));
  EXPECT_EQ(popup().errorText(), lm::Friends_WrongPassword());
  typePassword("NOPE12");
  tap(part("Join/JoinButton"));
  ASSERT_TRUE(both([&] { return popup().errorText() == lm::Friends_WrongPassword() && server().framesFrom(me).size() > 0; }));
  advance(0.3);
  screenshot("friends_popup_wrong_password_en");
  int joins = 0;
  bool emptySent = false;
  for (const auto& f : server().framesFrom(me)) {
    const auto j = f.json();
    if (!j.is_object() || j.value("event", "") != "#publish") continue;
    const auto& data = j["data"]["data"];
    if (data.value("event", -1) != 64) continue;
    ++joins;
    emptySent = emptySent || data.value("password", "x").empty();
  }
  EXPECT_EQ(joins, 1);
  EXPECT_FALSE(emptySent);

  typePassword("HOST42");
  tap(part("Join/JoinButton"));
  ASSERT_TRUE(both([&] { return !popup().isShown(); }));
  EXPECT_EQ(waiting, 1) << "the seats' loading look and the waiting panel";
  ASSERT_TRUE(both([&] { return !friend_->friendsJoined.empty(); }));
  EXPECT_EQ(link::readFriendJoined(friend_->friendsJoined[0])->userInfo.userId, me);

  // Cancelling: the stop-waiting message, the popup hides, the friends table learns it.
  shell::MenuManager::Instance()->GoMenuFromGame();
  advance(2.0);
  const int stops = server().stopWaitingCount();
  ASSERT_NO_FATAL_FAILURE(enterFriendsRoom());
  tap(part("Cancel"));
  EXPECT_FALSE(popup().isShown());
  EXPECT_TRUE(Application::ScreenSleepAllowed());
  ASSERT_TRUE(both([&] { return server().stopWaitingCount() > stops && !friend_->friendsLeft.empty(); }));
  EXPECT_EQ(link::readFriendLeft(friend_->friendsLeft[0])->userId, me);
}

TEST_F(FriendsGames, AnExpiredTicketShowsTheBuyViewAndTooLittleGoldTheNotEnoughPopup) {
  start(Language::English);
  ASSERT_NO_FATAL_FAILURE(signInNewGuest("Late_1"));
  link::Account& a = link::Account::current();
  a.friendsGamePassword = "OLD123";
  a.friendsGamePasswordEndDate = std::chrono::system_clock::now() - std::chrono::seconds(5);
  ASSERT_NO_FATAL_FAILURE(enterFriendsRoom());
  EXPECT_FALSE(popup().startGameView()) << "a password that ran out: the buy view";

  server().updateAccount(a.userId, {{"yellow", 1}});
  tap(part("Create/BuyNow"));
  ASSERT_TRUE(settle([&] { return shown("PopupCanvas/NotEnoughGold"); })) << "the gold popup";
  EXPECT_FALSE(popup().startGameView());
}

}  // namespace
}  // namespace tess::app_test
