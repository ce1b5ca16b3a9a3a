// The lobby controller's wallet: the player's data from the server into the account and the upper
// panel (name, picture, VIP look, level and its badge, experience, the three balances), the wheel
// button and the level-up check's answer.
#include "link/settings.h"
#include "platform/core/log.h"
#include "platform/core/optional_call.h"
#include "platform/scene/node.h"
#include "shell/table_carousel.h"
#include "shell/lobby.h"
#include "shell/login_loading.h"
#include "shell/node_tweens.h"
#include "shell/popups.h"
#include "shell/durations.h"

namespace tess::shell {
namespace {

// The purchases that come with a real playing-card deck: the biggest red pack, the year of VIP.
constexpr int kRealCardChips = 15500;
// Both figures are compared for equality with the change in balance that event_buy_chips computes,
// so a purchase that adds 15501 red chips offers no card.
constexpr int kRealCardVipGold = 500;
// A VIP purchase's gold counts after its VIP look has shown.
constexpr float kVipGoldDelay = durations::kVipGoldDelay;

}  // namespace

// Each bound belongs to the lower badge: level 50 gives 0, 51 gives 1, 500 gives 2 and 501 gives
// 3. The result indexes _levelHolderSprites.
int MenuManager::levelHolderIndex(int level) {
  if (level > 500) return 3;
  if (level > 100) return 2;
  if (level > 50) return 1;
  return 0;
}

// The methods here that use a counter come through this first, so the counters have their labels
// whichever server answer arrives first.
void MenuManager::bindCounters() {
  redCounter_.bind(redChipsText);
  greenCounter_.bind(greenChipsText);
  yellowCounter_.bind(yellowChipsText);
}

void MenuManager::refreshBalances() {
  bindCounters();
  const link::Account& a = account();
  redCounter_.show(a.red);
  yellowCounter_.show(a.yellow);
  greenCounter_.show(a.green);
}

// Leaves the account's balances alone: the amounts say how much of what HoldChips kept back is let
// go, and the account's balance goes along with each. A colour with zero or less is skipped.
void MenuManager::AddChips(int red, int green, int yellow, float delayRed, float delayGreen, float delayYellow) {
  MenuManager* m = Instance();
  if (!m) return;
  m->bindCounters();
  const link::Account& a = m->account();
  // The counters already have the server's balances: each colour's held amount is let go at its
  // delay, and the counter counts in what it held.
  if (red > 0) m->redCounter_.release(red, delayRed, a.red);
  if (green > 0) m->greenCounter_.release(green, delayGreen, a.green);
  if (yellow > 0) m->yellowCounter_.release(yellow, delayYellow, a.yellow);
}

// The order is red, green, yellow as in AddChips, while event_buy_chips takes red, yellow, green.
// All are plain ints, so a swapped pair still compiles.
void MenuManager::HoldChips(int red, int green, int yellow) {
  MenuManager* m = Instance();
  if (!m) return;
  m->bindCounters();
  m->redCounter_.hold(red);
  m->greenCounter_.hold(green);
  m->yellowCounter_.hold(yellow);
}

// The account is charged even when no lobby exists; only the redraw needs the instance.
void MenuManager::RemoveChips(int redChips, int greenChips, int yellow) {
  link::Account& a = link::Account::current();
  a.red -= redChips;
  a.green -= greenChips;
  a.yellow -= yellow;
  if (MenuManager* m = Instance()) m->refreshBalances();
}

void MenuManager::UpdateLevel() {
  MenuManager* m = Instance();
  if (!m) return;
  const std::string level = std::to_string(m->account().level);
  for (auto* t : {m->levelSimpleText.get(), m->levelVIPText.get()})
    if (t) t->setText(level);
}

// The three amounts are new balances, not gains, and 0 means that the colour is left as it is.
// With 2000 red in the account and red = 17500, redDelta is 15500, which matches kRealCardChips,
// so the card form opens if its offer is active.
void MenuManager::event_buy_chips(int red, int yellow, int green, bool fromVIP) {
  bindCounters();
  link::Account& a = account();
  // The real-card offers look at what this purchase added, so the differences are taken before
  // the account takes the new balances.
  const int redDelta = red - a.red;
  const int yellowDelta = yellow - a.yellow;
  scene::Handle<MenuManager> self(this);
  if (red != 0) {
    a.red = red;
    // The callback holds a handle instead of this, because the lobby may be gone by the time it
    // runs.
    redCounter_.countTo(red, ChipCounter::kCountSeconds, 0.f, [self, redDelta] {
      MenuManager* m = self.get();
      if (m && redDelta == kRealCardChips && m->services.store.chipsCardOfferActive && m->services.store.chipsCardOfferActive())
        m->openRealCardSubmitForm();
    });
  }
  if (green != 0) {
    a.green = green;
    greenCounter_.countTo(green);
  }
  if (yellow != 0) {
    a.yellow = yellow;
    // Only gold from a VIP purchase waits for the VIP look and is checked for the card offer;
    // another purchase that adds 500 gold just counts up.
    if (fromVIP) {
      yellowCounter_.countTo(yellow, ChipCounter::kCountSeconds, kVipGoldDelay, [self, yellowDelta] {
        MenuManager* m = self.get();
        if (m && yellowDelta == kRealCardVipGold && m->services.store.vipCardOfferActive && m->services.store.vipCardOfferActive())
          m->openRealCardSubmitForm();
      });
    } else {
      yellowCounter_.countTo(yellow);
    }
  }
}

// A hook set in the store services takes the place of the popup.
void MenuManager::openRealCardSubmitForm() {
  if (services.store.openRealCardSubmitForm) {
    services.store.openRealCardSubmitForm();
  } else {
    PopUps::OpenRealCardSubmitForm();
  }
}

// Takes new balances, and at most one colour per call: a positive red wins and yellow is then
// ignored. The label jumps to the new balance without counting, and the request that goes out
// matches the colour.
void MenuManager::event_video_viewed(int red, int yellow) {
  const link::Settings* s = link::Settings::instance();
  const link::TryViewVideoRequestBody body{account().userId, link::Settings::platformName(s), "default", false, "default",
                                            "reward"};
  bindCounters();
  if (red > 0) {
    account().red = red;
    redCounter_.show(red);
    if (requests_) requests_->post_tryViewVideo(body);
  } else if (yellow > 0) {
    account().yellow = yellow;
    yellowCounter_.show(yellow);
    if (requests_) requests_->post_tryViewVideo_gold(body);
  }
}

void MenuManager::OnDiscountButtonClick() {
  SwitchMenuElement("BuyChips");
  callIfSet(services.store.buyChipsEnableTab, 0);
}

// Takes the server's full set of figures. During a game it renews only the account and the
// notifications, and asks again while the balances stand still; outside a game it also redraws the
// lobby.
void MenuManager::event_UserInfo(float rate, int outs, int total, int red, int green, int yellow, int lowedge,
                                 int edge, int points, int level, int bestScore, bool inGameplayRequest,
                                 const nlohmann::json& notifications) {
  link::Account& a = account();
  // This comparison has to come before setStats, which overwrites the old balances. Yellow is not
  // compared, so a change in gold alone still counts as unchanged.
  if (inGameplayRequest && red == a.red && green == a.green) {
    // The server has not settled the game yet: ask again, but not for ever.
    const int limit = requests_ ? requests_->maxUnchangedRefreshes() : 0;
    // With a limit of 3, the first three unchanged answers each ask again and the fourth only
    // logs. A changed balance or an answer outside a game sets the count back to 0.
    if (unchangedRefreshes_ < limit) {
      ++unchangedRefreshes_;
      if (requests_) requests_->post_userInfo(true, 10.f);
    } else {
      Log::warning("lobby: {} refreshes in a row brought unchanged balances; no more are asked for", unchangedRefreshes_);
    }
  } else {
    unchangedRefreshes_ = 0;
  }
  a.setStats(rate, outs, total, red, green, yellow, lowedge, edge, points, level, bestScore);
  PopUps::CheckNotifications(notifications);
  // An in-game answer ends here, with the account already new but the labels, experience bars and
  // room locks untouched by this call.
  if (inGameplayRequest) return;
  scroller::SetTrainingActive(level < 20);
  // The configuration may have been read before this level arrived (after a game both are asked
  // for at once): the rooms' locks follow the level either way.
  if (configuration_) scroller::Lock(configuration_->lockedRooms(level));
  for (auto* t : {levelSimpleText.get(), levelVIPText.get()})
    if (t) t->setText(std::to_string(level));
  // The bar shows the way from lowedge to edge: with 100, 300 and 150 points it stands at 50 / 200
  // = 0.25. A span of zero or less gives 0 instead of a division by zero, and the clamp catches
  // points outside the two edges.
  const float span = static_cast<float>(edge - lowedge);
  const float progress = span > 0.f ? static_cast<float>(points - lowedge) / span : 0.f;
  for (auto* s : {experienceSimpleSlider.get(), experienceVIPSlider.get()})
    if (s) s->setNormalizedValue(std::clamp(progress, 0.f, 1.f), false);
  if (auto* n = mainRect.get()) n->setActive(true);
  refreshBalances();
  const int holder = levelHolderIndex(level);
  // A sprite list shorter than the badge index leaves the image as it was.
  if (auto* img = _levelHolderImage.get(); img && holder < static_cast<int>(_levelHolderSprites.size()))
    img->setSprite(_levelHolderSprites[holder]);
}

// One bitmap goes to the account, both looks and the table. A null picture disables the images, so
// no empty frame is drawn.
void MenuManager::setAvatar(render::BitmapPtr avatar) {
  account().avatar = avatar;
  for (auto* img : {avatarSimpleImage.get(), avatarVIPImage.get()}) {
    if (!img) continue;
    img->texture = avatar;
    img->setEnabled(avatar != nullptr);
  }
  callIfSet(services.table.setPlayerAvatar, avatar);
}

// Loaded() comes last, once name and picture are in place, because it counts as one of the
// hand-overs the loading screen waits for and may start the bar's final fill.
void MenuManager::event_UserInfo2(const std::string& username, int userId, render::BitmapPtr avatar) {
  account().setStats(username, userId);
  if (auto* t = usernameText.get()) t->setText(username);
  setAvatar(std::move(avatar));
  LoginLoading::Loaded();
}

void MenuManager::showVipLook(bool vip) {
  if (auto* t = usernameText.get()) t->setColor(vip ? vipColor : simpleColor);
  if (auto* n = avatarVIPGameobject.get()) n->setActive(vip);
  if (auto* n = avatarSimpleGameobject.get()) n->setActive(!vip);
}

// isVIP is taken as it comes, but an end date of 0 and an empty name mean that nothing was sent,
// and the account keeps what it has.
void MenuManager::event_VIPData(bool isVIP, std::int64_t vipEndDate, const std::string& vipName) {
  link::Account& a = account();
  a.isVIP = isVIP;
  if (vipEndDate != 0) a.SetVIPEndDate(vipEndDate);
  if (!vipName.empty()) ChangeName(vipName);
  showVipLook(isVIP);
}

void MenuManager::ChangeName(const std::string& username) {
  link::Account::current().username = username;
  if (auto* m = Instance())
    if (auto* t = m->usernameText.get()) t->setText(username);
}

// Returns a pointer into vipPacks, valid only while the lobby lives and the list is not changed.
// It is null without a lobby or for an unknown id, and the first of two equal ids wins.
const VipPack* MenuManager::GetVipPackById(int id) {
  MenuManager* m = Instance();
  if (!m) return nullptr;
  for (const auto& p : m->vipPacks)
    if (p.id == id) return &p;
  return nullptr;
}

// With a loadWheel hook its result decides, and a result without a value leaves the button as it
// is. Without the hook, only a boolean true under "allowed" shows the button; a missing or
// differently typed entry hides it.
void MenuManager::event_wheel_data(const nlohmann::json& json) {
  if (services.upperPanel.loadWheel) {
    if (const std::optional<bool> due = services.upperPanel.loadWheel(json)) showWheelButton(*due);
    return;
  }
  const auto it = json.is_object() ? json.find("allowed") : json.end();
  const bool allowed = it != json.end() && it->is_boolean() && it->get<bool>();
  showWheelButton(allowed);
}

void MenuManager::showWheelButton(bool shown) {
  scene::Button* b = wheelMenuButton.get();
  if (!b) return;
  // The home position is known only after a first click. The slide is killed before x is put back,
  // or it would go on moving the button away; y is kept.
  if (wheelButtonHomeX_) {
    tween::killTarget(b->node().lifetimeToken());
    b->node().transform().setAnchoredPosition({*wheelButtonHomeX_, b->node().transform().anchoredPosition().y});
  }
  b->node().setActive(shown);
}

void MenuManager::showUpperPanelOverWheel() {
  moveAnchoredY(upperPanelRect.get(), 0.f, 0.45f).setEase(tween::Ease::InExpo);
}

// A second close replaces one that is still waiting.
void MenuManager::wheelClosed(bool anotherRoll, float delay) {
  stopTask(wheelClose_);
  // The lambda captures nothing and takes its values as parameters, which are copied into the
  // coroutine's frame. Captures would live in the temporary lambda, which is gone once this
  // statement ends, while the task is still waiting.
  wheelClose_ = startTask([](scene::Handle<MenuManager> self, bool another, float wait) -> Task {
    co_await WaitSeconds(wait);
    MenuManager* m = self.get();
    if (!m) co_return;
    if (auto* n = m->wheelGameobject.get()) n->setActive(false);
    m->FromSubmenu2ToSubmenu1();
    m->showUpperPanelOverWheel();
    m->showWheelButton(another);
  }(scene::Handle<MenuManager>(this), anotherRoll, delay));
}

// Expects a "bonus" list of entries such as level 51 with a "prize" list of type and amount pairs.
// Prizes are added up over all accepted entries: 500 red for one level and 300 for the next give a
// single 800.
void MenuManager::event_check_levelup(const nlohmann::json& json) {
  // Read whole: the levels as integers and the prizes summed; without a usable level the chain
  // goes on to the badge check.
  std::vector<std::string> levels;
  int red = 0, green = 0, gold = 0;
  const auto bonus = json.is_object() ? json.find("bonus") : json.end();
  if (bonus != json.end() && bonus->is_array()) {
    for (const auto& entry : *bonus) {
      if (!entry.is_object()) continue;
      const auto level = entry.find("level");
      // The type is checked before get, which throws on a value that is not a number. The level is
      // read as 64 bits, so a huge number fails the range check instead of being cut down to a
      // plausible one.
      if (level == entry.end() || !level->is_number_integer() || level->get<std::int64_t>() <= 0 ||
          level->get<std::int64_t>() > 100000) {
        Log::error("level-up: an entry without a level number is skipped");
        continue;
      }
      levels.push_back(std::to_string(level->get<std::int64_t>()));
      const auto prize = entry.find("prize");
      // An entry without a prize list still counts as a level reached.
      if (prize == entry.end() || !prize->is_array()) continue;
      for (const auto& p : *prize) {
        // contains has to come before p["type"], since the const operator[] requires that the key
        // exists. A malformed prize is skipped and the rest of the list is still read.
        if (!p.is_object() || !p.contains("type") || !p["type"].is_string() || !p.contains("amount") ||
            !p["amount"].is_number_integer())
          continue;
        const std::int64_t amount = p["amount"].get<std::int64_t>();
        // The upper bound keeps each amount within an int, so the casts below lose nothing.
        if (amount <= 0 || amount > 100'000'000) continue;
        const std::string type = p["type"].get<std::string>();
        if (type == "red") red += static_cast<int>(amount);
        else if (type == "green") green += static_cast<int>(amount);
        else if (type == "yellow") gold += static_cast<int>(amount);
      }
    }
  }
  // Prizes are read only after their level was accepted, so without levels the three sums are 0 as
  // well and nothing needs holding back.
  if (levels.empty()) {
    Log::error("level-up: the answer has no usable \"bonus\"; the badge check follows");
    if (requests_) requests_->post_getBadgeRewards();
    return;
  }
  // The server credits these as it answers the check, after the user info it sent with it: the
  // balances are asked for again, and held back until the chest's chips land.
  HoldChips(red, green, gold);
  if (requests_) requests_->post_refreshBalances({});
  PopUps::LevelUp(levels, red, green, gold);
}

// The wheel's object is shown at once, but the submenu change and startWheel wait until the button
// has slid away.
void MenuManager::onWheelButtonClick() {
  if (auto* n = wheelGameobject.get()) n->setActive(true);
  scene::Button* button = wheelMenuButton.get();
  if (!button) return;
  // Recorded once, before the first slide. Taking it again on a later click could store a place in
  // the middle of a slide, and showWheelButton would then put the button there.
  if (!wheelButtonHomeX_) wheelButtonHomeX_ = button->node().transform().anchoredPosition().x;
  scene::Handle<MenuManager> self(this);
  moveAnchoredX(&button->node(), 200.f, 0.5f).onComplete([self] {
    if (auto* m = self.get()) {
      m->FromSubmenu1ToSubmenu2();
      callIfSet(m->services.upperPanel.startWheel);
    }
  });
}

}  // namespace tess::shell
