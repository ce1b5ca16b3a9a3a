/*
 * Runs a tournament's dashboard: the top panel with its countdown, the player's panel, the table
 * choices and the screen that holds them. Opening the screen fills the top panel and the games at
 * once and asks the server for the player's place; the player's panel and the leaderboard are
 * filled when that answer comes. Views find their children by template path when created and keep
 * handles, since a template may lack a part. Button presses go to the shared Tournament model or
 * open a popup. Showing and hiding are coroutines that fade a canvas group, and hiding the screen
 * ends by destroying its node.
 */
#include "tournaments/tournament_dashboard.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "link/account.h"
#include "localisation/text_case.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/core/optional_call.h"
#include "platform/scene/node.h"
#include "platform/scene/while_alive.h"
#include "shell/extensions.h"
#include "shell/graphic_fade.h"
#include "shell/node_tweens.h"
#include "tournaments/tournament_calculations.h"
#include "tournaments/tournament_games.h"
#include "tournaments/tournament_leaderboard.h"
#include "tournaments/tournament_model.h"
#include "tournaments/tournament_rewards.h"
#include "tournaments/view_parts.h"

namespace tess::tournaments {

namespace lm = LanguageManager;

// Returns a reference to the pointer itself, so whoever owns the cache can set or clear it through
// this call. It starts as null, and the cache is not owned here.
net::PictureCache*& tournamentPictures() {
  static net::PictureCache* cache = nullptr;
  return cache;
}

namespace {

// Can be null when no model exists, so callers test it at each use instead of keeping the pointer.
Tournament* model() { return Tournament::instance(); }

// Subscribes a handler to the button at a path and stores the subscription in the view's bag. A
// template without that button is accepted silently and the handler is dropped.
template <class C>
void onClick(SubscriptionBag& bag, const scene::Component& view, std::string_view path, C handler) {
  if (auto* b = parts::part<scene::Button>(view, path)) bag += b->onClick.subscribe(std::move(handler));
}

}  // namespace

// ---- the top panel -------------------------------------------------------------------------------------

TournamentDashboardTopPanel::TimerState TournamentDashboardTopPanel::StateFor(std::int64_t totalSeconds,
                                                                               double remaining) {
  // Integer division leaves any remainder in the green part. For 100 seconds a third is 33: below
  // 33 is red, from 33 to below 66 yellow, and from 66 up green. A total under 3 seconds gives a
  // third of 0, so any time not below zero is green.
  const std::int64_t third = totalSeconds / 3;
  if (remaining < static_cast<double>(third)) return TimerState::Red;
  if (remaining < static_cast<double>(2 * third)) return TimerState::Yellow;
  return TimerState::Green;
}

void TournamentDashboardTopPanel::onCreated() {
  name_ = parts::part<scene::Text>(*this, "Name");
  timerImage_ = parts::part<scene::Image>(*this, "Timer");
  timerText_ = parts::part<scene::Text>(*this, "Timer/Text");
  _cupIconImage = parts::part<scene::Image>(*this, "Cup");
  scene::Handle<TournamentDashboardTopPanel> self(this);
  // The handler goes through a handle, so a click that arrives after the panel has gone does
  // nothing.
  onClick(clicks_, *this, "Name", scene::whileAlive(self, &TournamentDashboardTopPanel::NameClickListener));
}

// The timer was built on this component, so it is stopped and released while the component still
// exists.
void TournamentDashboardTopPanel::onDestroy() {
  if (timer_) timer_->Stop();
  timer_.reset();
}

// May be called again for another tournament: the state, picture and timer are set anew. Passing
// `now` fixes the instant the remaining time is measured from; without it the helper takes its own
// current time.
void TournamentDashboardTopPanel::Initialize(const DataContainer& data,
                                             std::optional<std::chrono::system_clock::time_point> now) {
  tournamentId_ = data.tournamentId;
  // Dates are in milliseconds and the thirds are reckoned in whole seconds.
  _totalTimeInSeconds = (data.endDate - data.startDate) / 1000;
  parts::write(name_, data.tournamentName);
  if (!data.imageUrl.empty()) SetTournamentImage(data.imageUrl);
  const double remaining = now ? QuillonExtensions::ToRemainingSeconds(data.endDate, *now)
                               : QuillonExtensions::ToRemainingSeconds(data.endDate);
  // The state the layout starts in is green; the first state applied always sets its picture.
  _timerState = TimerState::Green;
  // SetTimerState returns early when the state is already green, so it would not draw green
  // itself. Without this line a panel that was red before would keep the red picture.
  if (scene::Image* image = timerImage_.get(); image && !_timerSprites.empty()) image->setSprite(_timerSprites[0]);
  SetTimerState(remaining);
  if (timer_) timer_->Stop();
  // A duration beyond a float's whole seconds is capped: the countdown never needs it.
  const float duration = static_cast<float>(std::min(remaining, 1.0e7));
  scene::Handle<TournamentDashboardTopPanel> self(this);
  timer_ = std::make_unique<shell::CountDownTimer>(duration, 1.f, *this, scene::whileAlive(self, &TournamentDashboardTopPanel::OnTimerTick));
  // For a tournament that has already ended the timer is made but not started.
  if (duration > 0.f) timer_->Start();
}

void TournamentDashboardTopPanel::SetTimerState(double remaining) {
  const TimerState state = StateFor(_totalTimeInSeconds, remaining);
  if (state == _timerState) return;
  _timerState = state;
  // The enum value doubles as the index into the sprites, so their order in the template must
  // follow the enum, with green first. If the list is too short the state still changes and the
  // old picture stays.
  const auto i = static_cast<std::size_t>(state);
  if (scene::Image* image = timerImage_.get(); image && i < _timerSprites.size()) image->setSprite(_timerSprites[i]);
}

void TournamentDashboardTopPanel::OnTimerTick(float remaining) {
  SetTimerState(remaining);
  // The last tick may fall slightly below zero; the text is clamped to zero while the state above
  // uses the raw value.
  parts::write(timerText_, QuillonExtensions::RemainingSecondsToString(std::max(remaining, 0.f)));
}

void TournamentDashboardTopPanel::SetTournamentImage(const std::string& url) {
  net::PictureCache* cache = tournamentPictures();
  if (!cache) {
    Log::warning("tournaments: no picture cache; the tournament keeps the layout's picture");
    return;
  }
  scene::Handle<TournamentDashboardTopPanel> self(this);
  // The picture may arrive after the panel has gone, or not at all, so the callback holds a handle
  // and gives up on a null picture. In both cases the layout's picture is left alone.
  cache->Get(url, [self](render::BitmapPtr picture) {
    auto* panel = self.get();
    if (!panel || !picture) return;
    scene::Image* cup = panel->_cupIconImage.get();
    if (!cup) return;
    render::Sprite whole;
    whole.name = "tournament/picture";
    // The source rectangle covers the whole bitmap. Its size has to be read here, before the next
    // line moves the picture away.
    whole.source = {0, 0, static_cast<float>(picture->width()), static_cast<float>(picture->height())};
    whole.bitmap = std::move(picture);
    cup->setSprite(std::make_shared<const render::Sprite>(std::move(whole)));
    panel->pictureFromServer_ = true;
  });
}

void TournamentDashboardTopPanel::NameClickListener() {
  if (Tournament* m = model()) m->TournamentNameClickHandler(tournamentId_);
}

std::string TournamentDashboardTopPanel::timerText() const { return parts::read(timerText_); }
std::string TournamentDashboardTopPanel::nameText() const { return parts::read(name_); }

// ---- the player panel ---------------------------------------------------------------------------------------

std::size_t TournamentUserInfo::LevelHolderIndex(std::int32_t level, bool vip) {
  // VIP wins over any level. The thresholds are tested from the top down, so each is the first
  // level of its holder: 50 gives 0, 51 gives 1, 100 still 1, 101 gives 2 and 501 gives 3.
  if (vip) return 4;
  if (level >= 501) return 3;
  if (level >= 101) return 2;
  if (level >= 51) return 1;
  return 0;
}

void TournamentUserInfo::onCreated() {
  // Uses the template's canvas group or adds one, because the fades need it. Alpha 0 keeps the
  // panel invisible until it is shown.
  group_ = node().getComponent<scene::CanvasGroup>();
  if (!group_) group_ = node().addComponent<scene::CanvasGroup>();
  group_->setAlpha(0.f);
  avatar_ = parts::part<scene::RawImage>(*this, "Avatar");
  levelHolder_ = parts::part<scene::Image>(*this, "LevelHolder");
  level_ = parts::part<scene::Text>(*this, "LevelHolder/Level");
  // The layout's level colour is remembered so that a later Initialize for a player without VIP
  // can undo the VIP colour.
  if (scene::Text* t = level_.get()) levelColour_ = t->color();
  vipBadge_ = parts::node(*this, "Vip");
  place_ = parts::part<scene::Text>(*this, "Place/Value");
  total_ = parts::part<scene::Text>(*this, "Total/Value");
  reward_ = parts::part<RewardAnimation>(*this, "Reward");
}

void TournamentUserInfo::Initialize(const DataContainer& data) {
  tourId_ = data.tourId;
  if (scene::RawImage* a = avatar_.get()) a->texture = data.avatar;
  parts::write(level_, std::to_string(data.level));
  parts::activate(vipBadge_, data.isVip);
  if (scene::Text* t = level_.get()) {
    t->setColor(data.isVip ? render::Color(242 / 255.f, 205 / 255.f, 75 / 255.f, 1.f) : levelColour_);
  }
  // The index is stored even when the sprite list is too short for it; only the picture is then
  // left unchanged.
  holder_ = LevelHolderIndex(data.level, data.isVip);
  if (scene::Image* h = levelHolder_.get(); h && holder_ < _levelSprites.size()) h->setSprite(_levelSprites[holder_]);
  parts::write(place_, std::to_string(data.position));
  parts::write(total_, std::to_string(data.score));
  showRewardHint(data.position);
}

// Refreshes just the place and its reward hint; score, level and avatar stay from the last
// Initialize.
void TournamentUserInfo::SetUserPosition(std::int32_t position) {
  parts::write(place_, std::to_string(position));
  showRewardHint(position);
}

void TournamentUserInfo::showRewardHint(std::int32_t position) {
  RewardAnimation* hint = reward_.get();
  if (!hint) return;
  const Tournament* m = model();
  // The reward comes from the ranges held by the model, so those must be set before the place is
  // shown. With no model, or a place of 0 or less, there is no reward and the hint is hidden.
  const auto reward = m && position > 0 ? rewardOfPlace(m->RewardsByRange(), position) : std::nullopt;
  hint->node().setActive(reward.has_value());
  if (!reward) return;
  hint->SetText(*reward);
  // A hint already running only gets its new text, so a changed place does not start the animation
  // over.
  if (!hint->running()) hint->StartAnimation();
}

bool TournamentUserInfo::rewardHintShown() const {
  const RewardAnimation* hint = reward_.get();
  return hint && hint->node().activeSelf();
}

std::string TournamentUserInfo::placeText() const { return parts::read(place_); }
std::string TournamentUserInfo::totalText() const { return parts::read(total_); }
std::string TournamentUserInfo::levelText() const { return parts::read(level_); }

// The actions are taken by value, so they live in the coroutine's frame across the wait. The
// second runs once the fade is over.
Task TournamentUserInfo::show(shell::Action beforeShow, shell::Action afterShow) {
  callIfSet(beforeShow);
  tween::Tween fade = shell::fadeGroup(group_.get(), 1.f, kFadeSeconds).setId(animationId());
  co_await fade;
  callIfSet(afterShow);
}

// Leaves the node in place at alpha 0, so the panel can be shown again.
Task TournamentUserInfo::hide(shell::Action beforeHide, shell::Action afterHide) {
  callIfSet(beforeHide);
  tween::Tween fade = shell::fadeGroup(group_.get(), 0.f, kFadeSeconds).setId(animationId());
  co_await fade;
  callIfSet(afterHide);
}

// ---- a table choice ------------------------------------------------------------------------------------------

std::string_view TournamentRoomItem::RoomName(Room room) {
  // These names are handed to the model to start a game. They differ from the words used in
  // templates: "Prof" there is "professional" here.
  switch (room) {
    case Room::Micro: return "micro";
    case Room::Big: return "big";
    case Room::Prof: return "professional";
  }
  // Reached only by a value outside the enum, which falls back to the smallest table.
  return "micro";
}

void TournamentRoomItem::onCreated() {
  bet_ = parts::part<scene::Text>(*this, "Bet");
  win_ = parts::part<scene::Text>(*this, "Win");
  preview_ = parts::part<scene::Image>(*this, "Preview");
  lock_ = parts::node(*this, "Lock");
  scene::Handle<TournamentRoomItem> self(this);
  onClick(clicks_, *this, "Play", scene::whileAlive(self, &TournamentRoomItem::PlayButtonListener));
}

void TournamentRoomItem::Initialize(const shell::IViewDataContainer* data) {
  // Data of another type, or null, leaves the earlier tournament id; the lock and the amounts are
  // still refreshed below.
  if (const auto* d = dynamic_cast<const table::ChooseTablePopup::DataContainer*>(data)) tournamentId_ = d->tournamentId;
  const link::Account& account = link::Account::current();
  // Only the Prof room can be locked, and a player exactly at kProfessionalLevel may enter.
  state_ = roomType == Room::Prof && account.level < kProfessionalLevel ? State::Locked : State::Unlocked;
  parts::activate(lock_, state_ == State::Locked);
  if (scene::Image* preview = preview_.get()) {
    // A fade left from an earlier opening is stopped first; otherwise it could go on changing the
    // alpha after it is set to 1 below.
    tween::killTarget(preview->lifetimeToken());
    if (state_ == State::Locked) {
      shell::fadeAlpha(scene::Handle<scene::Graphic>(preview), 0.6f, 0.2f, 0.f, tween::kDefaultEase);
    } else {
      preview->setAlpha(1.f);
    }
  }
  const link::GameType type = roomType == Room::Micro ? link::GameType::Micro
                              : roomType == Room::Big ? link::GameType::Big
                                                      : link::GameType::Prof;
  // If the account has no bet for this room the default one is shown instead of failing.
  link::Bet bet{};
  if (auto it = account.bets.find(type); it != account.bets.end()) bet = it->second;
  // The price includes the rake and the win does not: an amount of 100 with a rake of 10 reads 110
  // to play and 200 to win.
  parts::write(bet_, lm::Dashboard_BetText(bet.rake + bet.amount));
  parts::write(win_, fmt::format("{} {}", UpperCase(lm::Tournament_Win()), 2 * bet.amount));
}

void TournamentRoomItem::PlayButtonListener() {
  if (state_ == State::Locked) {
    scene::Node* lock = lock_.get();
    if (!lock) return;
    scene::NodeHandle h(lock);
    // Ends a shake still running before the next starts, so quick taps do not pile shakes on the
    // same lock.
    tween::killTarget(lock->lifetimeToken(), true);
    tween::ShakeOptions options;
    // Strength lies on x alone, so the lock shakes sideways.
    options.strength = {20.f, 0.f, 0.f};
    options.vibrato = 10;
    options.randomness = 90.f;
    // Both functions reach the lock through a handle. If the node goes during the shake, reading
    // gives a zero vector and writing does nothing.
    tween::shake(
        lock->lifetimeToken(), [h] { return h ? h->transform().anchoredPosition() : scene::Vec2{}; },
        [h](scene::Vec2 p) {
          if (auto* n = h.get()) n->transform().setAnchoredPosition(p);
        },
        1.f, options);
    return;
  }
  if (Tournament* m = model()) {
    m->StartGame(std::string(RoomName(roomType)), tournamentId_);
  } else {
    Log::error("tournaments: no tournament model to start a game with");
  }
}

std::string TournamentRoomItem::betText() const { return parts::read(bet_); }
std::string TournamentRoomItem::winText() const { return parts::read(win_); }

// ---- the screen ------------------------------------------------------------------------------------------------

TournamentDashboardScreen::DataContainer TournamentDashboardScreen::DataContainer::Create(
    const TournamentDto& tournament, const ToursGameScore& scores) {
  DataContainer d;
  d.Scores = scores;
  d.tournament = tournament;
  return d;
}

void TournamentDashboardScreen::onCreated() {
  group_ = node().getComponent<scene::CanvasGroup>();
  if (!group_) group_ = node().addComponent<scene::CanvasGroup>();
  group_->setAlpha(0.f);
  top_ = parts::part<TournamentDashboardTopPanel>(*this, "TopPanel");
  games_ = parts::part<TournamentGames>(*this, "Games");
  userInfo_ = parts::part<TournamentUserInfo>(*this, "Player");
  leaderboard_ = parts::part<TournamentLeaderboardTab>(*this, "Leaderboard");
  chooseTable_ = parts::part<table::ChooseTablePopup>(*this, "ChooseTable");
  calculations_ = parts::part<TournamentCalculationsPopup>(*this, "Calculations");
  scene::Handle<TournamentDashboardScreen> self(this);
  onClick(clicks_, *this, "Buttons/Home", scene::whileAlive(self, &TournamentDashboardScreen::HomeButtonListener));
  onClick(clicks_, *this, "Buttons/Rewards", scene::whileAlive(self, &TournamentDashboardScreen::RewardsButtonListener));
  onClick(clicks_, *this, "Buttons/Calculations", scene::whileAlive(self, &TournamentDashboardScreen::CalculationsButtonListener));
  onClick(clicks_, *this, "Buttons/Tables", scene::whileAlive(self, &TournamentDashboardScreen::ShowChooseTablePopup));
}

// A null pointer and data of the wrong type end the same way: an error is logged and nothing is
// filled.
void TournamentDashboardScreen::Initialize(const shell::IViewDataContainer* data) {
  const auto* d = dynamic_cast<const DataContainer*>(data);
  if (!d) {
    Log::error("tournaments: the dashboard was opened without its tournament");
    return;
  }
  // A copy is kept because the position reply and the buttons read the tournament long after the
  // caller's data may be gone.
  data_ = *d;
  const TournamentDto& t = data_.tournament;
  Tournament* m = model();
  // Set before the position is requested, since the player's panel looks up its reward in these
  // ranges when the answer arrives.
  if (m) m->SetRanges(rewardRanges(t.Rewards));

  if (TournamentDashboardTopPanel* top = top_.get()) {
    TournamentDashboardTopPanel::DataContainer panel;
    // A tournament with no name in the current language is shown under the general menu title.
    panel.tournamentName = textInCurrentLanguage(t.Name).value_or(lm::Menu_Tournament());
    panel.startDate = t.StartDate;
    panel.endDate = t.EndDate;
    panel.tournamentId = t.Id;
    panel.imageUrl = t.ImageUrl;
    top->Initialize(panel);
  }
  if (TournamentGames* games = games_.get()) {
    GamesData g;
    g.gamesCount = t.GameCount;
    g.tourId = t.Id;
    g.scores = data_.Scores;
    games->Initialize(g, m ? m->store() : TournamentStore::current());
  }
  // Without a model there is nobody to ask, so the player's panel stays invisible and the
  // leaderboard is not filled.
  if (!m) return;
  TournamentStore& store = m->store();
  // Taken before the request goes out and given back with the reply, so the store can tell which
  // request a standing belongs to.
  const auto ticket = store.BeginStanding(t.Id);
  std::weak_ptr<bool> alive = alive_;
  scene::Handle<TournamentDashboardScreen> self(this);
  const std::string id = t.Id;
  m->requests().UserPosition(
      {std::to_string(link::Account::current().userId), id},
      [self, alive, ticket, id](TournamentUserPositionResponseBody reply) {
        // The standing is stored even if the screen has closed meanwhile; only the view update
        // below depends on the screen being alive. Mind the order: the store takes position then
        // score, UserPositionSuccess score then position, and the compiler would accept a swap.
        if (Tournament* mm = model()) mm->store().SetStanding(id, ticket, {reply.position, reply.score});
        if (alive.expired()) return;
        if (auto* s = self.get()) s->UserPositionSuccess(reply.score, reply.position);
      },
      [id](int status, const std::string&) {
        // A failure is only logged. The rest of the dashboard stays usable, but the player's panel
        // is not shown.
        Log::warning("tournaments: the player's place in {} is not known ({})", id, status);
      });
  // Sent at once, without waiting for the position.
  m->GetToutnamentRooms(id);
}

void TournamentDashboardScreen::UserPositionSuccess(std::int32_t score, std::int32_t position) {
  const TournamentDto& t = data_.tournament;
  Tournament* m = model();
  if (TournamentUserInfo* info = userInfo_.get()) {
    // The account is read when the reply comes, so level and VIP are those of that moment.
    const link::Account& a = link::Account::current();
    TournamentUserInfo::DataContainer d;
    d.avatar = a.avatar;
    d.level = a.level;
    d.isVip = a.isVIP;
    d.tourId = t.Id;
    d.position = position;
    d.score = score;
    info->Initialize(d);
    info->Show();
  }
  if (TournamentLeaderboardTab* tab = leaderboard_.get(); tab && m) {
    // The tab gets its requests and the player's panel before its data, so both are in place when
    // Initialize runs.
    tab->Bind(m->requests(), userInfo_.get());
    LeaderboardTabData d;
    d.tourId = t.Id;
    d.position = position;
    d.rewardsCount = static_cast<std::int32_t>(t.Rewards.size());
    d.gamesCount = t.GameCount;
    tab->Initialize(&d);
  }
  positionReceived_ = true;
}

void TournamentDashboardScreen::ShowChooseTablePopup() {
  table::ChooseTablePopup* popup = chooseTable_.get();
  if (!popup) return;
  // The container lives only for this call, so the popup must copy what it needs during
  // Initialize.
  table::ChooseTablePopup::DataContainer d;
  d.tournamentId = data_.tournament.Id;
  popup->Initialize(&d);
  popup->Show();
}

void TournamentDashboardScreen::HomeButtonListener() {
  // Goes through the model rather than calling hide here, so the model stays in charge of which
  // screen is open.
  if (Tournament* m = model()) m->HideScreen();
}

void TournamentDashboardScreen::RewardsButtonListener() {
  if (Tournament* m = model()) m->RewardButtonClicked(data_.tournament.Id);
}

void TournamentDashboardScreen::CalculationsButtonListener() {
  TournamentCalculationsPopup* popup = calculations_.get();
  if (!popup) return;
  popup->Initialize(model() ? model()->store() : TournamentStore::current());
  popup->Show();
}

Task TournamentDashboardScreen::show(shell::Action beforeShow, shell::Action afterShow) {
  callIfSet(beforeShow);
  // Touches are accepted from the start of the fade, not from its end.
  if (auto* g = group_.get()) g->setBlocksRaycasts(true);
  tween::Tween fade = shell::fadeGroup(group_.get(), 1.f, kFadeSeconds).setId(animationId());
  co_await fade;
  callIfSet(afterShow);
}

Task TournamentDashboardScreen::hide(shell::Action beforeHide, shell::Action afterHide) {
  callIfSet(beforeHide);
  // Touches are cut off before the fade, so a screen on its way out cannot start a game or open a
  // popup.
  if (auto* g = group_.get()) g->setBlocksRaycasts(false);
  if (table::ChooseTablePopup* popup = chooseTable_.get()) popup->Hide();
  tween::Tween fade = shell::fadeGroup(group_.get(), 0.f, kFadeSeconds).setId(animationId());
  co_await fade;
  callIfSet(afterHide);
  // Must stay last: afterHide still runs on a living screen, and nothing may use this component
  // once its node is destroyed.
  node().destroy();
}

}  // namespace tess::tournaments
