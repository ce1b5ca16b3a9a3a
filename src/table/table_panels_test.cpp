// The table's panels on the manual clock, built from their shipped templates over the table: the
// waiting panel and the wait indicator, the chat panel, the chat cloud and the phrase panel, the
// bottom panel's input block, the leave confirmation, the rich-room notice, the tournament's table
// choice, the player's chips badge, and the fast game's popup and end popup.

#include <gtest/gtest.h>

#include "link/account.h"
#include "localisation/texts.h"
#include "platform/scene/node.h"
#include "shell/event_system_manager.h"
#include "table/bottom_panel.h"
#include "table/chat_panel.h"
#include "table/fast_game.h"
#include "table/game_end.h"
#include "table/table_popup_texts.h"
#include "table/table_popups.h"
#include "table/table_test_world.h"
#include "table/waiting_for_players.h"

namespace tess::table::testing {
namespace {

// The table's test world with a canvas for the panels under test and an input manager they can
// block. Accounts, popup services and the fast game's state are static and outlive a test, so
// TearDown puts them back.
struct TablePanels : TableWorld {
  void SetUp() override {
    TableWorld::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so without this check the
    // set-up would go on with a half-built world.
    if (HasFatalFailure()) return;
    overlay = scene.createRoot("PanelsCanvas");
    overlay->addComponent<scene::Canvas>();
    scene::Node* esm = scene.createRoot("EventSystemManager");
    input = esm->addComponent<EventSystemManager>();
    link::Account::current().isVIP = false;
    // Copied before a test swaps in callbacks of its own.
    savedGameEnd = GameEnd::services();
  }
  void TearDown() override {
    // Ends a countdown that a test left running; it belongs to the class and not to the popup, so
    // it would carry over to the next test.
    FastGamePopup::Init(0);
    FastGamePopup::videoViewed = false;
    // The callbacks set by the tests capture their local variables by reference, so they must not
    // stay behind once the test body has returned.
    FastGamePopup::showVideo = nullptr;
    tablePopupServices() = {};
    // The game end's own defaults (its messages to the server) come back for the tests after these.
    GameEnd::services() = savedGameEnd;
    link::Account::current().isVIP = false;
  }

  // Builds a template under the overlay and returns its component after one frame. It reports a
  // failure with EXPECT, since ASSERT needs a function that returns void; the result can therefore
  // be null, and callers check it before use.
  template <class C>
  C* build(const char* name) {
    scene::TemplateError error;
    scene::Node* n = templates.instantiate(name, overlay, &error);
    EXPECT_NE(n, nullptr) << error.text();
    C* c = n ? n->getComponent<C>() : nullptr;
    EXPECT_NE(c, nullptr) << name;
    clock.step(1);
    return c;
  }
  // A waiting panel of its own, shown for the table's session.
  WaitingForPlayers* waitingPanel() {
    auto* w = build<WaitingForPlayers>("views/WaitingForPlayers");
    if (!w) return nullptr;
    // The template is built before it has a session, so the panel is switched off and on again to
    // make it start its count and choose its hint from the session just set.
    w->session = &session;
    w->node().setActive(false);
    w->node().setActive(true);
    clock.step(1);
    return w;
  }
  // Looks at the whole chain of parents, so a node that is active itself under a hidden parent
  // counts as not shown. Null counts as not shown too.
  static bool shown(const scene::Node* n) { return n && n->activeInHierarchy(); }

  scene::Node* overlay = nullptr;
  EventSystemManager* input = nullptr;
  GameEndServices savedGameEnd;
};

// ---- waiting for players --------------------------------------------------------------------------------

TEST_F(TablePanels, TheWaitingPanelCountsDownAndOffersCancelOnlyWhenTheCountHasRunOut) {
  // A reference into the session that the panel points to, so the assignments below change the
  // room type the panel reads the next time it is shown.
  std::string& room = session.roomType;
  room = "micro";
  auto* w = waitingPanel();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->countText->text(), std::to_string(w->waitTime));
  EXPECT_EQ(w->hintText->text(), LanguageManager::Gameplay_Hint_Micro());
  EXPECT_FALSE(shown(&w->cancelButton->node()));
  EXPECT_FLOAT_EQ(w->loadingCircleImage->fillAmount(), 0.5f);
  const float angle = w->rollingCircleRect->transform().localEulerAngles().z;
  clock.advance(0.5);
  EXPECT_NE(w->rollingCircleRect->transform().localEulerAngles().z, angle) << "the circle spins";

