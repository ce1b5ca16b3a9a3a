// Friends games against the test game server with two clients in the same test: this client
// through its screen (the friends popup: buying the ticket, starting the table, joining with a
// password, cancelling; the table's partner choice, play and the partner's profile) and a second
// player through the server link alone (a hub of its own on its own dispatcher). A table created by
// one and joined by the other, the partner chosen on the table, a round played, the partner
// reported from his seat; the ticket's countdown, failed requests, refused passwords and the screen
// kept awake while the popup shows. Screenshots under screenshots/.
#include <gtest/gtest.h>

#include "app/account_test_world.h"
#include "app/friend_test_client.h"
#include "link/friends_games.h"
#include "link/room_search.h"
#include "link/server_client.h"
#include "localisation/texts.h"
#include "platform/net/websocket.h"
#include "platform/scene/input_field.h"
#include "shell/durations.h"
#include "shell/friends_popup.h"
#include "shell/user_info_panel.h"
#include "table/card_deserializer.h"
#include "table/durations.h"
#include "table/game_end.h"
#include "table/game_manager.h"
#include "table/table_messages.h"
#include "table/table_touch.h"
#include "table/won_info.h"
#include "testing/e2e_waits.h"
#include "testing/table_screen_player.h"

namespace tess::app_test {
namespace {

// Into a table: the lobby waits, darkens and clears again over the table; and back.
constexpr double kIntoTable = shell::durations::kToTableDelay + 2 * shell::durations::kScreenFade;
constexpr double kOutOfTable = 2 * shell::durations::kScreenFade;
// The ticket's countdown is read again this much later (less than ten of its seconds).
constexpr double kCountdownLookAgain = 2.0;

using LanguageManager::Language;
namespace lm = LanguageManager;
using link::EventType;
using link::PayloadMap;

constexpr const char* kPopup = "AccountCanvas/FriendsPopup";
constexpr const char* kTable = "LobbyCanvas/Lobby/Gameplay/Table";
constexpr const char* kProfile = "AccountCanvas/UserInfoPanel";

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
  static std::string table(const std::string& path) { return std::string(kTable) + "/" + path; }

  // The second player's move when the server waits for him: he passes in the bazar and plays his
  // first valid card. Returns the state value he moved at (once per state).
  int friendMoves(int movedAt) {
    const auto t = server().tableState(friend_->userId());
    const bool his = std::find(t.turnUserIds.begin(), t.turnUserIds.end(), friend_->userId()) != t.turnUserIds.end();
    if (!his || t.state == movedAt) return movedAt;
    const table::TableMessages messages(&friend_->hub());
    const table::MoveDefaults at{t.roomId, t.state};
    if (t.turnKind == "bid") {
      messages.sendTalk(true, false, false, at);
    } else if (t.turnKind == "card" && !t.validCards.empty()) {
      auto card = table::CardDeserializer::decode(t.validCards.front());
      if (!card) return movedAt;
      messages.sendCard(*card, at);
    } else {
      return movedAt;
    }
    return t.state;
  }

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
    advance(past(kIntoTable));  // the fade into the table ends and takes the waiting overlay away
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

TEST_F(FriendsGames, ATableBoughtAndStartedHereIsJoinedByASecondClientChosenOnTheTableAndPlayed) {
  start(Language::English);
  ASSERT_NO_FATAL_FAILURE(signInNewGuest("Host_1"));
  const int me = link::Account::current().userId;
  server().setGameSettings({.timeScale = 0.0, .seed = 7});
  // One round decides the game.
  tess::testing::TableSetup setup;
  setup.scoreEnd = 5;
  setup.contract = tess::testing::TableContract{.seat = 0, .value = 8, .suit = 4};
  server().setTableSetup(me, setup);
  std::vector<PayloadMap> joinedHere, chosenHere;
  SubscriptionBag subs;
  subs += link_->hub().onFriendJoined.subscribe([&](PayloadMap p) { joinedHere.push_back(p); });
  subs += link_->hub().onPartnerChosen.subscribe([&](PayloadMap p) { chosenHere.push_back(p); });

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
  advance(kCountdownLookAgain);
  EXPECT_TRUE(popup().timerText().starts_with("23:59:5")) << popup().timerText();
  screenshot("friends_popup_start_en");

  // The table: created, the popup gone; the table is the player's, choosing a partner, with the
  // password to share.
  tap(part("Create/StartGame"));
  ASSERT_TRUE(settle([&] { return !popup().isShown(); }));
  EXPECT_TRUE(Application::ScreenSleepAllowed()) << "the sleep setting comes back when the popup hides";
  ASSERT_TRUE(settle([&] { return link_->hub().channel_game_server().has_value(); }));
  table::GameManager* game = table::GameManager::instance();
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->Master);
  EXPECT_FALSE(game->IsPartnerChosen());
  EXPECT_EQ(textAt(table("Menu/Password/Text")), password);
  EXPECT_EQ(textAt(table("Menu/Password/Tooltip/Text")), lm::Friends_TapToCopy());
  EXPECT_TRUE(shown(table("Game/SelectPartner")));
  EXPECT_EQ(textAt(table("Game/SelectPartner")), lm::Friends_SelectPartnerDescription());
  tap(table("Menu/Password"));
  EXPECT_EQ(clipboard_, std::vector<std::string>{password});
  EXPECT_EQ(textAt(table("Menu/Password/Tooltip/Text")), lm::Friends_Copied());
  advance(past(table::durations::kPasswordCopied));
  EXPECT_EQ(textAt(table("Menu/Password/Tooltip/Text")), lm::Friends_TapToCopy());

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
  ASSERT_TRUE(both([&] { return friend_->hub().channel_game_server().has_value(); }));

