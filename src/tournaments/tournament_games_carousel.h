#pragma once
// The game list's games carousel: one cell per tournament game in a horizontal scroll area; played
// games show their points, the next one a PLAY button, later ones only their number. The cell nearest
// the centre grows (cellScale) and, once the finger lifts, is brought to the centre; only that cell's
// PLAY works. Built from the cells of tournament_lobby_lists.h.
//
// Main thread only.

#include <optional>
#include <utility>
#include <vector>

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/pointer_events.h"
#include "platform/scene/scroll_rect.h"
#include "platform/scene/text.h"
#include "tournaments/tournament_lobby_lists.h"

namespace tess::scene {
class Button;
class Image;
}  // namespace tess::scene

namespace tess::tournaments {

class Item_Status : public scene::Component {
 public:
  void Reload(const GameCell& cell);
  void Set_Button(bool enabled);
  const GameCell& cell() const { return cell_; }
  bool playShown() const;
  bool playEnabled() const;
  std::string pointsText() const;

  Event<> onPlay;

 protected:
  void onCreated() override;

 private:
  GameCell cell_;
  scene::Handle<scene::Text> number_, points_, playLabel_;
  scene::NodeHandle play_;
  scene::Handle<scene::Image> back_;
  SubscriptionBag clicks_;
};

class Status_Scroller : public scene::Component, public scene::BeginDragHandler, public scene::EndDragHandler {
 public:
  static constexpr const char* kCellTemplate = "Tournament/StatusCell";
  static constexpr float kCellStep = 230.f;
  static constexpr float kWorldUnit = 50.f;  // scroll-area units per distance unit of cellScale
  static constexpr float kFocusSeconds = 0.2f;
  static constexpr const char* kTweenId = "games_carousel";

  void Init(const std::vector<std::string>& points, int gamesCount);
  void PlayTheGame() { OnGamePlay.raise(); }

  int centred() const { return centred_; }
  const std::vector<scene::Handle<Item_Status>>& cells() const { return cells_; }
  float distanceOf(int index) const;

  Event<> OnGamePlay;

  void onBeginDrag(scene::PointerEvent& e) override;
  void onEndDrag(scene::PointerEvent& e) override;

 protected:
  void onCreated() override;
  void onEnable() override;
  void onUpdate(float dt) override;

 private:
  scene::Node* content() const;
  int nearest() const;
  void focus(int index, float seconds);
  void lightCentre(int index);

  scene::Handle<scene::ScrollRect> scroll_;
  std::vector<scene::Handle<Item_Status>> cells_;
  SubscriptionBag plays_;
  std::optional<std::pair<std::vector<std::string>, int>> pending_;
  int centred_ = -1;
  bool drag_ = false;
};

}  // namespace tess::tournaments