  // Together with the half second above this makes waitTime - 1 seconds. For a waitTime of 30 that
  // is 29 s, with "1" still on the panel; the 1.1 s that follow take it just past the end.
  clock.advance(w->waitTime - 1.5);
  EXPECT_FALSE(shown(&w->cancelButton->node())) << "hidden until the count has run out";
  EXPECT_EQ(w->countText->text(), "1");
  clock.advance(1.1);
  EXPECT_TRUE(shown(&w->cancelButton->node()));
  EXPECT_TRUE(w->cancelButton->interactable());
  EXPECT_EQ(w->countText->text(), "");
  EXPECT_EQ(w->hintText->text(), "");

  // Shown again: a fresh count, the cancel button hidden again; fast and micro share their hint.
  room = "fast";
  w->node().setActive(false);
  w->node().setActive(true);
  clock.step(1);
  EXPECT_EQ(w->countText->text(), std::to_string(w->waitTime));
  EXPECT_FALSE(shown(&w->cancelButton->node()));
  EXPECT_EQ(w->hintText->text(), LanguageManager::Gameplay_Hint_Micro());
  // The text expected here is the one written for "fast" just before: showing the panel for a type
  // without a hint does not clear the label.
  room = "training";
  w->node().setActive(false);
  w->node().setActive(true);
  EXPECT_EQ(w->hintText->text(), LanguageManager::Gameplay_Hint_Micro()) << "a type without a hint leaves it";
}

TEST_F(TablePanels, DisablingTheWaitingPanelClosesItsCircleAndHidesItAfterOneAndAQuarterSeconds) {
  session.roomType = "big";
  auto* w = waitingPanel();
  ASSERT_NE(w, nullptr);
  clock.advance(3.0);
  w->Disable();
  EXPECT_EQ(w->countText->text(), "");
  EXPECT_FALSE(w->cancelButton->interactable());
  EXPECT_FALSE(shown(&w->cancelButton->node())) << "still hidden";
  EXPECT_EQ(w->hintText->text(), LanguageManager::Gameplay_Hint_Big()) << "the hint stays";
  // The two waits stand on either side of 1.25 s: at 1.2 s the panel is still active with its
  // circle nearly closed, at 1.3 s it is gone.
  clock.advance(1.2);
  EXPECT_TRUE(w->node().activeSelf());
  EXPECT_GT(w->loadingCircleImage->fillAmount(), 0.9f);
  clock.advance(0.1);
  EXPECT_FALSE(w->node().activeSelf());
  // Time goes on well after the panel is hidden, to catch a count that was left running and would
  // bring the cancel button back.
  clock.advance(40.0);
  EXPECT_FALSE(shown(&w->cancelButton->node())) << "the stopped count never offers cancel";
}

TEST_F(TablePanels, TheWaitIndicatorFadesInAndFlipsItsFillAtEachLeg) {
  scene::Node* n = overlay->createChild("Indicator");
  auto* image = n->addComponent<scene::Image>();
  auto* ui = n->addComponent<WaitingUI>();
  ui->circleImage = image;
  ui->circleTransform = n;
  // The component was added to an active node before its image and transform were set. Switching
  // the node off and on runs its enabling again, now with both in place.
  n->setActive(false);
  n->setActive(true);
  // The test adds no CanvasGroup, so finding one shows that the indicator makes its own for the
  // fade.
  auto* group = n->getComponent<scene::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FLOAT_EQ(group->alpha(), 0.f);
  EXPECT_FALSE(image->fillClockwise);
  clock.advance(0.55);
  EXPECT_FLOAT_EQ(group->alpha(), 1.f);
  // This makes 1.05 s since the indicator was shown, just past the first turn of its fill.
  clock.advance(0.5);
  EXPECT_TRUE(image->fillClockwise) << "flipped at the end of the first leg";
  n->setActive(false);
  // The animation runs under an id of the class, so it has to be stopped by hand when the
  // indicator is hidden; otherwise it would go on changing the image of a hidden node.
  EXPECT_FALSE(tween::isTweening(WaitingUI::kTweenId));
}

// ---- chat -----------------------------------------------------------------------------------------------

TEST_F(TablePanels, TheChatTabsOpenSwitchAndClose) {
  auto* chat = build<ChatPanel>("views/ChatPanel");
  ASSERT_NE(chat, nullptr);
  using S = ChatPanel::State;
  // The closed panel stands aside by exactly its own width, and the open one at x = 0. The width
  // is read from the template, so a new layout does not break the test.
  const float hiddenX = chat->panelTransform->transform().size().x;
  clock.advance(0.6);
  EXPECT_EQ(chat->state, S::closed);
  EXPECT_FLOAT_EQ(chat->panelTransform->transform().anchoredPosition().x, hiddenX);
  struct Step {
    // A pointer to the button handler, so that the table below can list presses as data.
    void (ChatPanel::*press)();
    S after;
    bool emojiPage;
  };
  // Pressing the other tab switches pages and pressing the open tab closes the panel. Closing
  // leaves the page as it was: the fourth step ends closed with the emoji page still the active
  // one.
  const Step steps[] = {{&ChatPanel::OnEmojiButton, S::emojies, true},
                        {&ChatPanel::OnDialogueButton, S::dialogues, false},
                        {&ChatPanel::OnEmojiButton, S::emojies, true},
                        {&ChatPanel::OnEmojiButton, S::closed, true},
                        {&ChatPanel::OnDialogueButton, S::dialogues, false},
                        {&ChatPanel::OnDialogueButton, S::closed, false}};
  for (const Step& s : steps) {
    (chat->*s.press)();
    // Longer than the slide and the backdrop's fade, so the checks below compare end positions and
    // not values on the way.
    clock.advance(0.6);
    EXPECT_EQ(chat->state, s.after);
    EXPECT_EQ(chat->emojiesGameobject->activeSelf(), s.emojiPage);
    EXPECT_EQ(chat->dialoguesGameobject->activeSelf(), !s.emojiPage);
    const bool open = s.after != S::closed;
    EXPECT_FLOAT_EQ(chat->panelTransform->transform().anchoredPosition().x, open ? 0.f : hiddenX);
    EXPECT_EQ(chat->fadeButton->interactable(), open);
    EXPECT_NEAR(chat->fadeButtonImage->alpha(), open ? ChatPanel::kBackdropAlpha : 0.f, 1e-3);
  }
  // The phrase buttons show the phrases in order.
  auto* label = chat->dialogueButtons[3]->node().find("Label")->getComponent<scene::Text>();
  // The list counts from 0 and the phrases from 1, so button 3 carries phrase 4.
  EXPECT_EQ(label->text(), LanguageManager::Gameplay_ChatDialogue(4));
}

TEST_F(TablePanels, APickClosesThePanelAndIsSentOnlyForAVipAccount) {
  auto* chat = build<ChatPanel>("views/ChatPanel");
  ASSERT_NE(chat, nullptr);
  std::vector<std::string> sent;
  chat->sendEmoji = [&](int id) { sent.push_back(fmt::format("emoji {}", id)); return true; };
  chat->sendDialogue = [&](int id) { sent.push_back(fmt::format("phrase {}", id)); return true; };
  // The round without VIP comes first and must add nothing to the list. The exact comparison after
  // the loop would show anything it had sent as an extra entry at the front.
  for (bool vip : {false, true}) {
    link::Account::current().isVIP = vip;
    chat->OnEmojiButton();
    clock.advance(0.6);
    // Index 4 stands for emoji 5, and index 1 below for phrase 2: the ids sent are one more than
    // the place in the list.
    chat->emojiButtons[4]->onClick.raise();
    EXPECT_EQ(chat->state, ChatPanel::State::closed) << "closed even without VIP";
    chat->OnDialogueButton();
    clock.advance(0.6);
    chat->dialogueButtons[1]->onClick.raise();
    EXPECT_EQ(chat->state, ChatPanel::State::closed);
  }
  EXPECT_EQ(sent, (std::vector<std::string>{"emoji 5", "phrase 2"}));
  EXPECT_TRUE(log.contains("PopUps.VIP_Required")) << "without VIP the VIP popup was asked for";

  // The tab buttons slide out (the panel closes first) and back in.
  chat->OnEmojiButton();
  // Called right after the panel was told to open, so this also covers hiding the buttons while a
  // page is on its way in.
  ChatPanel::ShowButtons(false);
  clock.advance(0.6);
  EXPECT_EQ(chat->state, ChatPanel::State::closed);
  EXPECT_FALSE(chat->emojiButton->interactable());
  // A hidden tab button stands aside by its own width, as the panel does; 0 is its normal place.
  EXPECT_FLOAT_EQ(chat->emojiButton->node().transform().anchoredPosition().x,
                  chat->emojiButton->node().transform().size().x);
  ChatPanel::ShowButtons(true);
  clock.advance(0.6);
  EXPECT_TRUE(chat->dialogueButton->interactable());
  EXPECT_FLOAT_EQ(chat->dialogueButton->node().transform().anchoredPosition().x, 0.f);
}

TEST_F(TablePanels, TheChatCloudSizesItsTextAndStaysThreeSecondsAfterTheLastPhrase) {
  // The lengths lie on both sides of each change of size: 12 is the last at 46, 13 and 19 are the
  // ends of the range at 36, and 20 is the first at 30.
  for (const auto& [characters, size] : std::vector<std::pair<std::size_t, float>>{{12, 46}, {13, 36}, {19, 36}, {20, 30}}) {
    EXPECT_FLOAT_EQ(ChatCloud::fontSizeFor(characters), size) << characters;
  }
  // Made by hand, without a template. Only dialogueText is set, and the scale is read from the
  // cloud's own node.
  scene::Node* n = overlay->createChild("Cloud");
  scene::Node* label = n->createChild("Text");
  auto* cloud = n->addComponent<ChatCloud>();
  cloud->dialogueText = label->addComponent<scene::Text>();
  clock.step(1);
  EXPECT_FLOAT_EQ(n->transform().localScale().x, 0.f);

  cloud->Say(5);
  EXPECT_EQ(cloud->dialogueText->text(), LanguageManager::Gameplay_ChatDialogue(5));
  EXPECT_FLOAT_EQ(cloud->dialogueText->fontSize(), ChatCloud::fontSizeFor(LanguageManager::Gameplay_ChatDialogue(5).size()));
  clock.advance(0.45);
  EXPECT_NEAR(n->transform().localScale().x, 1.f, 1e-3);
  clock.advance(2.0);
  // The second phrase comes 2.45 s after the first. A further 2.9 s make 5.35 s, far past three
  // seconds from the first phrase but still within three of the second, so the cloud must still be
  // full size. At 3.25 s from the second it has shrunk away.
  cloud->Say(1);
  clock.advance(2.9);
  EXPECT_NEAR(n->transform().localScale().x, 1.f, 1e-3) << "3 s from the second phrase";
  clock.advance(0.35);
  EXPECT_NEAR(n->transform().localScale().x, 0.f, 1e-3);
  // A number without a phrase gives an empty text; its length of 0 falls into the shortest range,
  // hence the size of 46.
  cloud->Say(99);
  EXPECT_EQ(cloud->dialogueText->text(), "");
  EXPECT_FLOAT_EQ(cloud->dialogueText->fontSize(), 46.f);
}

TEST_F(TablePanels, ABottomPanelBlocksInputWhileItSlidesAndItsBackdropShowsOnlyWhileUp) {
  auto* panel = build<DialoguePanel>("views/DialoguePanel");
  ASSERT_NE(panel, nullptr);
  // A pick hides the panel through the table menu, so the menu must know this panel and not the
  // one it had before.
  menu->dialoguePanel = panel;  // the table menu's phrase panel
  std::vector<int> sent;
  panel->sendDialogue = [&](int id) { sent.push_back(id); return true; };
  scene::Node* container = panel->Container();
  EXPECT_FLOAT_EQ(panel->_canvasGroup->alpha(), 0.f);
  EXPECT_FALSE(shown(&panel->_backdrop->node()));

  panel->Show();
  EXPECT_FALSE(input->inputEnabled()) << "off from the start of the slide";
  // The slide ends between this check and the next, at 0.45 s and 0.55 s. Input and backdrop must
  // both change at that end and not earlier.
  clock.advance(0.45);
  EXPECT_FALSE(input->inputEnabled());
  EXPECT_FALSE(shown(&panel->_backdrop->node()));
  clock.advance(0.1);
  EXPECT_TRUE(input->inputEnabled()) << "on again at its end";
  // Up means that the container has moved by its own height; down is y = 0.
  EXPECT_FLOAT_EQ(container->transform().anchoredPosition().y, container->transform().size().y);
  EXPECT_TRUE(shown(&panel->_backdrop->node()));
  EXPECT_TRUE(panel->_canvasGroup->interactable());

  link::Account::current().isVIP = true;
  panel->dialogueButtons[2]->onClick.raise();  // sent, then hidden by the table menu
  EXPECT_EQ(sent, std::vector<int>{3});
  EXPECT_FALSE(shown(&panel->_backdrop->node()));
  EXPECT_FALSE(input->inputEnabled()) << "also when it is only hidden after a pick";
  clock.advance(0.6);
  EXPECT_TRUE(input->inputEnabled());
  EXPECT_FLOAT_EQ(container->transform().anchoredPosition().y, 0.f);
  EXPECT_FLOAT_EQ(panel->_canvasGroup->alpha(), 0.f);

  // The table hides every panel at each deal: one that is down already keeps input on (the
  // bidding panel may open at once), and one stopped part way up still goes down.
  menu->HideDialoguePanel();
  // Hiding a panel that is already down must not switch input off, since no slide would follow
  // whose end switches it on again.
  EXPECT_TRUE(input->inputEnabled()) << "nothing slides";
  EXPECT_FLOAT_EQ(container->transform().anchoredPosition().y, 0.f);
  panel->Show();
  // The slide was still running at 0.45 s in the first part, so at 0.2 s the panel is neither down
  // nor up. Hiding must work from there as well.
  clock.advance(0.2);
  menu->HideDialoguePanel();
  EXPECT_FALSE(input->inputEnabled()) << "it slides back down";
  clock.advance(0.6);
  EXPECT_TRUE(input->inputEnabled());
  EXPECT_FLOAT_EQ(container->transform().anchoredPosition().y, 0.f);
  EXPECT_FLOAT_EQ(panel->_canvasGroup->alpha(), 0.f);
}

// ---- table popups ---------------------------------------------------------------------------------------

TEST_F(TablePanels, BothButtonsOfTheLeaveConfirmationCloseIt) {
  scene::Node* n = overlay->createChild("SureLeave");
  // With the node inactive, the component does not start until the image and both buttons are set
  // and the node is switched on below.
  n->setActive(false);  // set up, then made as a template makes it
  auto* backdrop = n->addComponent<scene::Image>();
  auto* sure = n->addComponent<SureLeave>();
  sure->fadeImage = backdrop;
  for (const char* which : {"No", "Yes"}) {
    scene::Node* b = n->createChild(which);
    (std::string(which) == "No" ? sure->noButton : sure->yesButton) = b->addComponent<scene::Button>();
  }
  n->setActive(true);
  // The popup hides itself when it starts but stays reachable through instance(), which is how
  // Open() finds it later.
  EXPECT_FALSE(n->activeSelf()) << "hidden until opened";
  EXPECT_EQ(SureLeave::instance(), sure);
  clock.step(1);
  // Both buttons go through the same round. The second round also shows that the backdrop starts
  // from transparent again and not from the alpha the first one reached.
  for (scene::Handle<scene::Button>* button : {&sure->noButton, &sure->yesButton}) {
    SureLeave::Open();
    EXPECT_TRUE(n->activeSelf());
    EXPECT_FLOAT_EQ(backdrop->alpha(), 0.f) << "the backdrop starts transparent";
    clock.advance(0.55);
    EXPECT_NEAR(backdrop->alpha(), sure->fadeColor.a, 1e-3);
    (*button)->onClick.raise();
    EXPECT_FALSE(n->activeSelf());
  }
}

TEST_F(TablePanels, TheRichRoomNoticeBuysChipsThroughTheLobbyFirst) {
  // Both services write to one list, so the comparison below checks the order too: the game is
  // left for the lobby before the chips page is opened there.
  std::vector<std::string> calls;
  tablePopupServices().goMenuFromGame = [&] { calls.push_back("lobby"); };
  tablePopupServices().switchMenuElement = [&](std::string_view name) { calls.push_back(std::string(name)); };
  auto* rich = build<RichGameUnavailablePopup>("Popups/RichGameUnavailablePopup");
  ASSERT_NE(rich, nullptr);
  EXPECT_EQ(RichGameUnavailablePopup::instance(), rich);
  rich->Show();
  clock.advance(0.45);
  EXPECT_FLOAT_EQ(rich->_canvasGroup->alpha(), 1.f);
  EXPECT_TRUE(rich->_canvasGroup->blocksRaycasts());
  EXPECT_EQ(rich->buyChipsButton->node().find("Label")->getComponent<scene::Text>()->text(),
            LanguageManager::RichGamePopup_BuyChips());
  rich->buyChipsButton->onClick.raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"lobby", "BuyChips"}));
  // Touches are refused at once, while the popup is still visible, so a second press during the
  // fade cannot buy again.
  EXPECT_FALSE(rich->_canvasGroup->blocksRaycasts()) << "no touches while it fades out";
  clock.advance(0.45);
  EXPECT_FLOAT_EQ(rich->_canvasGroup->alpha(), 0.f);
}

