#pragma once
// The lobby's tournament tab: a horizontal carousel of the server's tournaments. The card in the
// centre is enlarged, lit and pressable; the others are dimmed. Each card shows the tournament's
// name, picture and a countdown: to the start while it has not begun (the card cannot be pressed),
// to the end while it runs; an ended tournament has no timer. A released drag snaps the nearest card
// to the centre, a tap beside the centre brings the neighbour. Pressing the centre card opens the
// tournament (its dashboard when joined, else its information screen).
//
// The carousel is built from the tournament store's list and again on every new list; a language
// change renames the cards in place; an empty list shows the tab's notice.
//
// Main thread only.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/render/types.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/pointer_events.h"
#include "platform/scene/scroll_rect.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "platform/tween/tween.h"

namespace tess::tournaments {

class TournamentStore;

class Item_Effect_Tour : public scene::Component, public scene::PointerDownHandler, public scene::PointerExitHandler {
 public:
  enum class TimerState { BeforeStart, Running, Ended };
  // The card's timer text and state are written again this often.
  static constexpr double kTickSeconds = 1.0;

  // ---- settings ----
  float normalSizeDelta = 1.f;
  float maxSizeDelta = 0.03f;
  render::Color text_inactive_color{1, 1, 1, 0.2f};
  bool resetRibbonOnStart = true;

  // ---- state ----
  float distance = 1e9f;
  float max_dist = 1.f;
  bool in_zone = false;
  bool ribbonOpened = false;
  int index = 0;

  // The state at `now` of a tournament from `start` to `end` (ms since 1970-01-01 UTC); the start
  // instant counts as running, the end instant as ended.
  static TimerState StateAt(std::int64_t start, std::int64_t end, std::chrono::system_clock::time_point now);

  void UpdateName(const std::string& name);
  void UpdateImage(const std::string& url);
  void InitTimer(std::int64_t startMs, std::int64_t endMs);
  void Enable_Button(bool enabled);
  void OnFocused();
  void SetIndex(int i) { index = i; }
  void Update_Distance(float d, float maxD);
  void ButtonClick();

  void onPointerDown(scene::PointerEvent& e) override;
  void onPointerExit(scene::PointerEvent& e) override;

  TimerState timerState() const { return state_; }
  bool interactable() const { return interactable_; }
  bool buttonEnabled() const { return buttonEnabled_; }
  // Both: it is the centre card and its tournament has begun and not ended.
  bool pressable() const { return interactable_ && buttonEnabled_; }
  std::string nameText() const;
  std::string timerText() const;
  float cardScale() const;
  float ribbonAlpha() const;
  float nameAlpha() const;
  bool pictureFromServer() const { return pictureFromServer_; }

 protected:
  void onCreated() override;
  void onStart() override;
  void onEnable() override;
  void onDestroy() override;

 private:
  void Reset();
  void SetInteractable(bool value);
  void StartTimer();
  Task countdown();
  void tick();
  void setTextColours(render::Color colour);
  void tintPictures(float imageAlpha, float backAlpha);

  TimerState state_ = TimerState::Ended;
  bool interactable_ = false;
  bool buttonEnabled_ = false;
  bool started_ = false;
  bool pictureFromServer_ = false;
  std::int64_t startDate_ = 0, endDate_ = 0;
  std::string _imageUrl;
  render::Color main_color = render::Color::white();
  render::Color imageBase_ = render::Color::white(), backBase_ = render::Color::white();  // the layout's
  scene::Vec3 initScale_{1, 1, 1};
  TaskHandle timer_, focus_;
  scene::Handle<scene::Image> image_tr, back_img_tr, iconImage, timer_icon;
  scene::Handle<scene::Text> text_name, text_timer;
  scene::Handle<scene::CanvasGroup> ribbon_group;
  scene::NodeHandle lock_trans;
  scene::Handle<scene::Button> button;
  SubscriptionBag clicks_;
};

class Scroller_Tour : public scene::Component,
                      public scene::BeginDragHandler,
                      public scene::EndDragHandler,
                      public scene::PointerClickHandler {
 public:
  static constexpr const char* kTweenId = "scroll_tween";
  static constexpr const char* kCardTemplate = "Tournament/CarouselCard";
  static constexpr float kCardStep = 400.f;

  // The carousel's node in the lobby's tournament tab; the tab's template names no tournament
  // component (so the shell loads it alone): the tournaments' wiring installs the carousel there.
  static constexpr const char* kCarouselNode = "Card/List/Carousel";

  static Scroller_Tour* Instance();
  // Adds the carousel to the tab's carousel node (once); null (logged) when the tab has none.
  static Scroller_Tour* InstallIn(scene::Node& tournamentTab);

  // ---- settings ----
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

  Event<> OnTimerEnd;
  Event<int> OnButtonClick;

  // Builds the cards again: one per entry, times in ms since 1970-01-01 UTC.
  void Init(const std::vector<std::string>& names, const std::vector<std::int64_t>& starts,
            const std::vector<std::int64_t>& ends, const std::vector<std::string>& images);
  void UpdateNames(const std::vector<std::string>& names);
  void UpdateImages(const std::vector<std::string>& urls);
  void UpdateTimers(const std::vector<std::int64_t>& starts, const std::vector<std::int64_t>& ends);
  // Builds the cards from the store's list (and the tournament ids the presses name).
  void InitFromStore(const TournamentStore& store);
  void ButtonClickCall(int index);
  void TimerEndCall() { OnTimerEnd.raise(); }

  void onBeginDrag(scene::PointerEvent& e) override;
  void onEndDrag(scene::PointerEvent& e) override;
  void onPointerClick(scene::PointerEvent& e) override;
  void onUpdate(float dt) override;

  const std::vector<scene::Handle<Item_Effect_Tour>>& cards() const { return item_effect; }
  const std::vector<std::string>& ids() const { return ids_; }
  // The tournament of the card nearest the centre; "" without cards.
  std::string centreId() const;
  float distanceOf(int index) const;
  // Where card i stands in the content (its anchored x).
  float cardX(int index) const;
  float contentWidth() const;
  int soundsPlayed() const { return sounds_; }

 protected:
  void onCreated() override;
  void onStart() override;
  void onEnable() override;
  void onDestroy() override;

 private:
  void startPosition();
  void snap();
  void focus(int index);
  void disableAll();
  int nearestCard() const;
  float centringX(int index) const;
  tween::Tween scrollTo(int index, float duration);
  scene::Node* content() const;
  float localX(const scene::Node* n) const;
  void showNotice(bool empty);
  void rename();

  scene::Handle<scene::ScrollRect> scrollrect;
  scene::NodeHandle center, notice_;
  std::vector<scene::NodeHandle> items;
  std::vector<scene::Handle<Item_Effect_Tour>> item_effect;
  std::vector<std::string> ids_;
  bool rebuildOnShow_ = false;
  int soundCard_ = -1;
  int sounds_ = 0;
  Subscription list_, language_, clicked_;
};

}  // namespace tess::tournaments
