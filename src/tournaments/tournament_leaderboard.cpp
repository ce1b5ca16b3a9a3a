/*
 * Fills one leaderboard row from its data and runs the tab that lists the rows. Bind has to come
 * before Initialize, which makes a helper, subscribes to its three events and starts it; answers
 * return through HelperSuccess, Fail and SetUserPosition. Both buttons go through fetch, which
 * empties the list and asks the same helper again, so their answers take the same way back. Rows
 * and tab look the player up through one shared source, so the marked row and the index handed to
 * the list agree.
 */
#include "tournaments/tournament_leaderboard.h"

#include <algorithm>

#include <fmt/format.h>

#include "link/account.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/while_alive.h"
#include "shell/node_tweens.h"
#include "tournaments/tournament_dashboard.h"
#include "tournaments/tournament_store.h"
#include "tournaments/view_parts.h"

namespace tess::tournaments {

namespace lm = LanguageManager;

// The first three places get their own picture even when fewer places are rewarded. With 10
// rewarded places, 4 to 10 give 3 and 11 gives 4; place 0 or below also ends at 4.
std::size_t rankPictureIndex(std::int32_t place, std::int32_t rewardedPositionsCount) {
  if (place >= 1 && place <= 3) return static_cast<std::size_t>(place - 1);
  if (place >= 4 && place <= rewardedPositionsCount) return 3;
  return 4;
}

// ---- a row ---------------------------------------------------------------------------------------------

std::function<std::int32_t()>& TournamentLeaderboardItem::playerId() {
  // One source for all rows and the tab, set by assigning through the returned reference. While it
  // is empty, callers fall back to the account's id.
  static std::function<std::int32_t()> source;
  return source;
}

void TournamentLeaderboardItem::onCreated() {
  name_ = parts::part<scene::Text>(*this, "Name");
  scoreHeader_ = parts::part<scene::Text>(*this, "ScoreHeader");
  score_ = parts::part<scene::Text>(*this, "Score");
  games_ = parts::part<scene::Text>(*this, "Games");
  gamesBar_ = parts::part<scene::Image>(*this, "GamesBar/Fill");
  place_ = parts::part<scene::Text>(*this, "Place");
  rank_image_ = parts::part<scene::Image>(*this, "Rank");
  marker_ = parts::node(*this, "Marker");
}

scene::RectTransform& TournamentLeaderboardItem::RectTransform() { return node().transform(); }

void TournamentLeaderboardItem::Initialize(const shell::IViewDataContainer* data) {
  // The cast gives null both for null data and for data of another type, so one test covers both,
  // and the row then keeps its present content.
  const auto* row = dynamic_cast<const DataContainer*>(data);
  if (!row) {
    Log::error("leaderboard: a row without its data");
    return;
  }
  parts::write(scoreHeader_, lm::Tournament_Scores());
  parts::write(name_, row->username);
  parts::write(score_, std::to_string(row->score));
  parts::write(games_, fmt::format("{}/{}", row->playedGames, row->gamesCount));
  // The cast to float comes before the division, so 3 of 12 games fills 0.25 and not 0. A count of
  // 0 is never divided by, and more games than the count still stops at 1.
  if (scene::Image* bar = gamesBar_.get())
    bar->setFillAmount(row->gamesCount > 0 ? std::clamp(static_cast<float>(row->playedGames) / row->gamesCount, 0.f, 1.f)
                                           : 0.f);
  parts::write(place_, std::to_string(row->position));
  const std::int32_t me = playerId() ? playerId()() : link::Account::current().userId;
  parts::activate(marker_, row->userId == me);
  // The index is stored even when no sprite exists for it, so rankShown() stays right; the image
  // then keeps the sprite it has.
  rank_ = rankPictureIndex(row->position, row->rewardedPositionsCount);
  if (scene::Image* rank = rank_image_.get(); rank && rank_ < _rankSprites.size()) rank->setSprite(_rankSprites[rank_]);
}

std::string TournamentLeaderboardItem::placeText() const { return parts::read(place_); }
std::string TournamentLeaderboardItem::nameText() const { return parts::read(name_); }
std::string TournamentLeaderboardItem::scoreText() const { return parts::read(score_); }
std::string TournamentLeaderboardItem::gamesText() const { return parts::read(games_); }
float TournamentLeaderboardItem::gamesFill() const {
  const scene::Image* bar = gamesBar_.get();
  return bar ? bar->fillAmount() : 0.f;
}
bool TournamentLeaderboardItem::marked() const {
  const scene::Node* n = marker_.get();
  return n && n->activeSelf();
}

// ---- the tab ------------------------------------------------------------------------------------------------

void TournamentLeaderboardTab::onCreated() {
  group_ = node().getComponent<scene::CanvasGroup>();
  list_ = parts::part<shell::VerticalScrollView>(*this, "List");
  top_ = parts::part<scene::Button>(*this, "Top");
  navigation_ = parts::part<scene::Button>(*this, "Navigation");
  loader_ = parts::part<shell::ButtonLoader>(*this, "Loader");
  // The tab opens on the player's neighbourhood, so there is nothing to go back to until Top is
  // pressed.
  parts::activate(navigation_, false);
  scene::Handle<TournamentLeaderboardTab> self(this);
  if (scene::Button* b = top_.get())
    clicks_ += b->onClick.subscribe(scene::whileAlive(self, &TournamentLeaderboardTab::TopButtonListener));
  if (scene::Button* b = navigation_.get())
    clicks_ += b->onClick.subscribe(scene::whileAlive(self, &TournamentLeaderboardTab::NavigationButtonHandler));
}

// The requests are kept as a plain pointer and must outlive their use here. The panel is kept as a
// handle and looked up again at each use.
void TournamentLeaderboardTab::Bind(TournamentRequests& requests, TournamentUserInfo* userInfo) {
  requests_ = &requests;
  userInfo_ = scene::Handle<TournamentUserInfo>(userInfo);
}

void TournamentLeaderboardTab::Initialize(const shell::IViewDataContainer* data) {
  const auto* d = dynamic_cast<const LeaderboardTabData*>(data);
  if (!d || !requests_) {
    Log::error("leaderboard: started without its data or its requests");
    return;
  }
  if (shell::ButtonLoader* l = loader_.get()) l->StartLoading();
  // A copy is kept because SetUserPosition needs the tournament id long after this call has
  // returned.
  data_ = *d;
  // Subscriptions to an earlier helper go first, so that a late answer of its own cannot reach the
  // tab after a second Initialize.
  helperSubs_.clear();
  helper_ = GetTournamentLeaderboardHelper::Create(*requests_, data_);
  scene::Handle<TournamentLeaderboardTab> self(this);
  helperSubs_ += helper_->Success.subscribe(scene::whileAlive(self, &TournamentLeaderboardTab::HelperSuccess));
  helperSubs_ += helper_->Fail.subscribe(scene::whileAlive(self, &TournamentLeaderboardTab::Fail));
  helperSubs_ += helper_->SetPosition.subscribe(scene::whileAlive(self, &TournamentLeaderboardTab::SetUserPosition));
  // Started only after the three subscriptions, so an answer raised within this call is not
  // missed.
  helper_->Execute();
}

void TournamentLeaderboardTab::HelperSuccess(const LeaderboardRows& rows) {
  if (shell::ButtonLoader* l = loader_.get()) {
    // The loader completes, hides and resets in turn. Each step looks it up again through the
    // handle, because it may be destroyed while an animation runs.
    scene::Handle<shell::ButtonLoader> h(l);
    l->CompleteLoading().onComplete([h] {
      if (auto* a = h.get())
        a->Hide().onComplete([h] {
          if (auto* b = h.get()) b->ResetLoader();
        });
    });
  }
  // Stored before PlayerIndex() is called below, since that searches this collection and not the
  // argument.
  _dataCollection = rows;
  if (shell::VerticalScrollView* list = list_.get()) {
    auto data = std::make_shared<shell::DataList>(rows.begin(), rows.end());
    const int me = PlayerIndex();
    // Index 0 is a real row, hence the test against 0 inclusive. The first places may not contain
    // the player, and the list is then started without an index.
    if (me >= 0) {
      list->Initialize<TournamentLeaderboardItem>(std::move(data), shell::RowTemplate(kRowTemplate), me);
    } else {
      list->Initialize<TournamentLeaderboardItem>(std::move(data), shell::RowTemplate(kRowTemplate));
    }
  }
  shell::fadeGroup(group_.get(), 1.f, kFadeSeconds).setEase(tween::Ease::OutExpo);
}

// Touches only the loader: the collection keeps the rows of the last success.
void TournamentLeaderboardTab::Fail() {
  shell::ButtonLoader* l = loader_.get();
  if (!l) return;
  scene::Handle<shell::ButtonLoader> h(l);
  l->CancelLoading().onComplete([h] {
    if (auto* a = h.get())
      a->Hide().onComplete([h] {
        if (auto* b = h.get()) b->ResetLoader();
      });
  });
}

void TournamentLeaderboardTab::SetUserPosition(std::int32_t place) {
  if (TournamentUserInfo* info = userInfo_.get()) info->SetUserPosition(place);
  // Before a successful Initialize the id is empty, and the store is then left alone.
  if (!data_.tourId.empty()) TournamentStore::current().UpdatePosition(data_.tourId, place);
}

void TournamentLeaderboardTab::fetch(bool top) {
  if (shell::VerticalScrollView* list = list_.get()) list->ClearItems();
  // The two buttons are never switched on together: showing the first places leaves only the way
  // back, and the reverse.
  parts::activate(top_, !top);
  parts::activate(navigation_, top);
  if (helper_) {
    if (top) {
      helper_->GetLeaderBoardTop();
    } else {
      helper_->GetLeaderBoard();
    }
  }
  Log::info("{} : {}", top ? "TopButtonListener" : "NavigationButtonHandler", _dataCollection.size());
  // The callback holds the group's handle instead of the tab, so the fade back in does not depend
  // on the tab being alive. Out and in take 0.2 seconds each and do not wait for the answer.
  scene::Handle<scene::CanvasGroup> group = group_;
  shell::fadeGroup(group_.get(), 0.f, kFadeSeconds).setEase(tween::Ease::OutExpo).onComplete([group] {
    shell::fadeGroup(group.get(), 1.f, kFadeSeconds).setEase(tween::Ease::OutExpo);
  });
}

void TournamentLeaderboardTab::TopButtonListener() { fetch(true); }
void TournamentLeaderboardTab::NavigationButtonHandler() { fetch(false); }

int TournamentLeaderboardTab::PlayerIndex() const {
  const std::int32_t me = TournamentLeaderboardItem::playerId() ? TournamentLeaderboardItem::playerId()()
                                                                : link::Account::current().userId;
  // Empty entries are skipped, and the first match wins if the player appears twice.
  for (std::size_t i = 0; i < _dataCollection.size(); ++i)
    if (_dataCollection[i] && _dataCollection[i]->userId == me) return static_cast<int>(i);
  return -1;
}

bool TournamentLeaderboardTab::topShown() const {
  const scene::Button* b = top_.get();
  return b && b->node().activeSelf();
}

bool TournamentLeaderboardTab::navigationShown() const {
  const scene::Button* b = navigation_.get();
  return b && b->node().activeSelf();
}

}  // namespace tess::tournaments