// A room item reduced to recording what it is given. It keeps the id only if the data is the
// popup's own DataContainer; with other data or null the cast gives null and the string stays
// empty.
struct RoomItem : scene::Component, shell::IInitializeableView {
  std::string tournament;
  void Initialize(const shell::IViewDataContainer* data) override {
    if (auto* d = dynamic_cast<const ChooseTablePopup::DataContainer*>(data)) tournament = d->tournamentId;
  }
  void ReInitialize(const shell::IViewDataContainer*) override {}
};

TEST_F(TablePanels, TheTableChoiceHandsTheTournamentToEveryRoomItem) {
  auto* choose = build<ChooseTablePopup>("Popups/ChooseTablePopup");
  ASSERT_NE(choose, nullptr);
  std::vector<RoomItem*> items;
  for (int i = 0; i < 3; ++i) {
    scene::Node* n = choose->node().find("Panel/Items")->createChild(fmt::format("Room{}", i));
    items.push_back(n->addComponent<RoomItem>());
    // Handles are added directly, in place of the node paths a template would list under "_items".
    choose->_items.emplace_back(n);
  }
  // The data lives on the test's stack and is passed by pointer, so an item has to copy what it
  // wants to keep, as RoomItem does with the id.
  ChooseTablePopup::DataContainer data;
  data.tournamentId = "t-7";
  choose->Initialize(&data);
  for (const RoomItem* item : items) EXPECT_EQ(item->tournament, "t-7");
}

