/*
 * Tests the connection watchdog, the popup hub, the toast and the reader of offers. The watchdog
 * is run first with plain callbacks and then with a real hub over fake sockets, where both ask for
 * reconnects and must not flood the server. The popup tests call the static PopUps functions,
 * which act on the hub that the fixture creates, and read the results from node states and
 * recorded service calls. Time moves only through the simulated clock, so the seconds in each test
 * are exact positions against the timers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/account.h"
#include "link/fake_websocket.h"
#include "link/server_client.h"
#include "platform/scene/canvas.h"
#include "shell/connection_watchdog.h"
#include "shell/overlays.h"
#include "shell/popup_parsers.h"
#include "shell/popups.h"
#include "shell/shell_test_world.h"

namespace tess::shell {
namespace {

using shell_test::ShellWorld;

// ---- connection watchdog ------------------------------------------------------------------------

struct WatchdogTest : ShellWorld {
  scene::Node* host = scene.createRoot("Host");
  bool overlay = false;
  std::vector<std::function<void()>> reconnects;
  // The three callbacks set the overlay, read it, and ask for a reconnect. Requests are only
  // stored, each with the function to run when a socket opens, so a test decides if and when that
  // happens.
  ConnectionWatchdog watchdog{*host,
                              {[this](bool v) { overlay = v; }, [this] { return overlay; },
                               [this](std::function<void()> onOpen) { reconnects.push_back(std::move(onOpen)); }}};
};

TEST_F(WatchdogTest, FramesEveryFiveSecondsNeverShowTheOverlay) {
  watchdog.arm();
  for (int i = 0; i < 6; ++i) {
    // Five seconds of silence stays below the limit of seven, and each frame starts the count
    // again.
    clock.advance(5.0);
    watchdog.frameReceived();
  }
  EXPECT_FALSE(overlay);
  EXPECT_TRUE(reconnects.empty());
}

TEST_F(WatchdogTest, SevenSecondsOfSilenceShowTheOverlayAndRetryEverySecond) {
  watchdog.frameReceived();
  // 6.9 s is just under the limit; the next 0.2 s makes 7.1 s and crosses it.
  clock.advance(6.9);
  EXPECT_FALSE(overlay);
  clock.advance(0.2);
  EXPECT_TRUE(overlay);
  EXPECT_TRUE(reconnects.empty());
  // The first retry comes a second after the overlay, not together with it. Three more seconds
  // bring three more, four in all.
  clock.advance(1.0);
  EXPECT_EQ(reconnects.size(), 1u);
  clock.advance(3.0);
  EXPECT_EQ(reconnects.size(), 4u);

  reconnects.front()();  // a new socket opened
  EXPECT_FALSE(overlay);
  watchdog.frameReceived();
  // Six seconds without a frame is again below the limit, so neither the old retries nor a new
  // silence may add a request.
  clock.advance(6.0);
  EXPECT_EQ(reconnects.size(), 4u) << "a frame ends the retries";
}

TEST_F(WatchdogTest, ArmedByTheFirstAttemptWhenTheServerNeverAnswers) {
  watchdog.arm();
  clock.advance(4.0);
  watchdog.arm();  // a later attempt does not restart the count
  // 7.1 s after the first arm but only 3.1 s after the second, so the overlay shows only if the
  // second call left the count alone.
  clock.advance(3.1);
  EXPECT_TRUE(overlay);
  clock.advance(1.0);
  EXPECT_EQ(reconnects.size(), 1u);
}

TEST_F(WatchdogTest, AFrameHidesTheOverlay) {
  watchdog.arm();
  clock.advance(8.0);
  ASSERT_TRUE(overlay);
  watchdog.frameReceived();
  EXPECT_FALSE(overlay);
}

// The watchdog's requests and the hub's own paced attempts together: a server whose port is
// closed gets one attempt a second, not one a frame, and the overlay goes when a retry opens.
struct WatchdogWithHubTest : ShellWorld {
  WatchdogWithHubTest() {
    // The hub gets its sockets, address and token from here, so no network is used and every
    // attempt appears in `transports`.
    link::HubEnvironment env;
    env.factory = transports.factory();
    env.dispatcher = &dispatcher;
    env.socketAddress = [] { return std::string("wss://game.test/socket/?token="); };
    env.sessionToken = [] { return std::string("JWT"); };
    hub = link::FrontEndManager::create(std::move(env));
    scene::Node* main = scene.createRoot("Main");
    overlay = main->createChild("LostConnection");
    overlay->setActive(false);
    popups = main->createChild("PopUps")->addComponent<PopUps>();
    popups->lostConnectionGameobject = overlay;
    popups->bindHub(*hub);
  }
  // Lets go of the hub while the fake transports and the base world's dispatcher, which it was
  // given, still exist.
  ~WatchdogWithHubTest() override { hub.reset(); }

  // Runs frames for `seconds`; each new attempt is answered by `answer`. Returns the attempts made.
  std::size_t runFrames(double seconds, const std::function<void(link::testing::FakeWire&)>& answer) {
    // `answered` is a member and carries on from the previous call, so no attempt is answered
    // twice. New attempts are answered before the time is checked, which includes those made in
    // the last frame. The 1e-9 absorbs rounding in the summed frame times.
    const std::size_t before = transports.count();
    const double end = clock.now() + seconds;
    for (;;) {
      while (answered < transports.count()) answer(transports.at(answered++));
      if (clock.now() >= end - 1e-9) return transports.count() - before;
      clock.step();
    }
  }

  link::testing::FakeTransports transports;
  std::size_t answered = 0;
  std::shared_ptr<link::FrontEndManager> hub;
  scene::Node* overlay = nullptr;
  PopUps* popups = nullptr;
};

TEST_F(WatchdogWithHubTest, AClosedPortGetsOneAttemptASecondWhileTheWatchdogRetries) {
  // A refused connection as the hub sees it: a transport error, then a close with 1006, the
  // WebSocket code for a connection that ended without a close frame.
  auto refuse = [](link::testing::FakeWire& w) {
    w.transportFails("connection refused");
    w.serverCloses(1006);
  };
  hub->ConnectSocket();
  // One attempt a second from the start gives about eight in 7.1 s; the bound leaves room for one
  // more, while an attempt in each frame would go far beyond it.
  EXPECT_LE(runFrames(7.1, refuse), 9u);
  ASSERT_TRUE(overlay->activeSelf()) << "7 s without a frame";
  const int requestsBefore = popups->watchdog()->reconnectAttempts();
  EXPECT_LE(runFrames(3.0, refuse), 4u);
  // The watchdog asks three times in three seconds, yet the attempts stay at four or fewer, so its
  // requests do not add a second series to the hub's own.
  EXPECT_EQ(popups->watchdog()->reconnectAttempts() - requestsBefore, 3);

  // The server is back: the next attempt opens, and the watchdog's open hides the overlay.
  runFrames(1.1, [](link::testing::FakeWire& w) { w.serverOpens(); });
  EXPECT_FALSE(overlay->activeSelf());
}

// ---- the hub ----------------------------------------------------------------------------------

struct PopUpsTest : ShellWorld {
  scene::Node* root = scene.createRoot("Main");
  scene::Node* waiting = nullptr;
  scene::Node* red = nullptr;
  scene::Node* green = nullptr;
  scene::Node* gold = nullptr;
  scene::Node* lost = nullptr;
  PopUps* hub = nullptr;
  int stopWaitingSent = 0;
  bool inGame = false;
  std::vector<ChipAmounts> added;
  std::vector<bool> inBalances;
  link::Account account;

  PopUpsTest() {
    root->addComponent<scene::Canvas>();
    scene::Node* hubNode = root->createChild("PopUps");
    // Each overlay starts inactive, so a test that finds one active knows that the call under test
    // opened it.
    auto hidden = [&](const char* name) {
      scene::Node* n = hubNode->createChild(name);
      n->setActive(false);
      return n;
    };
    waiting = hidden("Waiting");
    red = hidden("NotEnoughRed");
    green = hidden("NotEnoughGreen");
    gold = hidden("NotEnoughGold");
    lost = hidden("LostConnection");
    hub = hubNode->addComponent<PopUps>();
    hub->waitingGameobject = waiting;
    hub->notEnoughRedGameobject = red;
    hub->notEnoughGreenGameobject = green;
    hub->notEnoughGoldGameobject = gold;
    hub->lostConnectionGameobject = lost;
    hub->services.sendStopWaiting = [this] { ++stopWaitingSent; };
    hub->services.inGame = [this] { return inGame; };
    // The amounts and the flag are stored at the same index of two lists. Nothing is added to the
    // account here, so a changed balance would come from the code under test.
    hub->services.addResources = [this](ChipAmounts c, bool inBalance) {
      added.push_back(c);
      inBalances.push_back(inBalance);
    };
    hub->services.account = &account;
    // Only pack 7 exists; other ids give no bonus. The amounts are in the order red, green,
    // yellow.
    hub->services.vipPackBonus = [](int id) -> std::optional<ChipAmounts> {
      if (id == 7) return ChipAmounts{1000, 50, 5};
      return std::nullopt;
    };
  }
};

TEST_F(PopUpsTest, NotEnoughChipsOpensThePopupOfItsCode) {
  struct Case {
    int code;
    // A pointer to member lets the table name a node of the fixture; null means that the code must
    // open nothing.
    scene::Node* PopUpsTest::*shown;
  };
  for (Case c : {Case{0, &PopUpsTest::green}, Case{1, &PopUpsTest::red}, Case{2, &PopUpsTest::gold},
                 Case{3, nullptr}, Case{-1, nullptr}}) {
    SCOPED_TRACE(c.code);
    for (scene::Node* n : {red, green, gold}) n->setActive(false);
    PopUps::NotEnoughChips(c.code);
    for (scene::Node* n : {red, green, gold}) EXPECT_EQ(n->activeSelf(), c.shown && n == this->*c.shown);
  }
}

TEST_F(PopUpsTest, AGameSearchThatGetsNoTableSendsStopWaitingOnce) {
  PopUps::SetWaitingScreen(true, 5, true);
  clock.advance(2.0);
  PopUps::SetWaitingScreen(true, 5, true);  // a new search: its own 5 s from now, still one timer
  // 5.1 s after the first search but 3.1 s after the second. If the first timer still ran, the
  // overlay would be gone and one message sent.
  clock.advance(3.1);
  EXPECT_TRUE(waiting->activeSelf());
  EXPECT_EQ(stopWaitingSent, 0);
  // Now 5.1 s into the second search: its timer has hidden the overlay and sent the one message.
  clock.advance(2.0);
  EXPECT_FALSE(waiting->activeSelf());
  EXPECT_EQ(stopWaitingSent, 1);
  clock.advance(5.0);
  EXPECT_EQ(stopWaitingSent, 1);
}

TEST_F(PopUpsTest, ASearchWhileTheOverlayIsAlreadyUpStillGivesUpAfterFiveSeconds) {
  PopUps::SetWaitingScreen(true, 0, false);  // the welcome's overlay, without a time limit
  // The overlay is already visible, so this call changes nothing on screen, but it must still
  // start the time limit.
  PopUps::SetWaitingScreen(true, 5, true);
  EXPECT_TRUE(hub->waitingTimerRunning());
  clock.advance(5.1);
  EXPECT_FALSE(waiting->activeSelf());
  EXPECT_EQ(stopWaitingSent, 1);
}

TEST_F(PopUpsTest, ATableThatArrivesInTimeSendsNothing) {
  PopUps::SetWaitingScreen(true, 5, true);
  clock.advance(1.0);
  PopUps::StopWaitingScreenGameWaiting();
  // Six seconds after the search began, past its limit of five; a timer left running would have
  // sent the message by now.
  clock.advance(5.0);
  EXPECT_FALSE(waiting->activeSelf());
  EXPECT_EQ(stopWaitingSent, 0);
}

TEST_F(PopUpsTest, AnOldStopTimerCannotHideANewerOverlay) {
  PopUps::SetWaitingScreen(true, 5, true);
  clock.advance(1.0);
  PopUps::SetWaitingScreen(false, 0, false);
  PopUps::SetWaitingScreen(true, 0, false);  // a request that waits without a time limit
  EXPECT_FALSE(hub->waitingTimerRunning());
  // The first search would have given up at 5 s and the clock is now at 7 s, so a leftover timer
  // would have hidden the newer overlay.
  clock.advance(6.0);
  EXPECT_TRUE(waiting->activeSelf());
  EXPECT_EQ(stopWaitingSent, 0);
}

TEST_F(PopUpsTest, HidingAHiddenOverlayKeepsTheGameSearchFlag) {
  hub->isWaitingForGame = true;
  // The overlay was never shown, so this hide has nothing to end and must leave the flag set
  // elsewhere.
  PopUps::SetWaitingScreen(false, 0, false);
  EXPECT_TRUE(hub->isWaitingForGame);
}

TEST_F(PopUpsTest, ResourcesSkipBadEntriesAndApplyTheRest) {
  // Three entries count: 250 green, pack 7 and 40 yellow, whose amount is a numeric string. A
  // pack's amount is not used, so zero is fine there. The id 4294967303 is 2^32 + 7: cut to 32
  // bits it would read as 7 and credit the pack twice. The values of 1e300 fit no int and must be
  // skipped before any cast.
  const Json list = Json::parse(R"([
    {"type": "chip", "amount": 0, "chips": "red"},
    {"type": "chip", "amount": "oops", "chips": "red"},
    {"type": "vip", "vipId": 99, "amount": 1, "chips": ""},
    "not an entry",
    {"type": "chip", "amount": 250, "chips": "green"},
    {"type": "chip", "amount": 10, "chips": "purple"},
    {"type": "vip", "vipId": 7, "amount": 0, "chips": ""},
    {"type": "chip", "amount": "40", "chips": "yellow"},
    {"type": "chip", "amount": 1e300, "chips": "red"},
    {"type": "vip", "vipId": 4294967303, "amount": 0, "chips": ""},
    {"type": "vip", "vipId": -1e300, "amount": 0, "chips": ""}
  ])");
  PopUps::AddResources(list);
  // The order is that of the list, so a bad entry neither stops the reading nor moves the later
  // ones.
  EXPECT_EQ(added, (std::vector<ChipAmounts>{{0, 250, 0}, {1000, 50, 5}, {0, 0, 40}}));
  EXPECT_TRUE(account.isVIP);
}

// The sign-in's notifications are in the balances already: the account keeps the server's values
// and each usable entry is shown as included in them.
TEST_F(PopUpsTest, BalanceNotificationsKeepTheServersBalanceAndAnimateIt) {
  // The 1000 already contains the 200 red of the notification; adding it again would show 1200.
  account.red = 1000;
  account.yellow = 30;
  PopUps::CheckNotifications(Json::parse(R"([
    {"amount": 200, "chips": "red"}, {"amount": 5, "chips": "blue"}, {"chips": "red"}, {"amount": 10, "chips": "yellow"},
    {"amount": 0, "chips": "red"}, {"amount": -5, "chips": "green"}, {"amount": "x", "chips": "red"}
  ])"));
  EXPECT_EQ(account.red, 1000);
  EXPECT_EQ(account.yellow, 30);
  // Only 200 red and 10 yellow remain. An unknown colour, a missing amount, zero, a negative
  // amount and text are each skipped.
  EXPECT_EQ(added, (std::vector<ChipAmounts>{{200, 0, 0}, {0, 0, 10}}));
  EXPECT_EQ(inBalances, (std::vector<bool>{true, true}));
  // A null document, as when no notifications were sent, adds nothing.
  PopUps::CheckNotifications(Json());
  EXPECT_EQ(added.size(), 2u);
}

TEST_F(PopUpsTest, EachToastKeepsItsOwnText) {
  scene::Node* toastNode = root->createChild("Toast");
  toastNode->createChild("Label")->addComponent<scene::Text>();
  hub->toast = toastNode->addComponent<ToastView>();
  PopUps::ShowToast("first");
  PopUps::ShowToast("second");
  // The second text was requested at once, yet the first is still shown: texts wait their turn and
  // do not replace each other. At 2.7 s the second is up, and by 5.2 s both have finished.
  clock.advance(0.5);
  EXPECT_EQ(hub->toast->current(), "first");
  clock.advance(2.2);
  EXPECT_EQ(hub->toast->current(), "second");
  clock.advance(2.5);
  EXPECT_EQ(hub->toast->current(), "");
}

// The toast's coroutine belongs to the toast: destroying the view alone (its node stays) mid-show
// stops it, so it never resumes into the freed view.
TEST_F(PopUpsTest, AToastDestroyedWhileShowingNeverResumes) {
  scene::Node* toastNode = root->createChild("Toast");
  toastNode->createChild("Label")->addComponent<scene::Text>();
  auto* toast = toastNode->addComponent<ToastView>();
  toast->show("first");
  toast->show("second");
  clock.advance(0.5);
  ASSERT_EQ(toast->current(), "first");
  toast->destroy();
  // Longer than both toasts would take, so a task that had survived the view would have resumed by
  // now.
  clock.advance(6.0);
  EXPECT_TRUE(toastNode->getComponents<ToastView>().empty());
  EXPECT_EQ(toastNode->runningTaskCount(), 0u);
}

// The toast's group is another component: the toast reaches it again after every wait, so a group
// destroyed while the text is shown is never touched again.
TEST_F(PopUpsTest, AToastWhoseGroupIsDestroyedWhileShowingFinishesWithoutIt) {
  scene::Node* toastNode = root->createChild("Toast");
  toastNode->createChild("Label")->addComponent<scene::Text>();
  auto* toast = toastNode->addComponent<ToastView>();
  toast->show("first");
  clock.advance(0.5);
  ASSERT_EQ(toast->current(), "first");
  // The test adds no group itself, so the toast must have provided this one. Destroying it halfway
  // leaves the toast to finish its wait and its later steps without a group.
  toastNode->getComponent<scene::CanvasGroup>()->destroy();
  clock.advance(2.0);
  EXPECT_EQ(toast->current(), "");
  // The toast must still take and show new texts after losing its group.
  toast->show("second");
  clock.advance(0.1);
  EXPECT_EQ(toast->current(), "second");
}

// ---- readers ----------------------------------------------------------------------------------

TEST(OfferChoiceTest, PicksTheOfferByTheFirstPopupKind) {
  struct Case {
    const char* json;
    int kind;
    bool close, ok;
    std::vector<std::string> urls;
  };
  const Case cases[] = {
      {R"([{"type": 3, "url": "https://a"}, {"type": 2, "showCloseButton": true}])", 2, true, false, {"https://a"}},
      {R"([{"type": 3, "url": "https://a"}, {"type": 1, "showOkButton": true}, {"type": 3, "url": "https://b"}])", 1,
       false, false, {"https://a"}},
      {R"([{"type": 3, "url": "https://a"}, {"type": 3, "url": "https://b"}])", 3, false, false, {"https://a", "https://b"}},
      {R"([])", 0, false, false, {}},
      {R"([{"type": "x"}, {"url": "https://n"}, 5, {"type": 3, "url": 4}, {"type": 2, "showOkButton": true}])", 2,
       false, true, {}},
      {R"([{"type": 9}])", 9, false, false, {}},
      // Pages open whatever kinds follow them.
      {R"([{"type": 3, "url": "https://a"}, {"type": 9}])", 3, false, false, {"https://a"}},
      {R"([{"type": 3, "url": "https://a"}, {"type": 3}, {"type": 7}])", 3, false, false, {"https://a"}},
      // Kinds outside an int's range are skipped, not cast (2^32 + 1 once read as kind 1).
      {R"([{"type": 1e300}, {"type": 4294967297}, {"type": -1e19}, {"type": 2.9, "showOkButton": true}])", 2, false,
       true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    auto choice = chooseOffer(Json::parse(c.json));
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->kind, c.kind);
    EXPECT_EQ(choice->closeButton, c.close);
    EXPECT_EQ(choice->okButton, c.ok);
    EXPECT_EQ(std::vector<std::string>(choice->urls.begin(), choice->urls.end()), c.urls);
  }
  // An object in place of the array gives no choice at all, unlike the empty array, which gives a
  // choice of kind 0.
  EXPECT_FALSE(chooseOffer(Json::parse(R"({"type": 2})")));
}

}  // namespace
}  // namespace tess::shell
