#pragma once
// The lobby's horizontal carousel of table cards ("scroller" on the "GamePick" screen): it snaps
// the card nearest to the centre into place after a drag, moves one card on a tap beside the
// centre, starts on the card that suits the player's level, plays an intro scroll on the very first
// run, and tells every card each frame how far it stands from the centre.
//
// Distances are measured in the scroll area's own units divided by `worldUnit`, so the zone and
// the snapping thresholds keep their meaning whatever the window's size.

#include <string>
#include <vector>

#include "platform/core/task.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/pointer_events.h"
#include "platform/scene/scroll_rect.h"
#include "platform/tween/tween.h"
#include "shell/room_item.h"

namespace tess::shell {

class scroller : public scene::Component,
                 public scene::BeginDragHandler,
                 public scene::EndDragHandler,
                 public scene::PointerClickHandler {
 public:
  static constexpr const char* kTweenId = "scroll_tween";
  static constexpr const char* kFirstScrollKey = "first_scroll";
  // The cards' names in card order; Lock() takes these names.
  static const std::vector<std::string>& cardNames();

  static scroller* instance();

  // ---- settings ----
  scene::Handle<scene::ScrollRect> scrollrect;
  scene::NodeHandle contentPanel;
  scene::NodeHandle center;
  std::vector<scene::NodeHandle> items;
  std::vector<scene::Handle<Item_Effect>> item_effect;
  float speed = 500.f;
  float backDistance = 0.7f;
  float distance = 4.f;
  float worldUnit = 100.f;  // scroll-area units per world unit

  // ---- state ----
  bool drag = false;
  bool ready = false;
  scene::Vec3 start_drag_pos, end_drag_pos;
  int last_selected_index = 0;
  bool firstSound = true;
  int firstItemIndexForScroll = 1;

  static void SetTrainingActive(bool value);
  static void Lock(const std::vector<std::string>& names);
  void Scroll_All();
  // The card shown first: micro below level 20, big below 50, professional from 50.
  static int startCardFor(int level);
  // The card the snap would choose now.
  int nearestCard() const;
  // Distance of a card from the centre, in world units.
  float distanceOf(int index) const;

  void onBeginDrag(scene::PointerEvent& e) override;
  void onEndDrag(scene::PointerEvent& e) override;
  void onPointerClick(scene::PointerEvent& e) override;
  void onUpdate(float dt) override;

 protected:
  void onCreated() override;
  void onEnable() override;
  void onStart() override;
  void onDestroy() override;

 private:
  void startPosition();
  void snap();
  void focus(int index);
  void unfocusAll();
  float centringX(int index) const;
  tween::Tween scrollTo(int index, float duration);
  void setTrainingActive(bool value);
  void lock(const std::vector<std::string>& names);
  Task intro();
  scene::Node* content() const;
  scene::Node* area() const;
  float localX(const scene::Node* n) const;

  TaskHandle intro_;
  int soundCard_ = -1;
  bool started_ = false;
};

}  // namespace tess::shell