TEST_F(TablePanels, ThePlayersBadgeTurnsIntoTheExperienceBarAndBack) {
  // Set before the badge is built and opened, since the badge takes its level from the current
  // account.
  link::Account::current().level = 12;
  auto* badge = build<PlayerIngameChipsPanel>("views/PlayerIngameChipsPanel");
  ASSERT_NE(badge, nullptr);
  badge->OpenExp();
  EXPECT_EQ(badge->levelText->text(), "12");
  // At 0.7 s the stretch must not have begun, and at 1.1 s it must be finished, with the
  // experience bar fully visible in place of the chips.
  clock.advance(0.7);
  EXPECT_LT(badge->cicrleRect->transform().sizeDelta().x, 100.f) << "stretched only after 0.75 s";
  clock.advance(0.4);
  EXPECT_FLOAT_EQ(badge->cicrleRect->transform().sizeDelta().x, PlayerIngameChipsPanel::kBarWidth);
  EXPECT_FLOAT_EQ(badge->expCanvasGroup->alpha(), 1.f);
  EXPECT_FLOAT_EQ(badge->chipsCanvasGroup->alpha(), 0.f);
  badge->CloseExp();
  clock.advance(0.8);
  EXPECT_FLOAT_EQ(badge->cicrleRect->transform().sizeDelta().x, PlayerIngameChipsPanel::kBadgeSide);
  EXPECT_FLOAT_EQ(badge->expCanvasGroup->alpha(), 0.f);
  // The turn has to end facing the player again; an angle left over would show the level narrowed
  // or mirrored.
  EXPECT_NEAR(badge->levelRect->transform().localEulerAngles().y, 0.f, 1e-3);
}

