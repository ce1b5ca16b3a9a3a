#pragma once
// The recycling vertical list: long lists (leaderboards, member lists, search results,
// notifications) shown with only as many rows as the frame needs plus one.
//
// The list moves its rows itself under the finger. A row that leaves one end is filled with the next
// entry and moved to the other end (recycled), as many rows as a drag step or an inertia step passes.
// After the finger lifts the list carries on with inertia (a twelfth of the speed per frame, fading
// over 0.5 s) and springs back at both ends over 0.7 s, holding its own input block while it
// springs. Everything runs on the engine's clock: drag samples are stamped with the engine's real
// time, and the inertia is a task of the list's node.
//
// Rows come from a row factory (a UI template or code) and carry a view component that implements
// IScrollItem. The list anchors each row at the container's top (its pivot at its own top) and lays
// row i of an unscrolled list at (0, -(h*i + s*i + p)): h the row's height, s the spacing and p the
// top padding. The container's height is the visible height H; the list needs V = ceil(H/(h+s)) + 1
// rows: those that show at least in part, plus one.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/node.h"
#include "platform/scene/pointer_events.h"
#include "platform/scene/text.h"
#include "platform/tween/tween.h"
#include "shell/event_system_manager.h"
#include "shell/views.h"
#include "shell/durations.h"

