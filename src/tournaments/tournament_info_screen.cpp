/*
 * Fills and runs the information screen of one tournament. Creation looks up the layout's parts by
 * path and binds the buttons; Initialize then copies the tournament into the screen, writes its
 * texts, starts the countdown and builds the prizes and reward rows from that copy. Tabs slide
 * three pages side by side, with the state's value as their offset. Joining, leaving and returning
 * to the dashboard go through the tournament model, which answers a join by callback. The overlay
 * is shared by the fades and the join, so each has to respect the other's use of it.
 */
#include "tournaments/tournament_info_screen.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "link/account.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/core/optional_call.h"
#include "platform/scene/node.h"
#include "platform/scene/selectable.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"
#include "shell/extensions.h"
#include "shell/node_tweens.h"
#include "tournaments/tournament_clock.h"
#include "tournaments/tournament_dashboard.h"
#include "tournaments/tournament_model.h"
#include "tournaments/tournament_rewards.h"
#include "tournaments/view_parts.h"

namespace tess::tournaments {

namespace lm = LanguageManager;

namespace {

// Asked for at each use instead of being kept, and it can be null, so the callers test it.
Tournament* model() { return Tournament::instance(); }

constexpr const char* kPages[] = {"Panel/Pages/Intro", "Panel/Pages/Rewards", "Panel/Pages/Conditions"};
constexpr const char* kTabs[] = {"Panel/Tabs/Intro", "Panel/Tabs/Rewards", "Panel/Tabs/Conditions"};

// States count down from 0, so the negated value is the index into the tab list: Rewards is -1 and
// gives 1.
int tabIndex(TournamentInfoScreen::State state) { return -static_cast<int>(state); }

}  // namespace

TournamentInfoScreen::DataContainer TournamentInfoScreen::DataContainer::Create(const TournamentDto& tournament,
                                                                                State state) {
  DataContainer d;
  d.state = state;
  d.tournament = tournament;
  d.RewardSum = tournament.TournamentFund.Fund;
  return d;
}

std::string TournamentInfoScreen::TimerText(double remainingSeconds) {
  // Rounded down and held at 0 before the cast, so 59.9 reads as 59 seconds and a time past the
  // end as zeros. For 93784: 93784 / 86400 = 1 day, 26 % 24 = 2 hours, 1563 % 60 = 3 minutes,
  // 93784 % 60 = 4 seconds. Days have no upper limit, so 100 days take three digits.
  const auto total = static_cast<std::int64_t>(std::max(0.0, std::floor(remainingSeconds)));
  return fmt::format("{:02} : {:02} : {:02} : {:02}", total / 86400, total / 3600 % 24, total / 60 % 60, total % 60);
}

void TournamentInfoScreen::onCreated() {
  group_ = node().getComponent<scene::CanvasGroup>();
  if (!group_) group_ = node().addComponent<scene::CanvasGroup>();
  // Starts invisible; show() fades the group up to 1.
  group_->setAlpha(0.f);
  _overlay = parts::node(*this, "Overlay");
  _slider = parts::node(*this, "Panel/Tabs/Slider");
  // Pages and tabs are stored in the order of the path arrays, which has to match the State
  // values, because MoveTabs and MoveSlider work from the index alone.
  for (const char* page : kPages) _contents.emplace_back(parts::node(*this, page));
  for (const char* tab : kTabs) _tabButtons.emplace_back(parts::node(*this, tab));
  _closeButton = parts::node(*this, "Panel/Close");
  _tournamentNameText = parts::part<scene::Text>(*this, "Panel/Header/Name");
  _shortDescriptionText = parts::part<scene::Text>(*this, "Panel/Header/Description");
  _timerText = parts::part<scene::Text>(*this, "Panel/Header/Timer/Text");
  _games = parts::part<scene::Text>(*this, "Panel/Header/Games/Value");
  _leftIconImage = parts::part<scene::Image>(*this, "Panel/Header/Picture");
  _prizeGeneralText = parts::part<scene::Text>(*this, "Panel/Pages/Intro/Prize");
  _chipsView.content = parts::node(*this, "Panel/Pages/Intro/Chips");
  _chipsView.rewardText = parts::part<scene::Text>(*this, "Panel/Pages/Intro/Chips/Amount");
  _vipView.content = parts::node(*this, "Panel/Pages/Intro/Vip");
  _vipView.rewardText = parts::part<scene::Text>(*this, "Panel/Pages/Intro/Vip/Amount");
  _rewardsContent = parts::node(*this, "Panel/Pages/Rewards/List/Viewport/Content");
  _participatinLongText = parts::part<scene::Text>(*this, "Panel/Pages/Conditions/Text");
  _lockedContent = parts::node(*this, "Panel/Locked");
  _unlockedContent = parts::node(*this, "Panel/Unlocked");
  _joinButtonText = parts::part<scene::Text>(*this, "Panel/Unlocked/Join/Text");

  // The click handlers hold a handle and look the screen up at each click, so a click that finds
  // no screen does nothing.
  scene::Handle<TournamentInfoScreen> self(this);
  // A path without a button is skipped. The subscriptions go into clicks_, which the screen owns,
  // so they last no longer than the screen.
  auto bind = [&](std::string_view path, void (TournamentInfoScreen::*handler)()) {
    if (auto* b = parts::part<scene::Button>(*this, path)) {
      clicks_ += b->onClick.subscribe([self, handler] {
        if (auto* s = self.get()) (s->*handler)();
      });
    }
  };
  bind("Panel/Unlocked/Join", &TournamentInfoScreen::JoinButtonListener);
  bind("Panel/Close", &TournamentInfoScreen::CancelButtonListener);
  bind(kTabs[0], &TournamentInfoScreen::IntroButtonListener);
  bind(kTabs[1], &TournamentInfoScreen::RewardsButtonListener);
  bind(kTabs[2], &TournamentInfoScreen::ConditionsButtonListener);
}

// The countdown is stopped before the base class tears the screen down, so no tick writes into
// parts that are going away.
void TournamentInfoScreen::onDestroy() {
  *alive_ = false;
  _timer.stop();
  shell::BaseScreen::onDestroy();
}

void TournamentInfoScreen::Initialize(const shell::IViewDataContainer* data) {
  const auto* d = dynamic_cast<const DataContainer*>(data);
  if (!d) {
    Log::error("tournaments: the information screen was opened without its tournament");
    return;
  }
  // The screen keeps its own copy, because the countdown, the join and the close button read the
  // tournament long after this call.
  data_ = *d;
  const TournamentDto& t = data_.tournament;
  // A name with no text in the current language falls back to the general title; the other texts
  // fall back to nothing.
  parts::write(_tournamentNameText, textInCurrentLanguage(t.Name).value_or(lm::Menu_Tournament()));
  parts::write(_shortDescriptionText, textInCurrentLanguage(t.ShortDescription).value_or(""));
  parts::write(_prizeGeneralText, textInCurrentLanguage(t.RewardInfo).value_or(""));
  parts::write(_participatinLongText, textInCurrentLanguage(t.Info).value_or(""));

  const Tournament* m = model();
  // A joined tournament has no close button: its OK button does the leaving, since
  // JoinButtonListener then returns to the dashboard.
  const bool joined = m && m->TournamentJoined(t.Id);
  parts::write(_joinButtonText, joined ? lm::Common_OK() : lm::Tournament_Join());
  parts::activate(_closeButton, !joined);

  // Written once by hand, because countdown() waits a full second before its first tick and the
  // timer would show the layout's text until then.
  OnTimerTick();
  _timer = startTask(countdown());
  parts::write(_games, std::to_string(t.GameCount));

  const bool isLocked = link::Account::current().level < kUnlockLevel;
  parts::activate(_lockedContent, isLocked);
  parts::activate(_unlockedContent, !isLocked);

  // The order matters: CreateRewards reads the ranges and runs that SetRewardsRanges has just
  // built.
  SetFirstPlaceRewards();
  SetRewardsRanges();
  CreateRewards();

  _state = data_.state;
  // Zero seconds places the pages and the slider at once, so the screen opens on its tab without a
  // slide.
  MoveTabs(_state, 0.f);
  MoveSlider(_state, 0.f);
  if (!t.ImageUrl.empty()) SetTournamentImage(t.ImageUrl);
}

// ---- the countdown ----------------------------------------------------------------------------------------------

Task TournamentInfoScreen::countdown() {
  // Each step measures from the end instant, so the text never drifts from the clock.
  WaitSeconds step(1.0);
  // The loop has no exit of its own; it ends when OnTimerTick or onDestroy stops the task.
  while (true) {
    co_await step;
    OnTimerTick();
  }
}

void TournamentInfoScreen::OnTimerTick() {
  const double remaining = QuillonExtensions::ToRemainingSeconds(data_.tournament.EndDate, tournamentNow());
  parts::write(_timerText, TimerText(remaining));
  // At the end the text already reads zeros, so further ticks would change nothing.
  if (remaining <= 0.0) _timer.stop();
}

// ---- prizes -----------------------------------------------------------------------------------------------------

void TournamentInfoScreen::SetFirstPlaceRewards() {
  const std::vector<std::string>& rewards = data_.tournament.Rewards;
  // No rewards, or a first reward naming VIP without a "+": no VIP part.
  const RewardParts first = rewards.empty() ? RewardParts{} : splitReward(rewards.front());
  // "1000+7 vip" shows a VIP part of 7, while "1 month vip" has no plus and shows none. The
  // has_value test comes first, so front() is not reached for an empty list.
  const bool vip = first.vip.has_value() && rewards.front().find('+') != std::string::npos;
  if (vip) parts::write(_vipView.rewardText, *first.vip);
  parts::activate(_vipView.content, vip);
  // The chips shown for the first place are the tournament's fund, not the number in the first
  // reward's text.
  parts::write(_chipsView.rewardText, std::to_string(data_.RewardSum));
}

// Groups neighbouring equal rewards. "1000+7 vip", "500", "500", "100" become runs of 1, 2 and 1
// entries, with the ranges 1, 2 - 3 and 4. Equal rewards that are not next to each other stay in
// separate runs.
void TournamentInfoScreen::SetRewardsRanges() {
  _ranges.clear();
  _rewards.clear();
  for (const std::string& reward : data_.tournament.Rewards) {
    // A new run is opened and filled in the same pass, so back() is never an empty run when
    // front() is called on it.
    if (_rewards.empty() || _rewards.back().front() != reward) _rewards.emplace_back();
    _rewards.back().push_back(reward);
  }
  RewardRanges byRange = rewardRanges(data_.tournament.Rewards);
  for (const RewardRange& r : byRange) _ranges.push_back(r.range);
  // Moved into the store last, after the loop above has taken the ranges the screen itself needs.
  if (Tournament* m = model()) m->store().SetRanges(data_.tournament.Id, std::move(byRange));
}

// Rebuilds the rows from nothing: the content's present children are destroyed first, so the
// layout's sample rows or earlier ones do not mix with the new ones.
void TournamentInfoScreen::CreateRewards() {
  scene::Node* content = _rewardsContent.get();
  scene::World* world = node().world();
  if (!content || !world) return;
  for (scene::Node* child : content->children()) child->destroy();  // a copy of the list
  // The marker stands on the row of the player's place in this tournament (none when not joined).
  std::int32_t place = 0;
  if (const Tournament* m = model()) {
    if (const auto standing = m->store().StandingOf(data_.tournament.Id)) place = standing->position;
  }
  // Ranges and runs are read with the same index, so rewardRanges must group the rewards exactly
  // as SetRewardsRanges does.
  for (std::size_t i = 0; i < _ranges.size(); ++i) {
    scene::Node* row = scene::instantiate(*world, kRowTemplate, content);
    auto* item = row ? row->getComponent<RewardItem>() : nullptr;
    if (!item) {
      Log::error("tournaments: the template {} gave no reward row", kRowTemplate);
      if (row) row->destroy();
      // Later rows would use the same template, so the first failure ends the loop with one
      // message; rows already made stay.
      return;
    }
    RewardItem::DataContainer d;
    d.index = static_cast<int>(i);
    d.range = _ranges[i];
    // All entries of a run are equal, so the first speaks for the whole range.
    d.reward = _rewards[i].front();
    d.place = place;
    item->Initialize(&d);
  }
}

// ---- tabs ---------------------------------------------------------------------------------------------------------

void TournamentInfoScreen::ChangeState(State state) {
  _state = state;
  MoveTabs(state, kTabSeconds);
  MoveSlider(state, kTabSeconds);
}

void TournamentInfoScreen::MoveTabs(State state, float seconds) {
  for (std::size_t i = 0; i < _contents.size(); ++i) {
    scene::Node* page = _contents[i].get();
    if (!page) continue;
    // A page's place is its width times state plus index. For Rewards (-1) the three pages stand
    // at -w, 0 and w, so the middle one is in view.
    const float x = page->transform().size().x * static_cast<float>(static_cast<int>(state) + static_cast<int>(i));
    // Ends a slide still running on this page, which would otherwise keep pulling it towards the
    // tab chosen before. It is needed for an immediate placement too.
    tween::killTarget(page->lifetimeToken());
    if (seconds <= 0.f) {
      page->transform().setAnchoredPosition({x, page->transform().anchoredPosition().y});
    } else {
      shell::moveAnchoredX(page, x, seconds).setEase(tween::Ease::OutExpo);
    }
  }
}

void TournamentInfoScreen::MoveSlider(State state, float seconds) {
  const int i = tabIndex(state);
  if (i < 0 || i >= static_cast<int>(_tabButtons.size())) return;
  scene::Node* slider = _slider.get();
  scene::Node* button = _tabButtons[static_cast<std::size_t>(i)].get();
  if (!slider || !button) return;
  // Slider and buttons are siblings under the tabs node, so the button's anchored x can be used
  // for the slider as it is.
  const float x = button->transform().anchoredPosition().x;
  tween::killTarget(slider->lifetimeToken());
  if (seconds <= 0.f) {
    slider->transform().setAnchoredPosition({x, slider->transform().anchoredPosition().y});
  } else {
    shell::moveAnchoredX(slider, x, seconds).setEase(tween::Ease::OutExpo);
  }
}

// ---- joining and closing ------------------------------------------------------------------------------------------

void TournamentInfoScreen::JoinButtonListener() {
  Tournament* m = model();
  if (!m) {
    Log::error("tournaments: no tournament model to join {} with", data_.tournament.Id);
    return;
  }
  const std::string id = data_.tournament.Id;
  // Checked at the press, not remembered from Initialize, so the button follows the model's
  // present state.
  if (m->TournamentJoined(id)) {
    m->ReturnToDashboard(id);
    return;
  }
  if (joining_) return;
  // Set before the request goes out, so that whichever callback answers finds the flag up and
  // clears it.
  joining_ = true;
  setOverlay(true);
  // The callbacks may run after the screen has gone. The weak pointer expires together with the
  // screen's own alive_, and the handle is asked only while it has not.
  std::weak_ptr<bool> alive = alive_;
  scene::Handle<TournamentInfoScreen> self(this);
  m->JoinTournament(
      id,
      [self, alive] {
        if (auto* s = alive.expired() ? nullptr : self.get()) s->JoinSuccess();
      },
      [self, alive] {
        if (auto* s = alive.expired() ? nullptr : self.get()) s->JoinFail();
      });
}

// Only gives the input back; moving on to the dashboard is the model's work.
void TournamentInfoScreen::JoinSuccess() {
  joining_ = false;
  setOverlay(false);
}

void TournamentInfoScreen::JoinFail() {
  Log::error("fail");
  joining_ = false;
  setOverlay(false);
}

// Leaves towards the dashboard for a joined tournament and closes the tournament screens for any
// other.
void TournamentInfoScreen::CancelButtonListener() {
  Tournament* m = model();
  if (!m) return;
  if (m->TournamentJoined(data_.tournament.Id)) {
    m->ReturnToDashboard(data_.tournament.Id);
  } else {
    m->HideScreen();
  }
}

void TournamentInfoScreen::setOverlay(bool on) { parts::activate(_overlay, on); }

// ---- the picture -------------------------------------------------------------------------------------------------

void TournamentInfoScreen::SetTournamentImage(const std::string& url) {
  net::PictureCache* cache = tournamentPictures();
  if (!cache) {
    Log::warning("tournaments: no picture cache; the information screen keeps the layout's picture");
    return;
  }
  scene::Handle<TournamentInfoScreen> self(this);
  // The picture can arrive after the screen has closed, hence the handle. A null picture leaves
  // the layout's image in place.
  cache->Get(url, [self](render::BitmapPtr picture) {
    auto* screen = self.get();
    if (!screen || !picture) return;
    scene::Image* icon = screen->_leftIconImage.get();
    if (!icon) return;
    render::Sprite whole;
    whole.name = "tournament/picture";
    // The size is read before the next line moves the bitmap away; in the other order picture
    // would already be null here.
    whole.source = {0, 0, static_cast<float>(picture->width()), static_cast<float>(picture->height())};
    whole.bitmap = std::move(picture);
    icon->setSprite(std::make_shared<const render::Sprite>(std::move(whole)));
    screen->pictureFromServer_ = true;
  });
}

// ---- show and hide ------------------------------------------------------------------------------------------------

Task TournamentInfoScreen::show(shell::Action beforeShow, shell::Action afterShow) {
  // The overlay stops presses while the screen is still fading in.
  setOverlay(true);
  callIfSet(beforeShow);
  if (auto* g = group_.get()) g->setBlocksRaycasts(true);
  tween::Tween fade = shell::fadeGroup(group_.get(), 1.f, kFadeSeconds).setId(animationId());
  co_await fade;
  // A join started during the fade still needs the overlay, so it is left up for JoinSuccess or
  // JoinFail to take down.
  if (!joining_) setOverlay(false);
  callIfSet(afterShow);
}

Task TournamentInfoScreen::hide(shell::Action beforeHide, shell::Action afterHide) {
  // Not taken down again: the node is destroyed at the end of the fade.
  setOverlay(true);
  callIfSet(beforeHide);
  if (auto* g = group_.get()) g->setBlocksRaycasts(false);
  tween::Tween fade = shell::fadeGroup(group_.get(), 0.f, kFadeSeconds).setId(animationId());
  co_await fade;
  callIfSet(afterHide);
  // Last on purpose, since the screen goes with its node and afterHide has to run before that.
  node().destroy();
}

// ---- what tests and the screenshots read -----------------------------------------------------------------------------

bool TournamentInfoScreen::locked() const {
  const scene::Node* n = _lockedContent.get();
  return n && n->activeSelf();
}
bool TournamentInfoScreen::overlayOn() const {
  const scene::Node* n = _overlay.get();
  return n && n->activeSelf();
}
bool TournamentInfoScreen::closeShown() const {
  const scene::Node* n = _closeButton.get();
  return n && n->activeSelf();
}
bool TournamentInfoScreen::vipShown() const {
  const scene::Node* n = _vipView.content.get();
  return n && n->activeSelf();
}
// A missing node and a node without a text both read as an empty string.
std::string TournamentInfoScreen::text(std::string_view path) const {
  const scene::Node* n = node().find(path);
  const auto* t = n ? n->getComponent<scene::Text>() : nullptr;
  return t ? t->text() : std::string();
}
std::string TournamentInfoScreen::timerText() const { return parts::read(_timerText); }
std::string TournamentInfoScreen::joinText() const { return parts::read(_joinButtonText); }
std::string TournamentInfoScreen::chipsText() const { return parts::read(_chipsView.rewardText); }
std::string TournamentInfoScreen::vipText() const { return parts::read(_vipView.rewardText); }

}  // namespace tess::tournaments