// ---- the fast game --------------------------------------------------------------------------------------

TEST_F(TablePanels, TheFastGameCountdownShowsHoursMinutesAndSecondsAndEndsWithTheButtonPressable) {
  auto* popup = build<FastGamePopup>("Popups/FastGamePopup");
  ASSERT_NE(popup, nullptr);
  int videos = 0;
  FastGamePopup::showVideo = [&] { ++videos; };

  EXPECT_EQ(FastGamePopup::instance(), popup);
  EXPECT_FALSE(popup->node().activeSelf()) << "hidden until shown";
  popup->Show();
  // Init takes the time left in milliseconds; 0 means that nothing is left to wait for.
  FastGamePopup::Init(0);
  EXPECT_TRUE(popup->videoButton->interactable()) << "a video may be watched now";
  EXPECT_FALSE(FastGamePopup::counting());
  popup->videoButton->onClick.raise();
  EXPECT_EQ(videos, 1);

  // 25 hours are one day and one hour, and only the hour is shown. TimeLeftText gives the new
  // value at once, without a frame in between.
  FastGamePopup::Init(25 * 3600 * 1000);
  EXPECT_EQ(FastGamePopup::TimeLeftText(), "01:00:00") << "whole days are not shown";
  FastGamePopup::Init(90 * 60 * 1000);  // replaces the running countdown
  // The popup's own label is brought up to date by the frame, so it is read only after this step.
  clock.step(1);
  EXPECT_FALSE(popup->videoButton->interactable());
  EXPECT_EQ(popup->timerText->text(), "01:30:00");
  EXPECT_TRUE(shown(&popup->timerText->node()));
  auto* countdown = popup->fastGameEndLocalization.get();
  ASSERT_NE(countdown, nullptr);
  EXPECT_EQ(countdown->descriptionText->text(), LanguageManager::Games_Fast_InGame_Description("01:30:00", countdown->chipRequired));
  // 5,400 s less 61 s are 5,339 s, which is 1 hour, 28 minutes and 59 seconds.
  clock.advance(61.0);
  EXPECT_EQ(popup->timerText->text(), "01:28:59");
  // The long stretch in quarter-second frames: the countdown ticks on whole seconds either way.
  clock.setFrameDelta(0.25);
  // Brings the total to 5,399.5 s, halfway between the last two ticks, so that a frame more or
  // less cannot change the result. Quarter-second frames need 21,354 steps for it where sixtieths
  // would need 320,310.
  clock.advance(5400.0 - 61.0 - 0.5);
  clock.setFrameDelta(1.0 / 60.0);
  EXPECT_TRUE(FastGamePopup::counting()) << "a second is left after 5,399 ticks";
  EXPECT_FALSE(popup->videoButton->interactable());
  clock.advance(1.0);
  EXPECT_FALSE(FastGamePopup::counting()) << "0 after 5,400 ticks";
  EXPECT_TRUE(popup->videoButton->interactable());
  EXPECT_FALSE(shown(&popup->timerText->node()));
}