namespace tess::shell {

// A row view of a list: filled by Initialize the first time, by ReInitialize when recycled.
class IScrollItem : public IInitializeableView {
 public:
  virtual scene::RectTransform& RectTransform() = 0;
};

using DataList = std::vector<std::shared_ptr<IViewDataContainer>>;

// Builds one detached row node that carries the row's view, for the list's container.
using RowFactory = std::function<std::unique_ptr<scene::Node>(scene::Node& container)>;
// A factory that builds the UI template `name` through the template library of the container's world.
RowFactory RowTemplate(std::string_view name);

// One drag sample: when (the engine's real time, in seconds) and how far the pointer moved.
struct TimeStampDeltaPair {
  double timeStamp = 0;
  scene::Vec2 delta;
};

class VerticalScrollView : public scene::Component,
                           public scene::BeginDragHandler,
                           public scene::DragHandler,
                           public scene::EndDragHandler {
 public:
  static constexpr std::size_t kMaxSamples = 51;
  // Drag samples younger than this make the speed the inertia starts with.
  static constexpr double kInertiaWindow = 0.3;
  static constexpr float kSpringSeconds = durations::kScrollSpring;
  static constexpr const char* kSpringTweenId = "scroll_tween";

  // Settings (from the UI template). The container holds the rows; this node when not set.
  scene::NodeHandle _container;
  bool _horizontal = false;
  bool _vertical = true;
  float _verticalSpacing = 25;
  float _topPadding = 25;

  // Raised when the list springs back from its end.
  Event<> OnListEndOverdrag;
  // Raised after each recycling with the new window (first, last).
  Event<int, int> OnRecycle;

  // Shows a new list from its top. Missing or empty data shows nothing. The list keeps `data` itself:
  // Append and Push add to it, RemoveAt removes from it.
  template <class T>
  void Initialize(std::shared_ptr<DataList> data, RowFactory row) {
    initialize(std::move(data), viewMaker<T>(std::move(row)), nullptr);
  }
  // Shows a new list with the entry `focusOn` in view (clamped to the entries).
  template <class T>
  void Initialize(std::shared_ptr<DataList> data, RowFactory row, int focusOn) {
    initialize(std::move(data), viewMaker<T>(std::move(row)), &focusOn);
  }
  // Adds entries at the end (the next page of a paged list).
  template <class T>
  void Append(const DataList& data, RowFactory row) {
    append(data, viewMaker<T>(std::move(row)));
  }
  // Adds entries at the front, each before the previous one (a new notification).
  template <class T>
  void Push(const DataList& data, RowFactory row) {
    push(data, viewMaker<T>(std::move(row)));
  }
  // Removes one entry; an index outside the entries is logged and changes nothing.
  void RemoveAt(int index);
  // Destroys every row; the data and the window stay for the next initialization.
  void ClearItems();

  const std::vector<IScrollItem*>& ViewCollection() const { return _viewCollection; }
  const std::shared_ptr<DataList>& DataCollection() const { return _dataCollection; }
  std::pair<int, int> VisibleRange() const { return {_firstItemIndex, _lastItemIndex}; }
  // The number of rows the frame needs (V); 0 before the first rows were made.
  int VisibleItemsCount() const { return _visibleItemsCount; }
  bool inertiaRunning() const { return inertia_.running(); }
  // True while a spring-back holds the input block.
  bool springing() const { return springBlock_.held(); }

  void onBeginDrag(scene::PointerEvent& e) override;
  void onDrag(scene::PointerEvent& e) override;
  void onEndDrag(scene::PointerEvent& e) override;

  // A drag step by `delta` in the container's units (what onDrag does with a pointer's movement).
  void DragBy(scene::Vec2 delta);

 protected:
  void onDestroy() override;

 private:
  struct Row {
    IScrollItem* view = nullptr;
    scene::Node* node = nullptr;
  };
  // Makes one row under the container and hands back its view and node, or nothing (logged) when
  // the factory fails or the row has no view of the type.
  using ViewMaker = std::function<Row(scene::Node& container)>;

  template <class T>
  static ViewMaker viewMaker(RowFactory row) {
    return [row = std::move(row)](scene::Node& container) -> Row {
      std::unique_ptr<scene::Node> built = row ? row(container) : nullptr;
      if (!built) return {};
      T* view = built->getComponent<T>();
      if (!view) {
        missingView(*built);
        return {};
      }
      return {view, container.addChild(std::move(built))};
    };
  }
  static void missingView(const scene::Node& row);

  void initialize(std::shared_ptr<DataList> data, ViewMaker make, const int* focusOn);
  void append(const DataList& data, ViewMaker make);
  void push(const DataList& data, ViewMaker make);

  scene::Node& container() const;
  int entryCount() const { return _dataCollection ? static_cast<int>(_dataCollection->size()) : 0; }
  const IViewDataContainer* entry(int index) const;
  float visibleHeight() const;
  static float heightOf(IScrollItem& view);
  static float yOf(IScrollItem& view);
  static void setPosition(IScrollItem& view, scene::Vec2 position);
  // The resting place of row i from the top, and of row a counted from the bottom (a = 1 the last).
  scene::Vec2 topPlace(int i, float h) const;
  scene::Vec2 bottomPlace(int a, float h) const;

  // Makes the first min(V, n) rows from the top and sets V; false when no row could be made.
  bool createViews(const ViewMaker& make);
  // A new row at `position`, filled with entry `entryIndex`; not yet in the collection.
  Row makeRow(const ViewMaker& make, scene::Vec2 position, int entryIndex);
  void addRow(Row row, bool atFront);
  void destroyRow(std::size_t position);
  void moveBy(scene::Vec2 delta);
  // Moves every row that has left the frame to the other end, as many as `delta` passed.
  void recycleAll(scene::Vec2 delta);
  bool recycleOnce(scene::Vec2 delta);
  void recordSample(scene::Vec2 delta);
  scene::Vec2 inertiaSpeed() const;
  Task inertia(scene::Vec2 speed);
  // After the movement ends: springs back when the list stands past one of its ends.
  void settle(scene::Vec2 speed);
  bool pastTop() const;
  bool pastBottom() const;
  void springToTop();
  void springToBottom();
  void spring(const std::vector<scene::Vec2>& targets);
  void stopSpring();
  void stopMovement();

  std::vector<IScrollItem*> _viewCollection;
  std::vector<scene::NodeHandle> rowNodes_;  // the node of each row, in the same order
  std::shared_ptr<DataList> _dataCollection;
  int _firstItemIndex = 0;
  int _lastItemIndex = 0;
  int _visibleItemsCount = 0;
  std::vector<TimeStampDeltaPair> _deltas;
  TaskHandle inertia_;
  TaskHandle springRelease_;
  InputBlock springBlock_;
  std::vector<tween::Tween> springTweens_;
};

// A minimal row view: shows the index of its data entry.
class DataElement : public IViewDataContainer {
 public:
  explicit DataElement(int i = 0) : index(i) {}
  int index = 0;
};

class ViewElement : public scene::Component, public IScrollItem {
 public:
  scene::NodeHandle _rectTransform;  // this node when not set
  scene::Handle<scene::Text> _text;

  // Keeps the entry's index, names the row after it and shows it.
  void Initialize(const IViewDataContainer* data) override;
  // Keeps and shows the index; the row keeps its name.
  void ReInitialize(const IViewDataContainer* data) override;
  scene::RectTransform& RectTransform() override;

  int dataId() const { return _dataId; }

 private:
  void show(const IViewDataContainer* data);
  int _dataId = -1;
};

}  // namespace tess::shell
