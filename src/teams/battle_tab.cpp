/*
 * Runs the team's battle tab: a page with the members' battle rows and a page with the team
 * leaderboard, each with a list for the current battle and one for the past. The pages request
 * their lists, keep the answers in TeamGame, turn them into row data and change the rows while the
 * list is faded out. BattleTab moves between pages and between battles, and shows a hint in place
 * of the content when there is nothing to list. Pages and lists are hidden through their canvas
 * groups, so loading and row animations go on out of sight. Much of the work ends in callbacks,
 * which look their objects up again by handle before touching them.
 */
#include "teams/battle_tab.h"

#include <algorithm>

#include <fmt/format.h>

#include "link/account.h"
#include "link/json_fields.h"
#include "link/team_requests.h"
#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/selectable.h"
#include "platform/scene/while_alive.h"
#include "shell/event_system_manager.h"
#include "shell/node_tweens.h"
#include "teams/team_dashboard.h"
#include "teams/team_game.h"
#include "teams/team_view_parts.h"

namespace tess::teams {

using namespace parts;

namespace lm = LanguageManager;

namespace {

// Asked for afresh at each use rather than kept across a wait, since the controller may be gone
// when an answer arrives or a tween ends. Callers check it for null.
TeamGame* game() { return TeamGame::Instance(); }



// Shown or hidden without deactivating (the rows' tasks keep running): alpha and touches.
void reveal(scene::CanvasGroup* g, bool on) {
  if (!g) return;
  g->setAlpha(on ? 1.f : 0.f);
  g->setBlocksRaycasts(on);
  g->setInteractable(on);
}

void setFill(const scene::Handle<scene::Image>& bar, std::int32_t games, std::int32_t maxGames) {
  if (scene::Image* b = bar.get()) b->setFillAmount(link::battleFill(games, maxGames));
}


// Awaits a my-team list: the rows, or none on a failure (already logged when unreadable).
struct RequestResult {
  // Kept apart from the rows, because the three outcomes differ: not answered yet, failed (no rows
  // value), and answered with an empty list, which is a success.
  bool done = false;
  std::optional<std::vector<link::MemberProgressData>> rows;
  int status = 0;
};

}  // namespace

// ---- the stars-chips widget ---------------------------------------------------------------------------------

void StarsChips::onCreated() {
  _starsIcon = parts::node(*this, "StarsIcon");
  _chipsIcon = parts::node(*this, "ChipsIcon");
  _starsProgressRect = parts::node(*this, "Stars");
  _chipsProgressRect = parts::node(*this, "Chips");
  _starsProgress = part<scene::CanvasGroup>(*this, "Stars");
  _chipsProgress = part<scene::CanvasGroup>(*this, "Chips");
  // Matches _mode being false, which means the stars are in front.
  if (scene::CanvasGroup* c = _chipsProgress.get()) c->setAlpha(0.f);
}

void swapPairs(scene::Node* frontIcon, scene::Node* frontArea, scene::CanvasGroup* frontGroup, scene::Node* backIcon,
               scene::Node* backArea, scene::CanvasGroup* backGroup, float seconds, float backScale) {
  // Swaps two pairs of icon and progress area. "Front" is the pair that comes forward in this
  // call, "back" the one that retires. All four nodes are needed, so one missing node cancels the
  // whole swap, while a missing group just goes without its fade.
  if (!frontIcon || !backIcon || !frontArea || !backArea) return;
  // The positions are read before any tween starts, since each node travels to the other's old
  // place: icons at x 0 and x 60 end at 60 and 0. Read in mid-swap they would be in-between
  // values, which is why presses are blocked below until the scaling ends.
  const scene::Vec2 frontIconAt = frontIcon->transform().anchoredPosition();
  const scene::Vec2 backIconAt = backIcon->transform().anchoredPosition();
  const float frontAreaX = frontArea->transform().anchoredPosition().x;
  const float backAreaX = backArea->transform().anchoredPosition().x;
  // Shared, so the completion callback can hold the block after this function has returned.
  auto block = std::make_shared<InputBlock>();
  if (EventSystemManager* input = EventSystemManager::Instance()) *block = input->Block();
  backIcon->setSiblingIndex(1);
  // The block goes with the scale's end, or with the tween when the widget goes mid-swap.
  shell::scaleTo(frontIcon, {1, 1, 1}, seconds).setEase(tween::Ease::OutExpo).onComplete([block] { block->release(); });
  shell::moveAnchored(frontIcon, backIconAt, seconds);
  shell::scaleTo(backIcon, {backScale, backScale, 1}, seconds).setEase(tween::Ease::OutExpo);
  shell::moveAnchored(backIcon, frontIconAt, seconds);
  shell::moveAnchoredX(frontArea, backAreaX, seconds);
  shell::moveAnchoredX(backArea, frontAreaX, seconds);
  // The retiring area is gone after 0.2 seconds and the other starts to appear at 0.25, so the two
  // texts don't overlap while the areas cross.
  if (backGroup) shell::fadeGroup(backGroup, 0.f, 0.2f);
  if (frontGroup) shell::fadeGroup(frontGroup, 1.f, 0.25f).setDelay(0.25f);
}

void StarsChips::Switch() {
  if (_disabled) return;
  // Chips come to the front while the stars are in front.
  if (!_mode) {
    swapPairs(_chipsIcon.get(), _chipsProgressRect.get(), _chipsProgress.get(), _starsIcon.get(),
              _starsProgressRect.get(), _starsProgress.get(), kSwapSeconds, kBackIconScale);
  } else {
    swapPairs(_starsIcon.get(), _starsProgressRect.get(), _starsProgress.get(), _chipsIcon.get(),
              _chipsProgressRect.get(), _chipsProgress.get(), kSwapSeconds, kBackIconScale);
  }
  // True means the chips are in front. FadeSwitch reads and flips the same flag, so both ways of
  // switching agree on which side is showing.
  _mode = !_mode;
}

// Changes just the transparency and leaves the icons in place. It blocks no input, because the
// rows call it on a timer and not on a press.
void StarsChips::FadeSwitch() {
  scene::CanvasGroup* out = _mode ? _chipsProgress.get() : _starsProgress.get();
  scene::CanvasGroup* in = _mode ? _starsProgress.get() : _chipsProgress.get();
  if (out) shell::fadeGroup(out, 0.f, 0.2f);
  if (in) shell::fadeGroup(in, 1.f, 0.25f).setDelay(0.25f);
  _mode = !_mode;
}

void StarsChips::DisableChips() {
  // Hiding the nodes isn't enough: without the flag a later Switch would bring the hidden chips
  // forward and fade the stars out.
  _disabled = true;
  activate(_chipsIcon, false);
  activate(_chipsProgressRect, false);
}

float StarsChips::starsAlpha() const {
  const scene::CanvasGroup* g = _starsProgress.get();
  return g ? g->alpha() : 0.f;
}
float StarsChips::chipsAlpha() const {
  const scene::CanvasGroup* g = _chipsProgress.get();
  return g ? g->alpha() : 0.f;
}

// ---- the battle widget -------------------------------------------------------------------------------------

void BattleStars::onCreated() {
  _starsIcon = parts::node(*this, "StarsIcon");
  _battleIcon = parts::node(*this, "BattleIcon");
  // Each icon is kept twice, as a node to move and scale and as an image to tint.
  _starsBack = part<scene::Image>(*this, "StarsIcon");
  _battleBack = part<scene::Image>(*this, "BattleIcon");
  _starsArea = parts::node(*this, "Stars");
  _battleArea = parts::node(*this, "Battle");
  _starsGroup = part<scene::CanvasGroup>(*this, "Stars");
  _battleGroup = part<scene::CanvasGroup>(*this, "Battle");
  _starsCount = part<scene::Text>(*this, "Stars/Count");
  _battleProgress = part<scene::Text>(*this, "Battle/Text");
  _battleBar = part<scene::Image>(*this, "Battle/Bar/Fill");
  onClick(_disposables, *this, &node(), &BattleStars::OnButtonClick);
}

void BattleStars::onDestroy() { _disposables.clear(); }

// Two sources feed the widget: the team's battle info gives the numbers, the battle updates give
// the colours. The bag also holds the press from onCreated, so it isn't cleared here, and each
// call adds another pair of subscriptions. Call it once for a widget.
void BattleStars::Initialize() {
  TeamGame* g = game();
  if (!g) return;
  scene::Handle<BattleStars> self(this);
  _disposables += g->TeamBattleInfo().subscribe([self](const std::optional<link::TeamInfoResponseBody::BattleInfo>& info) {
    BattleStars* w = self.get();
    const TeamGame* now = game();
    if (!w || !info || !now) return;
    // The limit comes from the team data and not from the battle info, and counts as 0 while that
    // data is absent. With 12 games and a limit of 40 the text reads "12 / 40".
    const int maxGames = now->TeamData() ? now->TeamData()->configs.maxGames : 0;
    write(w->_starsCount, std::to_string(info->stars));
    write(w->_battleProgress, fmt::format("{} / {}", info->games, maxGames));
    setFill(w->_battleBar, info->games, maxGames);
  });
  _disposables += g->BattleUpdates().subscribe([self](const std::optional<link::BattleUpdates>& updates) {
    BattleStars* w = self.get();
    if (!w || !updates) return;
    // At 9 games of 10 the icons are red and yellow; at 10 of 10 none is left and both turn gray.
    const bool left = updates->games < updates->maxGames;
    if (scene::Image* b = w->_battleBack.get()) b->setColor(left ? kRed : kGray);
    if (scene::Image* b = w->_starsBack.get()) b->setColor(left ? kYellow : kGray);
  });
}

void BattleStars::OnButtonClick() {
  // The stars come to the front while the battle games are in front, and back.
  if (!_mode) {
    // False means the battle games are in front, so the stars are passed first as the pair coming
    // forward. The timing and icon scale are those of StarsChips, so both widgets move alike.
    swapPairs(_starsIcon.get(), _starsArea.get(), _starsGroup.get(), _battleIcon.get(), _battleArea.get(),
              _battleGroup.get(), StarsChips::kSwapSeconds, StarsChips::kBackIconScale);
  } else {
    swapPairs(_battleIcon.get(), _battleArea.get(), _battleGroup.get(), _starsIcon.get(), _starsArea.get(),
              _starsGroup.get(), StarsChips::kSwapSeconds, StarsChips::kBackIconScale);
  }
  _mode = !_mode;
}

std::string BattleStars::starsText() const { return read(_starsCount); }
std::string BattleStars::battleText() const { return read(_battleProgress); }
float BattleStars::battleFill() const {
  const scene::Image* b = _battleBar.get();
  return b ? b->fillAmount() : 0.f;
}
render::Color BattleStars::battleBackground() const {
  const scene::Image* b = _battleBack.get();
  return b ? b->color() : render::Color{};
}

// ---- a member's battle row ----------------------------------------------------------------------------------

void MemberProgressItem::onCreated() {
  _placeText = part<scene::Text>(*this, "Place");
  _levelArea = parts::node(*this, "Level");
  _levelText = part<scene::Text>(*this, "Level/Text");
  _userNameText = part<scene::Text>(*this, "Name");
  _roleText = part<scene::Text>(*this, "Role");
  _avatarBackground = part<scene::Image>(*this, "AvatarBackground");
  _avatarImage = part<scene::RawImage>(*this, "AvatarBackground/Avatar");
  _gamesBar = part<scene::Image>(*this, "Games/Bar/Fill");
  _gamesText = part<scene::Text>(*this, "Games/Text");
  _starsChips = part<StarsChips>(*this, "StarsChips");
  _starsText = part<scene::Text>(*this, "StarsChips/Stars/Count");
  starsProgress_txt = part<scene::Text>(*this, "StarsChips/Stars/Label");
  _prizeText = part<scene::Text>(*this, "StarsChips/Chips/Count");
  write(starsProgress_txt, lm::Dashboard_StarsProgress());
  scene::Handle<MemberProgressItem> self(this);
  // Just the translated texts are written again; names and numbers don't depend on the language.
  clicks_ += lm::OnLanguageChange().subscribe([self] {
    MemberProgressItem* item = self.get();
    if (!item) return;
    write(item->starsProgress_txt, lm::Dashboard_StarsProgress());
    item->writeRole();
  });
  onClick(clicks_, *this, &node(), &MemberProgressItem::ButtonListener);
}

void MemberProgressItem::onDestroy() {
  // The prize loop has no end of its own and uses this row's members, so it has to stop before the
  // row goes.
  prize_.stop();
  _disposables.clear();
  clicks_.clear();
}

void MemberProgressItem::ReInitialize(const shell::IViewDataContainer* data) {
  // Initialize starts the loop for a row with a prize but doesn't stop one for a row without.
  // Stopping it first keeps a reused row from flipping to the chips of its former member.
  prize_.stop();
  Initialize(data);
}

void MemberProgressItem::Initialize(const shell::IViewDataContainer* data) {
  // A null pointer or data of another type gives null here; the row is then left as it was and the
  // problem is logged.
  const auto* entry = dynamic_cast<const MemberProgressRow*>(data);
  if (!entry) {
    Log::error("teams: a battle row without its data");
    return;
  }
  const link::MemberProgressData& row = entry->row;
  _userId = row.userId;
  // Drops the former member's avatar subscription, so a picture that arrives late can't land in
  // this row. Presses and language changes live in clicks_ and survive.
  _disposables.clear();
  const TeamGame* g = game();
  // Null when the member is no longer in the team, or when there is no controller. The row is then
  // drawn as a user who left, but keeps its place, games and stars.
  const link::TeamMemberInfo* member = g ? g->GetMemberInfo(row.userId) : nullptr;
  scene::Node* leftAvatar = node().find("AvatarBackground/LeftAvatar");
  if (member) {
    write(_levelText, std::to_string(member->level));
    activate(_levelArea, true);
    write(_userNameText, member->name);
    if (scene::Image* bg = _avatarBackground.get()) bg->setColor(render::Color::rgb(0x2E7D4F));
    if (scene::RawImage* a = _avatarImage.get()) a->node().setActive(true);
    if (leftAvatar) leftAvatar->setActive(false);
    if (const auto* picture = g->Avatar(row.userId)) {
      scene::Handle<scene::RawImage> image = _avatarImage;
      _disposables += picture->subscribe([image](const render::BitmapPtr& bitmap) {
        // The picture can arrive after the row is filled. An empty bitmap is skipped, so the
        // texture already there stays.
        if (scene::RawImage* i = image.get(); i && bitmap) i->texture = bitmap;
      });
    }
    _userLeft = false;
  } else {
    write(_userNameText, "Left User");
    if (scene::Image* bg = _avatarBackground.get()) bg->setColor(render::Color(0.f, 0.f, 0.f, 0.2f));
    if (scene::RawImage* a = _avatarImage.get()) a->node().setActive(false);
    if (leftAvatar) leftAvatar->setActive(true);
    activate(_levelArea, false);
    _userLeft = true;
  }
  // Has to follow the branches above, because it reads _userId and _userLeft.
  writeRole();
  write(_placeText, std::to_string(row.position));
  setFill(_gamesBar, row.games, row.maxGames);
  write(_starsText, std::to_string(row.stars));
  write(_gamesText, fmt::format("{} / {}", row.games, row.maxGames));
  // A prize of 500 is written behind the chips icon and the loop starts alternating it with the
  // stars. Without a prize the chips side is switched off and the stars stay.
  if (row.prize > 0) {
    write(_prizeText, std::to_string(row.prize));
    prize_ = startTask(prizeLoop());
  } else if (StarsChips* s = _starsChips.get()) {
    s->DisableChips();
  }
}

void MemberProgressItem::writeRole() {
  if (_userLeft) {
    write(_roleText, "Leave");
    return;
  }
  const TeamGame* g = game();
  // The member is looked up again instead of keeping a pointer from Initialize, since this also
  // runs on later language changes. If the lookup fails, the text already shown stays.
  const link::TeamMemberInfo* member = g ? g->GetMemberInfo(_userId) : nullptr;
  if (member) write(_roleText, member->leader ? lm::Team_Leader() + "icon" : lm::Team_Member());
}

Task MemberProgressItem::prizeLoop() {
  for (;;) {
    // The wait comes first, so the side in front is shown for a full kPrizeSeconds before the
    // first switch.
    WaitSeconds wait{kPrizeSeconds};
    co_await wait;
    if (StarsChips* s = _starsChips.get()) s->FadeSwitch();
  }
}

void MemberProgressItem::ButtonListener() {
  // A user who left has no member info to open a profile from.
  if (_userLeft) return;
  const TeamGame* g = game();
  const link::TeamMemberInfo* member = g ? g->GetMemberInfo(_userId) : nullptr;
  if (member) showMemberProfile(*member);
}

std::string MemberProgressItem::placeText() const { return read(_placeText); }
std::string MemberProgressItem::nameText() const { return read(_userNameText); }
std::string MemberProgressItem::roleText() const { return read(_roleText); }
std::string MemberProgressItem::starsText() const { return read(_starsText); }
std::string MemberProgressItem::gamesText() const { return read(_gamesText); }
std::string MemberProgressItem::prizeText() const { return read(_prizeText); }
float MemberProgressItem::gamesFill() const {
  const scene::Image* b = _gamesBar.get();
  return b ? b->fillAmount() : 0.f;
}

// ---- my team ------------------------------------------------------------------------------------------------

std::vector<link::MemberProgressData> MyTeamTab::Order(std::vector<link::MemberProgressData> rows,
                                                       std::vector<link::MemberProgressData>* starOrder) {
  // Sorts by stars, then moves active members ahead and numbers the result. Both steps are stable,
  // so equal stars keep the order of the answer. With A active at 5 stars, B inactive at 9 and C
  // active at 7, the sort gives B, C, A and the returned list is C 1, A 2, B 3. starOrder, when
  // asked for, gets B 3, C 1, A 2.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.stars > b.stars; });
  std::vector<link::MemberProgressData> ordered = rows;
  std::stable_partition(ordered.begin(), ordered.end(), [](const auto& r) { return r.active; });
  for (std::size_t i = 0; i < ordered.size(); ++i) ordered[i].position = static_cast<std::int32_t>(i) + 1;
  if (starOrder) {
    // The same rows with the same numbers, in star order.
    for (auto& r : rows) {
      for (const auto& o : ordered) {
        // The user id alone isn't relied on: if an answer holds two rows for one user, their
        // stars, activity and games tell them apart. Rows equal in all four take the number of the
        // first.
        if (o.userId == r.userId && o.stars == r.stars && o.active == r.active && o.games == r.games) {
          r.position = o.position;
          break;
        }
      }
    }
    *starOrder = std::move(rows);
  }
  return ordered;
}

void MyTeamTab::onCreated() {
  // The outer groups say which battle is showing, the inner ones are faded on a reload. Keeping
  // them apart lets a hidden list reload without becoming visible.
  _currentView = part<scene::CanvasGroup>(*this, "Current");
  _pastView = part<scene::CanvasGroup>(*this, "Past");
  _current = part<scene::CanvasGroup>(*this, "Current/List");
  _past = part<scene::CanvasGroup>(*this, "Past/List");
  _currentList = part<shell::VerticalScrollView>(*this, "Current/List");
  _pastList = part<shell::VerticalScrollView>(*this, "Past/List");
  _rewardInfo = parts::node(*this, "Past/Reward");
  _rewardChipCount = part<scene::Text>(*this, "Past/Reward/Count");
  // The loading ring is optional in a layout.
  if (scene::Node* n = node().find("Loader")) _loader = scene::Handle<shell::ButtonLoader>(n->getComponent<shell::ButtonLoader>());
  activate(_rewardInfo, false);
  reveal(_pastView.get(), false);
}

void MyTeamTab::onDestroy() {
  // The load resumes into this tab's members after each wait, so it is stopped before the rest is
  // torn down.
  loading_.stop();
  alive_.reset();
  Tab::onDestroy();
}

void MyTeamTab::Initialize() {
  if (shell::ButtonLoader* l = _loader.get()) l->StartLoading();
  loading_ = startTask(loadBoth());
}

Task MyTeamTab::loadBoth() {
  // The lists load one after the other. A failed current load ends normally, so the past one is
  // requested either way.
  co_await loadCurrent();
  co_await loadPast();
}

namespace {
// Hands the request's answer to `out`.
link::TeamRequests::MemberRowsSuccess into(std::shared_ptr<RequestResult> out) {
  // The success callback carries no status, so 200 is filled in. The whole result is assigned at
  // once, which makes done appear together with the rows.
  return [out](std::vector<link::MemberProgressData> rows) { *out = {true, std::move(rows), 200}; };
}
link::TeamRequests::Failure failedInto(std::shared_ptr<RequestResult> out) {
  return [out](std::string, int status) { *out = {true, std::nullopt, status}; };
}
}  // namespace

Task MyTeamTab::loadCurrent() {
  TeamGame* g = game();
  if (!g || !g->requests()) co_return;
  // Shared with both callbacks, so an answer that comes after the task was stopped still has a
  // valid place to write to.
  auto result = std::make_shared<RequestResult>();
  link::TeamRequests* requests = g->requests();
  requests->GetMyTeamCurrent(into(result), failedInto(result));
  WaitUntil answered{[result] { return result->done; }};
  co_await answered;
  std::optional<std::vector<link::MemberProgressData>> rows = std::move(result->rows);
  // A failure leaves the rows on screen untouched, cancels the loading ring and tells the battle
  // tab, which takes its hints down.
  if (!rows) {
    Log::info("teams: the current battle rows failed (status {}); the list stays", result->status);
    stopLoader(false);
    CurrentDataFail.raise();
    co_return;
  }
  // The rows are exchanged after the list has faded out, so the change isn't seen.
  tween::Tween out = shell::fadeGroup(_current.get(), 0.f, kFadeSeconds);
  co_await out;
  std::vector<link::MemberProgressData> starOrder;
  std::vector<link::MemberProgressData> ordered = Order(std::move(*rows), &starOrder);
  // The controller gets the rows in star order while the list shows active members first; both
  // carry the same place numbers.
  if (TeamGame* now = game()) now->SetCurrentBattleData(std::move(starOrder));
  fill(_currentList.get(), ordered);
  stopLoader(true);
  shell::fadeGroup(_current.get(), 1.f, kFadeSeconds);
  // Raised after SetCurrentBattleData, because BattleTab::OnBattleData reads the rows back from
  // the controller.
  CurrentDataSuccess.raise();
}

Task MyTeamTab::loadPast() {
  TeamGame* g = game();
  if (!g || !g->requests()) co_return;
  auto result = std::make_shared<RequestResult>();
  link::TeamRequests* requests = g->requests();
  requests->GetMyTeamPast(into(result), failedInto(result));
  WaitUntil answered{[result] { return result->done; }};
  co_await answered;
  std::optional<std::vector<link::MemberProgressData>> rows = std::move(result->rows);
  if (!rows) {
    Log::info("teams: the past battle rows failed (status {}); the list stays", result->status);
    PastDataFail.raise();
    co_return;
  }
  // Unlike the current load, this reports success before the rows are stored and shown, so a
  // listener can't yet find them in PastBattleData.
  PastDataSuccess.raise();
  tween::Tween out = shell::fadeGroup(_past.get(), 0.f, kFadeSeconds);
  co_await out;
  std::vector<link::MemberProgressData> ordered = Order(std::move(*rows));
  // Prizes of 300, 0 and 200 add up to 500 and show the reward line with that number. A sum of 0
  // hides the line again if an earlier load had shown it.
  std::int64_t prizes = 0;
  for (const auto& r : ordered) prizes += r.prize;
  if (TeamGame* now = game()) now->PastBattleData = ordered;
  fill(_pastList.get(), ordered);
  if (prizes > 0) {
    if (scene::Node* reward = _rewardInfo.get()) {
      reward->setAsLastSibling();
      reward->setActive(true);
    }
    write(_rewardChipCount, fmt::format("{} {}", prizes, lm::Dashboard_TeamRewardCount()));
  } else {
    activate(_rewardInfo, false);
  }
  shell::fadeGroup(_past.get(), 1.f, kFadeSeconds);
}

void MyTeamTab::fill(shell::VerticalScrollView* list, const std::vector<link::MemberProgressData>& rows) {
  if (!list) return;
  auto data = std::make_shared<shell::DataList>();
  for (const auto& r : rows) {
    // The entry type has to match the row component: MemberProgressItem::Initialize casts back to
    // MemberProgressRow and gives up on anything else.
    auto entry = std::make_shared<MemberProgressRow>();
    entry->row = r;
    data->push_back(entry);
  }
  list->ClearItems();
  list->Initialize<MemberProgressItem>(std::move(data), shell::RowTemplate(kRowTemplate));
}

void MyTeamTab::stopLoader(bool done) {
  shell::ButtonLoader* l = _loader.get();
  if (!l) return;
  // The ring finishes in three steps: complete or cancel, hide, then reset for the next use. Each
  // step starts when the one before has ended and looks the ring up again, since it may be gone by
  // then.
  scene::Handle<shell::ButtonLoader> h(l);
  (done ? l->CompleteLoading() : l->CancelLoading()).onComplete([h] {
    if (auto* a = h.get()) {
      a->Hide().onComplete([h] {
        if (auto* b = h.get()) b->ResetLoader();
      });
    }
  });
}

void MyTeamTab::SwitchToCurrent() {
  // True means the past battle is showing. Pressing the side already shown does nothing, so it
  // causes no extra request.
  if (!_mode) return;
  // Coming back to the current battle loads it again, as its numbers can still change. The old
  // rows stay visible until the answer arrives.
  loading_ = startTask(loadCurrent());
  reveal(_pastView.get(), false);
  reveal(_currentView.get(), true);
  _mode = false;
}

void MyTeamTab::SwitchToPast() {
  // The past list is shown as loaded by Initialize, without another request.
  if (_mode) return;
  reveal(_currentView.get(), false);
  reveal(_pastView.get(), true);
  _mode = true;
}

bool MyTeamTab::rewardShown() const { return switchedOn(_rewardInfo); }
std::string MyTeamTab::rewardText() const { return read(_rewardChipCount); }

// ---- a leaderboard row --------------------------------------------------------------------------------------

void LeaderboardItem::onCreated() {
  _background = scene::Handle<scene::Image>(node().getComponent<scene::Image>());
  _placeText = part<scene::Text>(*this, "Place");
  _nameText = part<scene::Text>(*this, "Name");
  _playersText = part<scene::Text>(*this, "Players");
  _gamesBar = part<scene::Image>(*this, "Games/Bar/Fill");
  _gamesText = part<scene::Text>(*this, "Games/Text");
  _starsChips = part<StarsChips>(*this, "StarsChips");
  _starsText = part<scene::Text>(*this, "StarsChips/Stars/Count");
  starsProgress_txt = part<scene::Text>(*this, "StarsChips/Stars/Label");
  _prizeText = part<scene::Text>(*this, "StarsChips/Chips/Count");
  write(starsProgress_txt, lm::Dashboard_StarsProgress());
  scene::Handle<LeaderboardItem> self(this);
  _disposables += lm::OnLanguageChange().subscribe([self] {
    LeaderboardItem* item = self.get();
    if (!item) return;
    write(item->starsProgress_txt, lm::Dashboard_StarsProgress());
    // Before Initialize there is no player count to write, so a language change at that point
    // skips the line.
    if (item->initialized_) write(item->_playersText, fmt::format("{} {}", item->usersCount_, lm::Dashboard_PlayersText()));
  });
}

void LeaderboardItem::onDestroy() { _disposables.clear(); }

void LeaderboardItem::Initialize(const shell::IViewDataContainer* data) {
  const auto* entry = dynamic_cast<const LeaderboardRow*>(data);
  if (!entry) {
    Log::error("teams: a leaderboard row without its data");
    return;
  }
  const link::LeaderboardTeamData& t = entry->team;
  write(_placeText, std::to_string(t.position));
  write(_nameText, t.name);
  write(_starsText, std::to_string(t.stars));
  write(_gamesText, fmt::format("{} / {}", t.games, t.maxGames));
  usersCount_ = t.usersCount;
  initialized_ = true;
  write(_playersText, fmt::format("{} {}", t.usersCount, lm::Dashboard_PlayersText()));
  setFill(_gamesBar, t.games, t.maxGames);
  write(_prizeText, std::to_string(t.prize));
  // The prize is written even when it is 0; switching the chips off then keeps it out of sight.
  if (t.prize <= 0) {
    if (StarsChips* s = _starsChips.get()) s->DisableChips();
  }
  // Only the transparency changes, the colour stays the layout's. Other teams are set to 0
  // explicitly, so a row used again doesn't keep the tint of the player's own team.
  if (scene::Image* bg = _background.get()) bg->setColor(bg->color().withAlpha(entry->own ? kOwnAlpha : 0.f));
}

std::string LeaderboardItem::placeText() const { return read(_placeText); }
std::string LeaderboardItem::nameText() const { return read(_nameText); }
std::string LeaderboardItem::gamesText() const { return read(_gamesText); }
std::string LeaderboardItem::playersText() const { return read(_playersText); }
float LeaderboardItem::gamesFill() const {
  const scene::Image* b = _gamesBar.get();
  return b ? b->fillAmount() : 0.f;
}
float LeaderboardItem::tint() const {
  const scene::Image* b = _background.get();
  return b ? b->color().a : 0.f;
}

// ---- the leaderboards ---------------------------------------------------------------------------------------

void LeaderboardTab::onCreated() {
  _currentView = part<scene::CanvasGroup>(*this, "Current");
  _pastView = part<scene::CanvasGroup>(*this, "Past");
  _current = part<scene::CanvasGroup>(*this, "Current/List");
  _past = part<scene::CanvasGroup>(*this, "Past/List");
  _currentList = part<shell::VerticalScrollView>(*this, "Current/List");
  _pastList = part<shell::VerticalScrollView>(*this, "Past/List");
  reveal(_pastView.get(), false);
}

void LeaderboardTab::Initialize() {
  TeamGame* g = game();
  if (!g || !g->requests()) return;
  requestCurrent();
  // The callbacks can run after the tab is gone. They test this token first and then the handle
  // before calling into the tab.
  std::weak_ptr<int> alive = alive_;
  scene::Handle<LeaderboardTab> self(this);
  // The past list's tag goes out only while the controller holds the list it stands for.
  g->requests()->pastLeaderboardKept = [] {
    const TeamGame* now = game();
    // With no copy held, the request goes out without its tag and the full list comes back, rather
    // than a 304 that GetPastSuccess would have nothing to fill from.
    return now && !now->PastLeaderboardData.empty();
  };
  g->requests()->GetLeaderboardPast(
      [self, alive](link::TeamRequests::Leaderboard teams, int status) {
        if (alive.expired()) return;
        if (auto* t = self.get()) t->GetPastSuccess(std::move(teams), status);
      },
      [](std::string, int status) { Log::info("teams: the past leaderboard failed (status {}); the list stays", status); });
}

void LeaderboardTab::requestCurrent() {
  TeamGame* g = game();
  if (!g || !g->requests()) return;
  // Numbers the requests so that the newest one wins. If requests 1 and 2 are both under way, the
  // answer to 1 is dropped whenever it arrives, because currentRequest_ is already 2.
  const int request = ++currentRequest_;
  std::weak_ptr<int> alive = alive_;
  scene::Handle<LeaderboardTab> self(this);
  g->requests()->GetLeaderBoardCurrent(
      [self, alive, request](link::TeamRequests::Leaderboard teams) {
        if (alive.expired()) return;
        LeaderboardTab* t = self.get();
        if (!t || request != t->currentRequest_) return;  // a later request supersedes it
        t->GetCurrentSuccess(std::move(teams));
      },
      [](std::string, int status) { Log::info("teams: the leaderboard failed (status {}); the list stays", status); });
}

void LeaderboardTab::GetCurrentSuccess(std::vector<link::LeaderboardTeamData> teams) {
  // The controller takes a copy here, since the list itself is moved into show on the next step.
  if (TeamGame* g = game()) g->CurrentLeaderboardData = teams;
  show(false, std::move(teams));
}

void LeaderboardTab::GetPastSuccess(std::vector<link::LeaderboardTeamData> teams, int status) {
  TeamGame* g = game();
  // Status 304 is HTTP's "not modified" and comes without a body, so the teams argument is ignored
  // here.
  if (status == 304) {
    // Not modified: the controller's copy of the last full answer.
    if (g) show(true, g->PastLeaderboardData);
    return;
  }
  if (g) g->PastLeaderboardData = teams;
  show(true, std::move(teams));
}

void LeaderboardTab::show(bool past, std::vector<link::LeaderboardTeamData> teams) {
  scene::CanvasGroup* group = past ? _past.get() : _current.get();
  const TeamGame* g = game();
  // Without team info the id is -1, which marks no row as the player's own.
  const int own = g && g->TeamInfo() ? g->TeamInfo()->teamId : -1;
  auto data = std::make_shared<shell::DataList>();
  int ownIndex = -1;
  for (std::size_t i = 0; i < teams.size(); ++i) {
    auto entry = std::make_shared<LeaderboardRow>();
    entry->team = std::move(teams[i]);
    // The place is the position in the answer, counted from 1, and replaces the one in the data.
    // If the player's team is third, its row shows 3 and ownIndex is 2.
    entry->team.position = static_cast<std::int32_t>(i) + 1;
    entry->own = entry->team.teamId == own;
    if (entry->own && ownIndex < 0) ownIndex = static_cast<int>(i);
    data->push_back(entry);
  }
  scene::Handle<shell::VerticalScrollView> list = past ? _pastList : _currentList;
  scene::Handle<scene::CanvasGroup> handle(group);
  // The rows are exchanged when the fade-out ends. The list and its group are held by handle
  // because either may go during the fade, and the lambda is mutable so it can move the row data
  // into the list.
  shell::fadeGroup(group, 0.f, kFadeSeconds).onComplete([list, handle, data, ownIndex]() mutable {
    shell::VerticalScrollView* l = list.get();
    if (!l) return;
    l->ClearItems();
    if (ownIndex >= 0) {
      l->Initialize<LeaderboardItem>(std::move(data), shell::RowTemplate(kRowTemplate), ownIndex);
    } else {
      l->Initialize<LeaderboardItem>(std::move(data), shell::RowTemplate(kRowTemplate));
    }
    shell::fadeGroup(handle.get(), 1.f, kFadeSeconds);
  });
}

void LeaderboardTab::SwitchToCurrent() {
  // The same rule as on the members' page: returning to the current battle requests it again, the
  // past list is shown as it is.
  if (!_mode) return;
  requestCurrent();
  reveal(_pastView.get(), false);
  reveal(_currentView.get(), true);
  _mode = false;
}

void LeaderboardTab::SwitchToPast() {
  if (_mode) return;
  reveal(_currentView.get(), false);
  reveal(_pastView.get(), true);
  _mode = true;
}

// ---- the battle tab -----------------------------------------------------------------------------------------

namespace {
// Used by headerPicture when the layout gives no pictures: red for the current battle, cream for
// the past one.
constexpr render::Color kRedHeader = render::Color::rgb(0xC8372D);
constexpr render::Color kCreamHeader = render::Color::rgb(0xE9D9B4);
}  // namespace

void BattleTab::onCreated() {
  _myTeamTab = part<MyTeamTab>(*this, "Content/MyTeam");
  _leaderboardTab = part<LeaderboardTab>(*this, "Content/Leaderboard");
  _battleContent = part<scene::CanvasGroup>(*this, "Content");
  _selectedTabImage = part<scene::Image>(*this, "Header/Highlight");
  if (scene::Image* h = _selectedTabImage.get(); h && _redButtonSprite) {
    h->setSprite(_redButtonSprite);
    // White leaves the picture in its own colours instead of tinting it.
    h->setColor(render::Color::white());
  }
  _currentButton = part<scene::Button>(*this, "Battles/Current");
  _pastButton = part<scene::Button>(*this, "Battles/Past");
  _currentButtonImage = part<scene::Image>(*this, "Battles/Current/Back");
  _pastButtonImage = part<scene::Image>(*this, "Battles/Past/Back");
  // The layout's colours are remembered before select dims a button, so that it can bring them
  // back later.
  if (scene::Image* i = _currentButtonImage.get()) currentColor_ = i->color();
  if (scene::Image* i = _pastButtonImage.get()) pastColor_ = i->color();
  _dot1 = part<scene::CanvasGroup>(*this, "Battles/Dots/Current");
  _dot2 = part<scene::CanvasGroup>(*this, "Battles/Dots/Past");
  _fillYourTeamFtue = parts::node(*this, "FillYourTeam");
  _justHoldFtue = parts::node(*this, "JustHold");
  activate(_fillYourTeamFtue, false);
  activate(_justHoldFtue, false);
  onClick(_disposables, *this, node().find("Header/MyTeam"), &BattleTab::MyTeamButtonListener);
  onClick(_disposables, *this, node().find("Header/Leaderboard"), &BattleTab::LeaderboardButtoListener);
  onClick(_disposables, *this, node().find("Battles/Current"), &BattleTab::CurrentButtonListener);
  onClick(_disposables, *this, node().find("Battles/Past"), &BattleTab::PastButtonListener);
}

void BattleTab::onDestroy() {
  _disposables.clear();
  Tab::onDestroy();
}

void BattleTab::Initialize() {
  MyTeamTab* my = _myTeamTab.get();
  if (my) {
    scene::Handle<BattleTab> self(this);
    // Subscribed before the page starts loading, so its first result can't be missed.
    _disposables += my->CurrentDataSuccess.subscribe(scene::whileAlive(self, &BattleTab::OnBattleData));
    _disposables += my->CurrentDataFail.subscribe(scene::whileAlive(self, &BattleTab::hideHints));
    my->Initialize();
  }
  if (LeaderboardTab* board = _leaderboardTab.get()) {
    // Hidden but still active, so the leaderboard loads while the members' page is in front.
    reveal(board->CanvasGroup(), false);
    board->Initialize();
  }
  // Sets _currentMode, which the listener below reads to pick the battle to show.
  select(false);
  // Relies on _mode still being false: the listener then reveals the members' page, slides the
  // marker over and sets _mode to true.
  MyTeamButtonListener();
}

void BattleTab::OnBattleData() {
  const TeamGame* g = game();
  // The hint needs all three: no current rows, no past rows and a team of at most kHintMembers.
  // One past battle is enough to show the lists instead.
  const bool never = g && g->CurrentBattleData().empty() && g->PastBattleData.empty() && g->MembersCount() <= kHintMembers;
  if (never) {
    if (scene::Node* d = node().find("FillYourTeam/Description")) {
      if (auto* t = d->getComponent<scene::Text>()) t->setText(lm::Dashboard_FillYourTeamDescription());
    }
    // The two hints exclude each other: the leader is asked to fill the team, other members are
    // told to hold on.
    activate(_fillYourTeamFtue, g->IsLeader());
    activate(_justHoldFtue, !g->IsLeader());
    shell::fadeGroup(_battleContent.get(), 0.f, kContentFadeSeconds);
  } else {
    // The content may still be transparent from an earlier hint, so it is faded in whenever there
    // is something to show.
    shell::fadeGroup(_battleContent.get(), 1.f, kContentFadeSeconds);
    hideHints();
  }
}

void BattleTab::hideHints() {
  activate(_fillYourTeamFtue, false);
  activate(_justHoldFtue, false);
}

// The marker under the tabs slides over to the other tab; input waits until it rests.
void BattleTab::slideSelectedTabMarker() {
  auto block = std::make_shared<InputBlock>();
  if (EventSystemManager* input = EventSystemManager::Instance()) *block = input->Block();
  if (scene::Image* h = _selectedTabImage.get()) {
    // The two tabs lie at mirrored positions, so changing the sign moves the marker across: from
    // 120 to -120 and back. This works from a resting position; a press in mid-slide would mirror
    // an in-between value, so input stays blocked until the tween ends.
    const float x = h->node().transform().anchoredPosition().x;
    shell::moveAnchoredX(&h->node(), -x, kHeaderSeconds).setEase(tween::Ease::OutExpo).onComplete([block] {
      block->release();
    });
  } else {
    // Without a marker there is no tween whose end could release the block.
    block->release();
  }
}

void BattleTab::MyTeamButtonListener() {
  // _mode is true while the members' page is in front, so pressing its own tab changes nothing.
  if (_mode) return;
  MyTeamTab* my = _myTeamTab.get();
  if (my) {
    // The battle buttons switch just the page in front, so the page coming forward may still show
    // the other battle. It is brought in line before it is revealed.
    if (_currentMode) my->SwitchToPast();
    else my->SwitchToCurrent();
  }
  slideSelectedTabMarker();
  if (LeaderboardTab* board = _leaderboardTab.get()) reveal(board->CanvasGroup(), false);
  if (my) reveal(my->CanvasGroup(), true);
  _mode = !_mode;
}

void BattleTab::LeaderboardButtoListener() {
  if (!_mode) return;
  LeaderboardTab* board = _leaderboardTab.get();
  if (board) {
    // The leaderboard catches up with the chosen battle in the same way. Going back to the current
    // one also requests its list again.
    if (_currentMode) board->SwitchToPast();
    else board->SwitchToCurrent();
  }
  slideSelectedTabMarker();
  if (MyTeamTab* my = _myTeamTab.get()) reveal(my->CanvasGroup(), false);
  if (board) reveal(board->CanvasGroup(), true);
  _mode = !_mode;
}

void BattleTab::CurrentButtonListener() {
  if (!_currentMode) return;
  headerPicture(false);
  // Just the visible page follows the button. The hidden one is switched when its tab is pressed,
  // which also spares a request for a list nobody is looking at.
  if (_mode) {
    if (MyTeamTab* my = _myTeamTab.get()) my->SwitchToCurrent();
  } else if (LeaderboardTab* board = _leaderboardTab.get()) {
    board->SwitchToCurrent();
  }
  select(false);
}

void BattleTab::PastButtonListener() {
  // _currentMode is true while the past battle is chosen, in spite of its name.
  if (_currentMode) return;
  headerPicture(true);
  if (_mode) {
    if (MyTeamTab* my = _myTeamTab.get()) my->SwitchToPast();
  } else if (LeaderboardTab* board = _leaderboardTab.get()) {
    board->SwitchToPast();
  }
  select(true);
}

void BattleTab::headerPicture(bool past) {
  scene::Image* h = _selectedTabImage.get();
  if (!h) return;
  scene::Handle<scene::Image> handle(h);
  // The layout's two pictures; without them the highlight takes the two colours.
  render::SpriteHandle sprite = past ? _creamButtonSprite : _redButtonSprite;
  const render::Color to = sprite ? render::Color::white() : past ? kCreamHeader : kRedHeader;
  // Works in two halves: the old picture fades out in its own colour, then the new one is put in
  // at zero alpha and fades in. Exchanging the picture while it is invisible avoids a visible
  // jump.
  shell::colorTo(h, h->color().withAlpha(0.f), kHeaderPictureSeconds).onComplete([handle, to, sprite] {
    if (scene::Image* i = handle.get()) {
      if (sprite) i->setSprite(sprite);
      i->setColor(to.withAlpha(0.f));
      shell::colorTo(i, to, kHeaderPictureSeconds);
    }
  });
}

std::string BattleTab::headerSpriteName() const {
  const scene::Image* h = _selectedTabImage.get();
  return h ? h->spriteName() : std::string();
}

void BattleTab::select(bool past) {
  // Only the button of the battle not shown can be pressed. With past true, the current button is
  // enabled and the past one disabled, lit in its remembered colour and given the full dot, while
  // the other dot drops to 0.5.
  scene::Button* on = past ? _currentButton.get() : _pastButton.get();
  scene::Button* off = past ? _pastButton.get() : _currentButton.get();
  if (on) on->setInteractable(true);
  if (off) off->setInteractable(false);
  scene::Image* dim = past ? _currentButtonImage.get() : _pastButtonImage.get();
  scene::Image* lit = past ? _pastButtonImage.get() : _currentButtonImage.get();
  // Dimming happens at once while lighting up is a tween, so the two buttons don't look equally
  // chosen during the change.
  if (dim) dim->setColor(render::Color(1.f, 1.f, 1.f, 0.2f));
  if (lit) shell::colorTo(lit, past ? pastColor_ : currentColor_, kSelectSeconds);
  if (scene::CanvasGroup* d = _dot1.get()) shell::fadeGroup(d, past ? 0.5f : 1.f, kSelectSeconds);
  if (scene::CanvasGroup* d = _dot2.get()) shell::fadeGroup(d, past ? 1.f : 0.5f, kSelectSeconds);
  // The one place here where _currentMode changes. Both button listeners and both tab listeners go
  // by it, so a new way of choosing a battle has to end in select too.
  _currentMode = past;
}

bool BattleTab::fillYourTeamShown() const { return switchedOn(_fillYourTeamFtue); }
bool BattleTab::justHoldShown() const { return switchedOn(_justHoldFtue); }
float BattleTab::headerX() const {
  const scene::Image* h = _selectedTabImage.get();
  return h ? h->node().transform().anchoredPosition().x : 0.f;
}
float BattleTab::contentAlpha() const {
  const scene::CanvasGroup* g = _battleContent.get();
  return g ? g->alpha() : 0.f;
}

}  // namespace tess::teams