TEST_F(TablePanels, DataThatAVideoMayBeWatchedNowStopsARunningCountdown) {
  auto* popup = build<FastGamePopup>("Popups/FastGamePopup");
  ASSERT_NE(popup, nullptr);
  popup->Show();
  FastGamePopup::Init(60 * 1000);
  // Lets the countdown run and its label appear first; otherwise the checks after Init(0) would
  // pass without anything having been stopped.
  clock.advance(2.0);
  ASSERT_TRUE(shown(&popup->timerText->node()));
  FastGamePopup::Init(0);
  EXPECT_FALSE(FastGamePopup::counting());
  EXPECT_FALSE(shown(&popup->timerText->node())) << "no time is shown while the video is available";
  EXPECT_FALSE(shown(&popup->fastGameEndLocalization->node()));
  EXPECT_TRUE(popup->videoButton->interactable());
  // Twice the length of the stopped countdown, so a tick that survived would have had time to lock
  // the button or to reach its end.
  clock.advance(120.0);
  EXPECT_TRUE(popup->videoButton->interactable());
}

TEST_F(TablePanels, TheFastGamePopupFadesInAndOutAndItsBackdropClosesIt) {
  auto* popup = build<FastGamePopup>("Popups/FastGamePopup");
  ASSERT_NE(popup, nullptr);
  popup->Show();
  // Outlasts the opening, so that backdrop and panel are compared at their final alpha and scale.
  // The same wait after the close button lets the popup finish and switch itself off.
  clock.advance(0.35);
  EXPECT_NEAR(popup->fadeImage->alpha(), FastGamePopup::kBackdropAlpha, 1e-3);
  EXPECT_NEAR(popup->panelRect->transform().localScale().x, 1.f, 1e-3);
  popup->closeButton->onClick.raise();
  clock.advance(0.35);
  EXPECT_FALSE(popup->node().activeSelf());
}