  // The friend shows on a seat of the master's table; the master taps him there.
  table::User* seat = nullptr;
  ASSERT_TRUE(both([&] {
    for (table::User* u : {game->LeftUser(), game->TopUser(), game->RightUser()})
      if (u && u->IsJoined && u->id == 502) seat = u;
    return seat != nullptr;
  })) << "a seat shows the friend who joined";
  EXPECT_EQ(seat->displayName(), "Anahit");
  advance(kReplyWindow);
  screenshot("friends_table_partner_choice_en");
  table::testing::TableTouch touch(*events_);
  ASSERT_TRUE(touch.tap(seat->userButton->node())) << "the friend's seat takes the tap";

  // The server seats both at the same table, the partner opposite, and deals.
  ASSERT_TRUE(both([&] { return !chosenHere.empty() && game->playerSeat() >= 0 && !friend_->seatings.empty(); }));
  EXPECT_TRUE(game->IsPartnerChosen());
  EXPECT_FALSE(shown(table("Game/SelectPartner")));
  auto chosen = link::readPartnerSelected(chosenHere[0]);
  ASSERT_TRUE(chosen);
  ASSERT_EQ(chosen->users.size(), 2u);
  EXPECT_EQ(chosen->users[0].userId, me);
  EXPECT_EQ(chosen->users[1].userId, 502);
  ASSERT_NE(game->TopUser(), nullptr);
  EXPECT_EQ(game->TopUser()->id, 502) << "the partner opposite";
  EXPECT_EQ(server().control("GET", "/friends").at("tables").at(0).at("started"), true);
  ASSERT_TRUE(both([&] { return !friend_->deals.empty(); })) << "the deal";

  // The partner's profile from his seat: reported once the server accepted it, and his seat
  // remembers it. The deal's animation holds input back, so the tap waits for the dealt hand.
  ASSERT_TRUE(until([&] { return game->cardsManager->hand().size() == 8 && inputEnabled(); }, 30s)) << "the dealt hand";
  ASSERT_TRUE(touch.tap(game->TopUser()->userButton->node()));
  ASSERT_TRUE(until([&] { return shown(std::string(kProfile) + "/Main"); })) << "the profile panel";
  advance(past(shell::UserInfoPanel::kCoverFadeSeconds));
  EXPECT_EQ(textAt(std::string(kProfile) + "/Main/Name"), "Anahit");
  ASSERT_TRUE(shown(std::string(kProfile) + "/Main/Report"));
  EXPECT_EQ(textAt(std::string(kProfile) + "/Main/Report/Label"), lm::UserInfo_ReportText());
  tap(std::string(kProfile) + "/Main/Report");
  ASSERT_TRUE(settle([&] { return game->TopUser()->Reported; }));
  EXPECT_EQ(textAt(std::string(kProfile) + "/Main/Report/Label"), lm::UserInfo_ReportedText());
  const auto sent = server().requests();
  const auto report = std::find_if(sent.rbegin(), sent.rend(), [](const auto& r) { return r.path == "/api/reportUser/"; });
  ASSERT_NE(report, sent.rend());
  EXPECT_EQ(report->body, "userId=" + std::to_string(me) + "&reportUserId=502&platform=android&roomId=" + game->RoomId() +
                              "&teammate=1");
  screenshot("friends_table_partner_profile_en");
  tap(std::string(kProfile) + "/Main/Close");
  ASSERT_TRUE(until([&] { return !shown(std::string(kProfile) + "/Main"); }));

