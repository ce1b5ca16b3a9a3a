/*
 * Runs the popup where a player buys a ticket for a friends' game, starts a game with it or joins
 * one by password. The account's stored password and end date decide between the buy view and the
 * start view, and a purchase reply updates the account before the view is changed. Button presses
 * go out as hub messages or a server request; the answers come back through subscriptions and
 * callbacks that hold the popup by handle. Showing and hiding also manage the countdown, the
 * purchase subscription and the screen sleep setting.
 */
#include "shell/friends_popup.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "link/account.h"
#include "link/hub_requests.h"
#include "link/reporting.h"
#include "link/room_search.h"
#include "link/server_client.h"
#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/core/optional_call.h"
#include "platform/scene/node.h"
#include "platform/scene/while_alive.h"
#include "shell/application.h"
#include "shell/popups.h"

namespace tess::shell {
namespace {

namespace lm = LanguageManager;

scene::Handle<FriendsPopup> g_instance;

// The label is reached through its handle, so a text that no longer exists is skipped.
void write(const scene::Handle<scene::Text>& label, const std::string& text) {
  if (auto* t = label.get()) t->setText(text);
}
template <class C>
void activate(const scene::Handle<C>& h, bool on) {
  if (auto* c = h.get()) c->node().setActive(on);
}
void activate(const scene::NodeHandle& h, bool on) {
  if (auto* n = h.get()) n->setActive(on);
}

link::Account& account() { return link::Account::current(); }

// The balance of a chip colour ("red", "green", "yellow"); the gold one for anything else.
std::int32_t& balanceOf(link::Account& a, const std::string& currency) {
  if (currency == "red") return a.red;
  if (currency == "green") return a.green;
  return a.yellow;
}

// The not-enough-chips popup of a chip colour: 0 green, 1 red, 2 gold.
int notEnoughCode(const std::string& currency) {
  if (currency == "green") return 0;
  if (currency == "red") return 1;
  return 2;
}

std::string chipSprite(const std::string& currency) {
  if (currency == "red") return "chip/red";
  if (currency == "green") return "chip/green";
  return "chip/gold";
}

// The cast truncates toward zero: with 0.9 s left this gives 0, which chooseView treats as run
// out. Past the end date the count is negative.
long long wholeSecondsLeft() {
  const auto left = account().friendsGamePasswordEndDate - link::Account::Clock::now();
  return std::chrono::duration_cast<std::chrono::seconds>(left).count();
}

}  // namespace

FriendsPopup* FriendsPopup::instance() { return g_instance.get(); }

std::string FriendsPopup::ticketTimeText(double seconds) {
  // Caught before the cast, because converting a NaN or an infinity to an integer is undefined.
  if (!std::isfinite(seconds) || seconds <= 0) return "00:00:00";
  const auto whole = static_cast<long long>(seconds);
  // Hours are not wrapped into days: 90061 s reads "25:01:01".
  return fmt::format("{:02}:{:02}:{:02}", whole / 3600, whole / 60 % 60, whole % 60);
}

void FriendsPopup::onCreated() {
  g_instance = this;
  group_ = node().getComponent<scene::CanvasGroup>();
  // A group is added when the node has none, so the lines below can use it without a check.
  if (!group_) group_ = node().addComponent<scene::CanvasGroup>();
  // The group stays interactable (its buttons keep their normal look); it takes no input while hidden.
  group_->setAlpha(0.f);
  group_->setBlocksRaycasts(false);
  ribbon_ = require<scene::Text>("Card/Ribbon/Label");
  leftTitle_ = require<scene::Text>("Card/Create/Title");
  leftDescription_ = require<scene::Text>("Card/Create/Description");
  ticket_ = requireNode("Card/Create/Ticket");
  timer_ = require<scene::Text>("Card/Create/Timer");
  timerDescription_ = require<scene::Text>("Card/Create/TimerDescription");
  priceBlock_ = requireNode("Card/Create/Price");
  price_ = require<scene::Text>("Card/Create/Price/Label");
  priceChip_ = require<scene::Image>("Card/Create/Price/Chip");
  buy_ = require<scene::Button>("Card/Create/BuyNow");
  buyLabel_ = require<scene::Text>("Card/Create/BuyNow/Label");
  start_ = require<scene::Button>("Card/Create/StartGame");
  startLabel_ = require<scene::Text>("Card/Create/StartGame/Label");
  rightTitle_ = require<scene::Text>("Card/Join/Title");
  rightDescription_ = require<scene::Text>("Card/Join/Description");
  password_ = require<scene::InputField>("Card/Join/Password");
  placeholder_ = require<scene::Text>("Card/Join/Password/Placeholder");
  join_ = require<scene::Button>("Card/Join/JoinButton");
  joinLabel_ = require<scene::Text>("Card/Join/JoinButton/Label");
  errorBlock_ = requireNode("Card/Join/Error");
  errorImage_ = require<scene::Image>("Card/Join/Error/Icon");
  error_ = require<scene::Text>("Card/Join/Error/Text");
  cancel_ = require<scene::Button>("Card/Cancel");
  cancelLabel_ = require<scene::Text>("Card/Cancel/Label");
}

void FriendsPopup::onStart() {
  translate();
  scene::Handle<FriendsPopup> self(this);
  // Each click handler holds the popup by handle rather than by pointer, so a click that arrives
  // after its destruction does nothing. The subscriptions are gathered in clicks_, which onDestroy
  // clears.
  auto bind = [&](const scene::Handle<scene::Button>& button, void (FriendsPopup::*handler)()) {
    if (auto* b = button.get())
      clicks_ += b->onClick.subscribe([self, handler] {
        if (auto* p = self.get()) (p->*handler)();
      });
  };
  bind(join_, &FriendsPopup::OnJoin);
  bind(start_, &FriendsPopup::OnStartGame);
  bind(buy_, &FriendsPopup::OnBuyNow);
  bind(cancel_, &FriendsPopup::OnCancel);
  // Every language change runs translate again, which is why it must work in both views.
  language_ = lm::OnLanguageChange().subscribe(scene::whileAlive(self, &FriendsPopup::translate));
}

void FriendsPopup::onDestroy() {
  BaseView::onDestroy();
  // A popup destroyed while shown has not been through hide, so the sleep setting is put back
  // here. After a hide shown_ is false and the setting is left alone.
  if (shown_) Application::SetScreenSleepAllowed(sleepBefore_);
  countdown_.reset();
  clicks_.clear();
  hubSubs_.clear();
  purchase_.clear();
  language_.reset();
  // Cleared by the registered popup alone, so that a newer one stays reachable.
  if (g_instance.get() == this) g_instance.reset();
}

void FriendsPopup::bindHub(link::FrontEndManager& hub) {
  // Dropping the old subscriptions first means that binding again does not answer a message twice.
  // Bind before showing: show subscribes to purchases only if a hub is already set.
  hubSubs_.clear();
  hub_ = &hub;
  scene::Handle<FriendsPopup> self(this);
  hubSubs_ += hub.onCreateAllow.subscribe(scene::whileAlive(self, &FriendsPopup::onCreateAllow));
  hubSubs_ += hub.onFriendsAllowPlay.subscribe(scene::whileAlive(self, &FriendsPopup::onFriendsAllowPlay));
}

void FriendsPopup::translate() {
  write(ribbon_, lm::Game_Friends());
  write(rightTitle_, lm::Friends_JoinGameTitle());
  write(rightDescription_, lm::Friends_JoinGameDescription());
  write(joinLabel_, lm::Friends_JoinButton());
  write(buyLabel_, lm::Friends_BuyNow());
  write(startLabel_, lm::Friends_StartGameButton());
  write(cancelLabel_, lm::Guest1_Cancel());
  write(placeholder_, lm::Friends_EnterPasswordDescription());
  // The left half depends on the view. In the start view the timer label belongs to the countdown
  // and is not written here; in the buy view it carries the ticket text, and the price is read
  // from the account again.
  if (startView_) {
    write(leftTitle_, lm::Friends_StartNewGameTitle());
    write(leftDescription_, lm::Friends_StartNewGameDescription());
    write(timerDescription_, lm::Friends_TimerDescription());
  } else {
    write(leftTitle_, lm::Friends_CreateNewGameTitle());
    write(leftDescription_, lm::Friends_CreateNewGameDescription());
    write(timer_, lm::Friends_24HourTickets());
    write(price_, lm::Friends_Price(account().friendsGamePrice));
  }
}

// ---- show and hide --------------------------------------------------------------------------------

Task FriendsPopup::show(Action beforeShow, Action afterShow) {
  if (beforeShow) beforeShow();
  chooseView();
  // Saved on the first show alone. A second show without a hide would otherwise save the false set
  // below, and hide would then leave the screen unable to sleep.
  if (!shown_) sleepBefore_ = Application::ScreenSleepAllowed();
  Application::SetScreenSleepAllowed(false);
  shown_ = true;
  // Clearing before subscribing keeps repeated shows from handling one purchase several times.
  purchase_.clear();
  if (hub_) {
    scene::Handle<FriendsPopup> self(this);
    purchase_ += hub_->onBuyChips.subscribe([self](int, int yellow, int, bool) {
      // A purchase that brought no yellow chips is ignored.
      if (auto* f = self.get(); f && yellow > 0) f->OnGoldPurchased();
    });
  }
  hideError();
  if (auto* g = group_.get()) {
    g->setAlpha(1.f);
    g->setBlocksRaycasts(true);
  }
  if (afterShow) afterShow();
  co_return;
}

Task FriendsPopup::hide(Action beforeHide, Action afterHide) {
  if (beforeHide) beforeHide();
  if (auto* g = group_.get()) {
    g->setAlpha(0.f);
    g->setBlocksRaycasts(false);
  }
  // A hidden popup needs no ticks; the next show picks the view again and builds a new countdown
  // if the ticket still holds.
  if (countdown_) countdown_->Stop();
  purchase_.clear();
  if (shown_) Application::SetScreenSleepAllowed(sleepBefore_);
  shown_ = false;
  if (afterHide) afterHide();
  co_return;
}

// ---- views ----------------------------------------------------------------------------------------

void FriendsPopup::chooseView() {
  // Both are needed for the start view: a stored password and at least one whole second left.
  if (account().friendsGamePassword.empty() || wholeSecondsLeft() <= 0)
    showBuyView();
  else
    showStartView();
}

void FriendsPopup::showBuyView() {
  // Set before translate below, which picks the left-hand texts by this flag.
  startView_ = false;
  // Both views share the timer label, so a countdown left running would write over the ticket
  // text.
  if (countdown_) countdown_->Stop();
  activate(buy_, true);
  activate(start_, false);
  activate(timerDescription_, false);
  activate(priceBlock_, true);
  if (auto* t = timer_.get()) t->setFontSize(48.f);
  if (auto* chip = priceChip_.get()) chip->setSpriteByName(chipSprite(account().friendsGameCurrency));
  if (auto* logo = ticket_.get()) {
    const auto p = logo->transform().anchoredPosition();
    // Taking the absolute value first makes this repeatable: an x of 120 becomes -120 and stays
    // there on the next call, where a plain sign change would flip it back. The start view mirrors
    // it to the positive side.
    logo->transform().setAnchoredPosition({-std::abs(p.x), p.y});
  }
  translate();
}

void FriendsPopup::showStartView() {
  startView_ = true;
  activate(start_, true);
  activate(buy_, false);
  activate(timerDescription_, true);
  activate(priceBlock_, false);
  if (auto* t = timer_.get()) t->setFontSize(70.f);
  if (auto* logo = ticket_.get()) {
    const auto p = logo->transform().anchoredPosition();
    logo->transform().setAnchoredPosition({std::abs(p.x), p.y});
  }
  translate();
  const long long left = wholeSecondsLeft();
  // Written here as well, so the right time stands in the label without relying on the first tick.
  write(timer_, ticketTimeText(static_cast<double>(left)));
  scene::Handle<FriendsPopup> self(this);
  // Assigning the new timer destroys the previous one, so a second purchase does not leave two
  // countdowns writing to one label.
  countdown_ = std::make_unique<CountDownTimer>(static_cast<float>(left), 1.f, node(), [self](float remaining) {
    if (auto* p = self.get()) write(p->timer_, ticketTimeText(remaining));
  });
  countdown_->Start();
}

void FriendsPopup::showError(const render::SpriteHandle& sprite, const std::string& text) {
  activate(errorBlock_, true);
  // An unset sprite leaves the icon as it was; the text is replaced either way.
  if (auto* i = errorImage_.get(); i && sprite) i->setSprite(sprite);
  write(error_, text);
}

void FriendsPopup::hideError() {
  activate(errorBlock_, false);
  write(error_, "");
}

std::string FriendsPopup::timerText() const {
  const scene::Text* t = timer_.get();
  return t ? t->text() : std::string();
}

std::string FriendsPopup::errorText() const {
  const scene::Node* block = errorBlock_.get();
  const scene::Text* t = error_.get();
  // Gives the text only while the error block is switched on, so a hidden error reads as empty.
  return block && block->activeSelf() && t ? t->text() : std::string();
}

// ---- buttons --------------------------------------------------------------------------------------

void FriendsPopup::OnJoin() {
  const std::string password = password_ ? password_->text() : std::string();
  // An empty password is answered here with the same error the server's refusal leads to, and
  // nothing is sent.
  if (password.empty()) {
    showError(wrongPasswordSprite, lm::Friends_WrongPassword());
    return;
  }
  if (hub_) link::sendJoinGame(*hub_, password);
}

void FriendsPopup::OnStartGame() {
  if (hub_) link::sendCreateGame(*hub_);
}

void FriendsPopup::OnBuyNow() {
  link::HubRequests* requests = link::HubRequests::instance();
  // Checked before the button is disabled, because without a request no answer would come to
  // enable it again.
  if (!requests) {
    Log::error("friends: no server requests to buy a ticket with");
    return;
  }
  // Blocks a second purchase while the first is under way. Both the reply and the failure handler
  // lift the block, unless the delay after a gold purchase is still running.
  if (auto* b = buy_.get()) b->setInteractable(false);
  scene::Handle<FriendsPopup> self(this);
  requests->GetFriendsGamePassword(
      scene::whileAlive(self, &FriendsPopup::onPasswordReply),
      scene::whileAlive(self, &FriendsPopup::onPasswordFailed));
}

void FriendsPopup::OnCancel() {
  if (hub_) link::sendStopWaiting(*hub_);
  Hide();
}

void FriendsPopup::OnGoldPurchased() {
  // The subscription is dropped on hide; this check also covers a call that comes while the popup
  // is not shown.
  if (!shown_) return;
  if (auto* b = buy_.get()) b->setInteractable(false);
  // The earlier delay is stopped first; otherwise it would enable the button before the new one
  // had run its time.
  buyDelay_.stop();
  buyDelay_ = startTask(buyAgainLater());
}

Task FriendsPopup::buyAgainLater() {
  co_await WaitSeconds(kBuyAgainDelay);
  if (auto* b = buy_.get()) b->setInteractable(true);
}

// ---- answers --------------------------------------------------------------------------------------

void FriendsPopup::onPasswordReply(const std::string& text) {
  // While the delay runs the button stays disabled, and buyAgainLater enables it at the end.
  if (auto* b = buy_.get(); b && !buyDelay_.running()) b->setInteractable(true);
  auto reply = link::readFriendsGameResponse(text);
  link::Account& a = account();
  if (reply && reply->success) {
    // The reply gives the remaining time in milliseconds, counted here from this device's clock:
    // 3600000 puts the end one hour from now.
    a.friendsGamePasswordEndDate = link::Account::Clock::now() + std::chrono::milliseconds(reply->friendsGameTimer);
    a.friendsGamePassword = reply->friendsGamePass;
    a.friendsGamePasswordRemainingTime = reply->friendsGameTimer;
    // The balance the server reports after the purchase, in the ticket's currency; without one the
    // price is taken off that currency's balance.
    const std::string& currency = a.friendsGameCurrency;
    const std::optional<std::int32_t> reported = currency == "red" ? reply->red : currency == "green" ? reply->green : reply->yellow;
    // With a price of 50 and a red balance of 200, a reply without a red balance leaves 150; a
    // reported balance replaces the old one whatever the price.
    balanceOf(a, currency) = reported ? *reported : balanceOf(a, currency) - a.friendsGamePrice;
    hideError();
    // Must follow the account update, because the start view reads the new end date for its
    // countdown.
    showStartView();
    return;
  }
  // This code means too few chips. The player gets the popup for the ticket's currency, with no
  // error in this popup and no report sent.
  if (reply && reply->code == -1) {
    PopUps::NotEnoughChips(notEnoughCode(a.friendsGameCurrency));
    return;
  }
  // Reached by any other refusal and also when the reply could not be read.
  link::ReportingService::instance().Send(
      link::GetFriendsPasswordFailedWithException("Error flag was true in the response. No network or http error", -1));
  showError(unavailableSprite, lm::Common_RequestFailed());
}

void FriendsPopup::onPasswordFailed(const std::string& message, int statusCode) {
  if (auto* b = buy_.get(); b && !buyDelay_.running()) b->setInteractable(true);
  link::ReportingService::instance().Send(link::GetFriendsPasswordFailedWithException(message, statusCode));
  showError(unavailableSprite, lm::Common_RequestFailed());
}

void FriendsPopup::onCreateAllow(const link::PayloadMap& payload) {
  // An answer that arrives after the player has closed the popup must not open the partner
  // selection.
  if (!shown_) return;
  if (!link::Convert_ToBoolean(payload.find("allowPlay"))) {
    // Refused (the ticket ran out on the server, say): the player is told, and the view follows the
    // ticket as it now stands.
    chooseView();
    // Shown after the view is chosen; choosing a view does not touch the error block, so the
    // message stays.
    showError(unavailableSprite, lm::Friends_TableIsUnAvailable());
    return;
  }
  // The stored ticket password is handed on here, before the popup hides. An unset service is
  // skipped.
  callIfSet(services.startPartnerSelection, account().friendsGamePassword);
  Hide();
}

void FriendsPopup::onFriendsAllowPlay(const link::PayloadMap& payload) {
  if (!shown_) return;
  if (link::Convert_ToBoolean(payload.find("allowPlay"))) {
    Hide();
    callIfSet(services.showJoinWaiting);
    return;
  }
  // Message 1 stands for a wrong password; any other number is shown as an unavailable table. The
  // popup stays open in both cases, so the player can try again.
  if (link::Convert_ToInt32(payload.find("message")) == 1)
    showError(wrongPasswordSprite, lm::Friends_WrongPassword());
  else
    showError(unavailableSprite, lm::Friends_TableIsUnAvailable());
}

}  // namespace tess::shell