TEST_F(TablePanels, TheFastGameEndCoversTheGameEndScreenAndItsOkLeadsToTheLobby) {
  std::vector<std::string> calls;
  GameEnd::services().goMenuFromGame = [&] { calls.push_back("lobby"); };
  // The flag is turned into a word, so one comparison covers both the order of the calls and the
  // argument: "popups" means that it came in as false.
  GameEnd::services().afterGameOffers = [&](bool won) { calls.push_back(won ? "offers" : "popups"); };
  auto* end = build<FastGameEnd>("views/FastGameEnd");
  ASSERT_NE(end, nullptr);
  end->Show();
  EXPECT_TRUE(end->node().activeSelf());
  EXPECT_FLOAT_EQ(end->canvasGroup->alpha(), 0.f);
  clock.advance(0.6);
  EXPECT_FLOAT_EQ(end->canvasGroup->alpha(), 1.f);
  end->okButton->onClick.raise();
  clock.advance(0.6);
  EXPECT_FALSE(end->node().activeSelf());
  EXPECT_EQ(calls, (std::vector<std::string>{"lobby", "popups"}));
}

}  // namespace
}  // namespace tess::table::testing

namespace tess::table::testing {
namespace {

// ---- on the table ---------------------------------------------------------------------------------------

TEST_F(TablePanels, AGameHandedBackInItsPlayMarksTheContractsTrumps) {
  seat();
  game->CardsForPlayer({"a", "k", "q", "u", "y", "C", "h", "F"}, false);
  LastSessionBazarInfo played;
  played.bazarState = -1;
  played.user = 102;
  played.talkNumber = 9;
  played.cardType = 2;
  game->setLastSessionBazarInfo(played);
  // The contract's cardType of 2 makes trumps of the cards whose first value is 2. The card {0, 0}
  // shows that the rest of the hand stays unmarked.
  EXPECT_TRUE(cards->card({2, 0})->isTrump);
  EXPECT_TRUE(cards->card({2, 4})->isTrump);
  EXPECT_FALSE(cards->card({0, 0})->isTrump);
  EXPECT_EQ(game->getUserById(102)->talkedNumberText->text(), "9");
}

TEST_F(TablePanels, TheTablesWaitingPanelShowsWhileItWaitsAndClosesWhenThePlayersAreSeated) {
  // The panel that belongs to the table menu, not one made by waitingPanel(), so this covers the
  // wiring between game, menu and panel.
  scene::Node* panel = menu->waitingForPlayers.get();
  ASSERT_NE(panel, nullptr);
  auto* waiting = panel->getComponent<WaitingForPlayers>();
  ASSERT_NE(waiting, nullptr);
  EXPECT_FALSE(panel->activeSelf());
  game->StartWaiting("classic", false, false);
  clock.step(1);
  EXPECT_TRUE(panel->activeInHierarchy());
  EXPECT_EQ(waiting->hintText->text(), LanguageManager::Gameplay_Hint_Classic());
  EXPECT_EQ(waiting->countText->text(), std::to_string(waiting->waitTime));
  // Compares the objects themselves: what the panel does to its cancel button, hiding it or making
  // it pressable, happens to the menu's button.
  EXPECT_EQ(waiting->cancelButton.get(), menu->cancelWaitingButton.get()) << "the table menu's stop-waiting button";
  seat();  // the seating ends the wait
  EXPECT_FALSE(panel->activeSelf());
  game->StartWaiting("training", false, false);
  // One frame is given here as well, so that a panel that would open a frame late is caught too.
  clock.step(1);
  EXPECT_FALSE(panel->activeSelf()) << "a training table never shows it";
}

TEST_F(TablePanels, AChatPhraseFromTheServerShowsInTheSpeakersChatCloud) {
  seat();
  User* left = game->getUserById(102);
  ASSERT_NE(left, nullptr);
  ChatCloud* cloud = left->chatCloud.get();
  ASSERT_NE(cloud, nullptr);
  // Goes in where a message from the server does: the game finds the user by id and passes the
  // phrase to that user's cloud.
  game->ChatDialogue(102, 3);
  clock.advance(0.5);
  EXPECT_EQ(cloud->dialogueText->text(), LanguageManager::Gameplay_ChatDialogue(3));
  EXPECT_NEAR(cloud->node().transform().localScale().x, 1.f, 1e-3);
  // 3.5 s since the phrase, which leaves time for the cloud to shrink after its three seconds.
  clock.advance(3.0);
  EXPECT_NEAR(cloud->node().transform().localScale().x, 0.f, 1e-3);
}

TEST_F(TablePanels, TheLeaveButtonAsksFirstAndOnlyYesLeaves) {
  int left = 0;
  // Counts the leaves in a local variable. The service is static and this fixture's TearDown does
  // not clear it, so the last line of the test does.
  GameMenuManager::services().leaveLobby = [&] { ++left; };
  seat();
  SureLeave* sure = SureLeave::instance();
  ASSERT_NE(sure, nullptr);
  EXPECT_FALSE(sure->node().activeSelf());
  menu->onLeaveLobbyButton();
  EXPECT_TRUE(sure->node().activeInHierarchy());
  sure->noButton->onClick.raise();
  EXPECT_FALSE(sure->node().activeSelf());
  EXPECT_EQ(left, 0);
  menu->onLeaveLobbyButton();
  // Pressed through the menu's own handle. This one press has to do both things: close the
  // confirmation and leave the table, once.
  menu->leaveYesButton->onClick.raise();
  EXPECT_FALSE(sure->node().activeSelf());
  EXPECT_EQ(left, 1);
  GameMenuManager::services().leaveLobby = {};
}

}  // namespace
}  // namespace tess::table::testing
