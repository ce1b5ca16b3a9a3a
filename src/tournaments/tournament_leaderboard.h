#pragma once
// The dashboard's leaderboard tab: the standings around the player, or the first places ("top"),
// with "navigation" back to his neighbourhood. Each button press replaces the list; only the answer
// to the latest press is shown. The player's place from a neighbourhood answer goes to the player
// panel. Rows: place with its medal, name, points and games played, the player's own row marked.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/event.h"
#include "platform/render/sprites.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "shell/scroll.h"
#include "shell/widgets.h"
#include "tournaments/tournament_helpers.h"
#include "tournaments/tournament_requests.h"

namespace tess::tournaments {

class TournamentUserInfo;

// The medal of a place: 0, 1, 2 for the first three, 3 for the other rewarded places, 4 for the rest.
std::size_t rankPictureIndex(std::int32_t place, std::int32_t rewardedPositionsCount);

class TournamentLeaderboardItem : public scene::Component, public shell::IScrollItem {
 public:
  using DataContainer = LeaderboardRowData;
  std::vector<render::SpriteHandle> _rankSprites;  // five

  // The player whose row is marked (the account's id unless set).
  static std::function<std::int32_t()>& playerId();

  scene::RectTransform& RectTransform() override;
  void Initialize(const shell::IViewDataContainer* data) override;
  void ReInitialize(const shell::IViewDataContainer* data) override { Initialize(data); }

  std::string placeText() const;
  std::string nameText() const;
  std::string scoreText() const;
  std::string gamesText() const;
  float gamesFill() const;
  bool marked() const;
  std::size_t rankShown() const { return rank_; }

 protected:
  void onCreated() override;

 private:
  scene::Handle<scene::Text> name_, scoreHeader_, score_, games_, place_;
  scene::Handle<scene::Image> gamesBar_, rank_image_;
  scene::NodeHandle marker_;
  std::size_t rank_ = 4;
};

class TournamentLeaderboardTab : public scene::Component, public shell::IInitializeableView {
 public:
  static constexpr const char* kRowTemplate = "Tournament/LeaderboardRow";
  static constexpr float kFadeSeconds = 0.2f;

  // The request service and the player panel (set by the dashboard before Initialize).
  void Bind(TournamentRequests& requests, TournamentUserInfo* userInfo);

  void Initialize(const shell::IViewDataContainer* data) override;
  void ReInitialize(const shell::IViewDataContainer*) override {}

  void TopButtonListener();
  void NavigationButtonHandler();
  void HelperSuccess(const LeaderboardRows& rows);
  void Fail();
  void SetUserPosition(std::int32_t place);

  // The index of the player's row in the rows last received, or -1.
  int PlayerIndex() const;
  const LeaderboardRows& rows() const { return _dataCollection; }
  shell::VerticalScrollView* list() const { return list_.get(); }
  bool topShown() const;
  bool navigationShown() const;

 protected:
  void onCreated() override;

 private:
  void fetch(bool top);

  TournamentRequests* requests_ = nullptr;
  scene::Handle<TournamentUserInfo> userInfo_;
  scene::Handle<scene::CanvasGroup> group_;
  scene::Handle<shell::VerticalScrollView> list_;
  scene::Handle<scene::Button> top_, navigation_;
  scene::Handle<shell::ButtonLoader> loader_;
  std::shared_ptr<GetTournamentLeaderboardHelper> helper_;
  LeaderboardRows _dataCollection;
  LeaderboardTabData data_;
  SubscriptionBag helperSubs_, clicks_;
};

}  // namespace tess::tournaments