  // The round played: the master through the screen, the friend through his link (he passes and
  // plays his first valid card), the opponents are the server's bots.
  table::testing::TableOnScreen screen{game, game->cardsManager.get(), game->gameMenuManager.get(), &touch, &clock_};
  table::testing::ScreenPlayer player(screen, server(), me);
  int lastFriendMove = -1;
  const auto deadline = std::chrono::steady_clock::now() + 90s;
  std::uint64_t frames = 0;
  for (;;) {
    const table::Won_Info* sheet = table::Won_Info::instance();
    if (sheet && sheet->shown()) break;
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the round did not end; turns " << player.checkedTurns;
    clock_.stepBy(kFrame);
    friend_->pump();
    player.look();
    if (++frames % 8 == 0) lastFriendMove = friendMoves(lastFriendMove);
    if (frames % 64 == 0) std::this_thread::sleep_for(200us);
  }
  EXPECT_TRUE(player.mismatches.empty()) << ::testing::PrintToString(player.mismatches);
  EXPECT_GE(player.checkedTurns, 1);
  const auto state = server().tableState(me);
  EXPECT_TRUE(state.rejected.empty() || state.rejected.is_null()) << state.rejected.dump();
  advance(past(table::durations::kWonInfoBackground + table::durations::kWonInfoSheetDelay + table::durations::kWonInfoSheetFade));
  screenshot("friends_table_round_en");

  // The game's end: the summary, then straight back to the lobby, with no question and no message.
  EXPECT_TRUE(state.gameEnded);
  table::GameEnd* end = table::GameEnd::instance();
  ASSERT_TRUE(end && end->shown()) << "the game end screen";
  bool questionAsked = false;
  ASSERT_TRUE(until([&] {
    questionAsked |= end->stage() == table::GameEnd::Stage::Replay || end->stage() == table::GameEnd::Stage::NewGame;
    return !shell::MenuManager::inGame && !shell::MenuManager::Instance()->InGame();
  }, 30s)) << "back to the lobby by itself";
  EXPECT_FALSE(questionAsked) << "no replay or new-game question after a friends game";
  advance(past(shell::durations::kScreenFade) + kReplyWindow);
  EXPECT_TRUE(shown("LobbyCanvas/Lobby/Main")) << "the lobby";
  for (const auto& frame : server().framesFrom(me)) {
    const auto json = frame.json();
    if (json.is_discarded() || json.value("event", "") != "#publish") continue;
    const auto& message = json["data"]["data"];
    if (!message.is_object()) continue;
    EXPECT_NE(message.value("event", 0), 24) << "no leave message";
    EXPECT_NE(message.value("event", 0), 31) << "no replay";
  }
  screenshot("friends_back_in_the_lobby_en");
}

TEST_F(FriendsGames, JoiningHereWithAPasswordAndCancelling) {
  start(Language::English);
  ASSERT_NO_FATAL_FAILURE(signInNewGuest("Guest_9"));
  const int me = link::Account::current().userId;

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
  advance(kLayoutSettle);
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
  EXPECT_TRUE(shown(table("Menu/Waiting"))) << "the waiting panel";
  for (const char* seat : {"Left", "Top", "Right"})
    EXPECT_TRUE(shown(table(std::string("Game/Seats/") + seat + "/AvatarContent/Loading"))) << seat << "'s loading sign";
  ASSERT_TRUE(both([&] { return !friend_->friendsJoined.empty(); }));
  EXPECT_EQ(link::readFriendJoined(friend_->friendsJoined[0])->userInfo.userId, me);

  // Cancelling: the stop-waiting message, the popup hides, the friends table learns it.
  shell::MenuManager::Instance()->GoMenuFromGame();
  advance(wellPast(kOutOfTable) + kReplyWindow);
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
