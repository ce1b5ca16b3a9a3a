/*
 * Shows a long list through a small set of rows that are re-bound to other entries as they leave
 * the frame. _viewCollection and rowNodes_ run in parallel, top row first, and _firstItemIndex to
 * _lastItemIndex is the span of entries they show, so these must change together. DragBy moves the
 * rows, recycles them and records a sample; onEndDrag sums recent samples and springs to an end,
 * settles, or coasts through inertia, which finishes in settle. Places are measured from the
 * container's top with y negative downwards, so positive y movement leads to later entries.
 */
#include "shell/scroll.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"
#include "platform/tween/ease.h"

namespace tess::shell {
namespace {

using scene::Vec2;

constexpr float kInertiaDivisor = 12.f;
// Positions closer than this to a resting place count as resting (float noise of the tweens).
constexpr float kRestTolerance = 0.5f;

double engineRealTime() { return Engine::current().time().unscaledTime; }

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

RowFactory RowTemplate(std::string_view name) {
  // The factory keeps its own copy of the name, since the text behind the string_view may not
  // outlive this call, and looks the library up when a row is built.
  return [name = std::string(name)](scene::Node& container) -> std::unique_ptr<scene::Node> {
    scene::World* world = container.world();
    const scene::TemplateLibrary* templates = world ? world->resources().templates : nullptr;
    if (!templates) {
      Log::error("VerticalScrollView: no template library to build the row '{}' for '{}'", name,
                 container.name());
      return nullptr;
    }
    return templates->build(name);
  };
}

void VerticalScrollView::missingView(const scene::Node& row) {
  Log::error("VerticalScrollView: the row '{}' has no view of the list's row type", row.name());
}

// ---- layout helpers ---------------------------------------------------------------------------------

scene::Node& VerticalScrollView::container() const {
  scene::Node* c = _container.get();
  return c ? *c : node();
}

const IViewDataContainer* VerticalScrollView::entry(int index) const {
  if (!_dataCollection || index < 0 || index >= entryCount()) return nullptr;
  return (*_dataCollection)[static_cast<std::size_t>(index)].get();
}

float VerticalScrollView::visibleHeight() const { return container().transform().rect().h; }

float VerticalScrollView::heightOf(IScrollItem& view) { return view.RectTransform().rect().h; }

float VerticalScrollView::yOf(IScrollItem& view) { return view.RectTransform().anchoredPosition().y; }

void VerticalScrollView::setPosition(IScrollItem& view, Vec2 position) {
  view.RectTransform().setAnchoredPosition(position);
}

Vec2 VerticalScrollView::topPlace(int i, float h) const {
  const float fi = static_cast<float>(i);
  // With h = 100, spacing 10 and padding 5, row 2 stands at -(200 + 20 + 5) = -225.
  return {0, -(h * fi + _verticalSpacing * fi + _topPadding)};
}

// a counts rows up from the bottom, 1 being the last. In a frame 600 high, with h = 100, spacing
// 10 and padding 5, that row's top is at -(600 - 115) = -485, which leaves 15 units free under it.
Vec2 VerticalScrollView::bottomPlace(int a, float h) const {
  const float fa = static_cast<float>(a);
  return {0, -(visibleHeight() - (h * fa + _verticalSpacing * fa + _topPadding))};
}

// ---- making and destroying rows ---------------------------------------------------------------------

VerticalScrollView::Row VerticalScrollView::makeRow(const ViewMaker& make, Vec2 position, int entryIndex) {
  Row row = make(container());
  if (!row.view) return {};
  // Rows hang from the container's top by their own top edge, whatever the template says.
  scene::RectTransform& rt = row.view->RectTransform();
  // Moving the anchors of a stretched row would change its size, so the size is read first and put
  // back after. The position comes last because its meaning depends on anchors and pivot.
  const Vec2 size = rt.size();
  rt.setAnchors({rt.anchorMin().x, 1}, {rt.anchorMax().x, 1});
  rt.setPivot({rt.pivot().x, 1});
  rt.setSize(size);
  rt.setAnchoredPosition(position);
  row.view->Initialize(entry(entryIndex));
  return row;
}

void VerticalScrollView::addRow(Row row, bool atFront) {
  _viewCollection.insert(atFront ? _viewCollection.begin() : _viewCollection.end(), row.view);
  rowNodes_.insert(atFront ? rowNodes_.begin() : rowNodes_.end(), scene::NodeHandle(row.node));
}

void VerticalScrollView::destroyRow(std::size_t position) {
  if (scene::Node* n = rowNodes_[position].get()) n->destroy();
  _viewCollection.erase(_viewCollection.begin() + static_cast<std::ptrdiff_t>(position));
  rowNodes_.erase(rowNodes_.begin() + static_cast<std::ptrdiff_t>(position));
}

bool VerticalScrollView::createViews(const ViewMaker& make) {
  const int n = entryCount();
  // The first row is built to learn the height, which is then used to place the others; rows are
  // taken to be equally high.
  Row first = makeRow(make, topPlace(0, 0), 0);
  if (!first.view) return false;
  const float h = heightOf(*first.view);
  first.view->RectTransform().setAnchoredPosition(topPlace(0, h));
  const float pitch = h + _verticalSpacing;
  // Written as a negation so that NaN is caught too. A pitch of 0 or less would make the row count
  // below meaningless. The row is not yet in the collections, so ClearItems would not find it and
  // it is destroyed here.
  if (!(pitch > 0)) {
    Log::error("VerticalScrollView '{}': rows {} high with spacing {} cannot be stacked", node().name(), h,
               _verticalSpacing);
    if (first.node) first.node->destroy();
    return false;
  }
  addRow(first, false);
  const float H = std::max(0.f, visibleHeight());
  // Every row that shows at least in part, plus one: at any scroll offset between two recyclings
  // the rows then reach from the frame's top to its bottom.
  _visibleItemsCount = static_cast<int>(std::ceil(H / pitch)) + 1;
  // With H = 600 and a pitch of 110, ceil(5.45) + 1 = 7 rows are wanted; a list of three entries
  // gets three.
  const int count = std::min(_visibleItemsCount, n);
  for (int i = 1; i < count; ++i) {
    Row row = makeRow(make, topPlace(i, h), i);
    if (!row.view) break;
    addRow(row, false);
  }
  return true;
}

// Keeps the data and leaves the index span as it was, so callers that refill the list set
// _firstItemIndex and _lastItemIndex again. Movement is stopped first because spring and inertia
// act on the rows about to go.
void VerticalScrollView::ClearItems() {
  stopMovement();
  for (auto& handle : rowNodes_) {
    if (scene::Node* n = handle.get()) n->destroy();
  }
  _viewCollection.clear();
  rowNodes_.clear();
}

// ---- filling the list ---------------------------------------------------------------------------------

void VerticalScrollView::initialize(std::shared_ptr<DataList> data, ViewMaker make, const int* focusOn) {
  if (!data || data->empty()) return;
  if (!_viewCollection.empty()) ClearItems();
  _dataCollection = std::move(data);
  _firstItemIndex = 0;
  _lastItemIndex = -1;
  if (!createViews(make)) return;
  const int n = entryCount();
  const int views = static_cast<int>(_viewCollection.size());
  const int V = _visibleItemsCount;
  _lastItemIndex = views - 1;
  if (!focusOn || n < V || views < V) return;
  // An index before the first entry or past the last shows the nearest end.
  const int focus = std::clamp(*focusOn, 0, n - 1);
  if (focus <= V - 1) return;
  // With n = 20 and V = 7, focus 10 gives entries 10 to 16, while focus 15 is held at 13 to 19.
  // The rows stay in place and just receive other entries.
  _firstItemIndex = focus >= n - V ? n - V : focus;
  _lastItemIndex = _firstItemIndex + V - 1;
  for (int p = 0; p < views; ++p) _viewCollection[p]->ReInitialize(entry(_firstItemIndex + p));
}

void VerticalScrollView::append(const DataList& data, ViewMaker make) {
  if (data.empty()) return;
  if (entryCount() == 0 || _viewCollection.empty()) {
    // No data yet, or rows cleared: the list starts again from the top with all of its data.
    if (!_dataCollection) _dataCollection = std::make_shared<DataList>();
    _dataCollection->insert(_dataCollection->end(), data.begin(), data.end());
    initialize(_dataCollection, std::move(make), nullptr);
    return;
  }
  for (const auto& added : data) {
    const int index = entryCount();
    // Stored before the row is made, because makeRow reads the entry back by index. When the frame
    // already has its V rows, this is all that happens and recycling shows the entry later.
    _dataCollection->push_back(added);
    if (_visibleItemsCount > 0 && static_cast<int>(_viewCollection.size()) < _visibleItemsCount) {
      // Only a list shorter than its frame has fewer rows than V; the new row goes under the last.
      IScrollItem& last = *_viewCollection.back();
      const Vec2 at{last.RectTransform().anchoredPosition().x, yOf(last) - (heightOf(last) + _verticalSpacing)};
      Row row = makeRow(make, at, index);
      if (!row.view) continue;
      addRow(row, false);
      ++_lastItemIndex;
    }
  }
}

void VerticalScrollView::push(const DataList& data, ViewMaker make) {
  if (data.empty()) return;
  if (entryCount() == 0 || _viewCollection.empty()) {
    append(data, std::move(make));
    return;
  }
  // Entries go in front one by one, so they end up reversed: pushing A, B gives B, A, then the old
  // list.
  for (const auto& added : data) _dataCollection->insert(_dataCollection->begin(), added);
  const int pushed = static_cast<int>(data.size());
  if (_firstItemIndex != 0) {
    // Scrolled away from the top: the rows keep showing the same entries, now further down the data.
    _firstItemIndex += pushed;
    _lastItemIndex += pushed;
    return;
  }
  ClearItems();
  _firstItemIndex = 0;
  _lastItemIndex = -1;
  if (createViews(make)) _lastItemIndex = static_cast<int>(_viewCollection.size()) - 1;
}

void VerticalScrollView::RemoveAt(int index) {
  const int n = entryCount();
  if (index < 0 || index >= n) {
    Log::error("VerticalScrollView '{}': no entry {} to remove ({} entries)", node().name(), index, n);
    return;
  }
  // Erasing is put off until the rows have been re-bound: the loop below counts in the old
  // numbering, and no row may be left on an entry that is gone.
  auto eraseEntry = [&] { _dataCollection->erase(_dataCollection->begin() + index); };
  if (index > _lastItemIndex) {
    eraseEntry();
    return;
  }
  if (index < _firstItemIndex) {
    --_firstItemIndex;
    --_lastItemIndex;
    eraseEntry();
    return;
  }
  // From the removed entry down, rows take the entry after their own. With n = 20 and a window of
  // 3 to 9, removing 5 leaves the rows on 3, 4 and 6 to 10, which the erase renumbers to 3 to 9,
  // so the indices stay.
  int a = index;
  for (std::size_t p = static_cast<std::size_t>(index - _firstItemIndex); p < _viewCollection.size();) {
    if (a + 1 < n) {
      _viewCollection[p]->ReInitialize(entry(a + 1));
      ++a;
      ++p;
      continue;
    }
    if (_firstItemIndex > 0) {
      // The list stands at its end with entries above the window: every row moves down one place
      // and the freed bottom row goes to the top with the entry above, so the frame stays filled.
      IScrollItem& freed = *_viewCollection.back();
      const float pitch = heightOf(freed) + _verticalSpacing;
      // Read before the shift: the others move down one pitch and the freed row takes the place
      // the top row had.
      const Vec2 topRowAt = _viewCollection.front()->RectTransform().anchoredPosition();
      moveBy({0, -pitch});
      setPosition(freed, topRowAt);
      std::rotate(_viewCollection.rbegin(), _viewCollection.rbegin() + 1, _viewCollection.rend());
      std::rotate(rowNodes_.rbegin(), rowNodes_.rbegin() + 1, rowNodes_.rend());
      --_firstItemIndex;
      --_lastItemIndex;
      freed.ReInitialize(entry(_firstItemIndex));
    } else {
      destroyRow(_viewCollection.size() - 1);
      --_lastItemIndex;
    }
    break;
  }
  eraseEntry();
}

// ---- dragging -----------------------------------------------------------------------------------------

void VerticalScrollView::onBeginDrag(scene::PointerEvent&) {
  if (inertia_.running()) {
    _deltas.clear();
    inertia_.stop();
    inertia_ = {};
  }
}

void VerticalScrollView::onDrag(scene::PointerEvent& e) {
  // The pointer's movement in screen pixels, turned into the container's units so that the rows
  // follow the finger at any canvas scale.
  const Vec2 previous = e.position - Vec2{e.delta.x, -e.delta.y};
  const scene::RectTransform& rt = container().transform();
  DragBy(rt.screenToLocal(e.position) - rt.screenToLocal(previous));
}

void VerticalScrollView::DragBy(Vec2 delta) {
  // A NaN or infinite step would stay in the rows' positions, since later moves add to them.
  if (entryCount() == 0 || _viewCollection.empty() || !finite(delta)) return;
  moveBy({_horizontal ? delta.x : 0, _vertical ? delta.y : 0});
  recycleAll(delta);
  recordSample(delta);
}

void VerticalScrollView::onEndDrag(scene::PointerEvent&) {
  if (entryCount() == 0 || _viewCollection.empty()) {
    _deltas.clear();
    return;
  }
  if (entryCount() <= _visibleItemsCount) {
    springToTop();
  } else {
    const Vec2 speed = inertiaSpeed();
    if (_firstItemIndex == 0 && speed.y < 0) {
      springToTop();
    } else if (speed.y > 0 && _lastItemIndex == entryCount() - 1) {
      springToBottom();
      OnListEndOverdrag.raise();
    } else if (speed.y == 0) {
      settle(speed);
    } else {
      inertia_ = startTask(inertia(speed));
    }
  }
  _deltas.clear();
}

void VerticalScrollView::moveBy(Vec2 delta) {
  if (delta.x == 0 && delta.y == 0) return;
  for (IScrollItem* view : _viewCollection) {
    setPosition(*view, view->RectTransform().anchoredPosition() + delta);
  }
}

void VerticalScrollView::recycleAll(Vec2 delta) {
  // Each recycling moves the window by one entry, so this ends after at most n passes.
  for (int guard = entryCount(); guard > 0 && recycleOnce(delta); --guard) {
  }
}

bool VerticalScrollView::recycleOnce(Vec2 delta) {
  const int n = entryCount();
  if (n < _visibleItemsCount || _viewCollection.size() < 2) return false;
  IScrollItem& first = *_viewCollection.front();
  IScrollItem& last = *_viewCollection.back();
  // y is the row's top edge, so y greater than the height means its bottom edge is above the
  // frame: at height 100, y = 101 is 1 unit out. The row then becomes the new last one.
  if (delta.y > 0 && yOf(first) > heightOf(first)) {
    if (_lastItemIndex >= n - 1) return false;
    ++_firstItemIndex;
    ++_lastItemIndex;
    first.ReInitialize(entry(_lastItemIndex));
    setPosition(first, {last.RectTransform().anchoredPosition().x, yOf(last) - (heightOf(first) + _verticalSpacing)});
    std::rotate(_viewCollection.begin(), _viewCollection.begin() + 1, _viewCollection.end());
    std::rotate(rowNodes_.begin(), rowNodes_.begin() + 1, rowNodes_.end());
  } else if (delta.y < 0 && yOf(last) < -(visibleHeight() + _verticalSpacing) && _firstItemIndex > 0) {
    --_firstItemIndex;
    --_lastItemIndex;
    last.ReInitialize(entry(_firstItemIndex));
    setPosition(last, {first.RectTransform().anchoredPosition().x, yOf(first) + heightOf(last) + _verticalSpacing});
    std::rotate(_viewCollection.rbegin(), _viewCollection.rbegin() + 1, _viewCollection.rend());
    std::rotate(rowNodes_.rbegin(), rowNodes_.rbegin() + 1, rowNodes_.rend());
  } else {
    return false;
  }
  OnRecycle.raise(_firstItemIndex, _lastItemIndex);
  return true;
}

void VerticalScrollView::recordSample(Vec2 delta) {
  if (_deltas.size() >= kMaxSamples) _deltas.erase(_deltas.begin());
  _deltas.push_back({engineRealTime(), delta});
}

// The sum of the movements within kInertiaWindow, not divided by time. A finger held still for
// longer than that before release leaves no recent sample, so the result is 0.
Vec2 VerticalScrollView::inertiaSpeed() const {
  const double now = engineRealTime();
  Vec2 speed;
  for (const auto& sample : _deltas) {
    if (now - sample.timeStamp < kInertiaWindow) speed = speed + sample.delta;
  }
  return speed;
}

// ---- inertia and springing back ---------------------------------------------------------------------

Task VerticalScrollView::inertia(Vec2 speed) {
  speed.x = 0;
  // step falls from 1 by 2 per second, so coasting lasts about half a second. At 60 frames per
  // second that is some 30 moves, adding up to about 1.3 times speed.y: 120 gives roughly 155
  // units.
  double step = 1;
  float v = speed.y;
  while (step > 0 && !_viewCollection.empty()) {
    moveBy({0, v / kInertiaDivisor});
    recycleAll({0, speed.y});
    step -= 2 * Engine::current().time().deltaTime;
    v = static_cast<float>(step) * speed.y;
    co_await NextFrame{};
  }
  inertia_ = {};
  _deltas.clear();
  settle(speed);
}

void VerticalScrollView::settle(Vec2 speed) {
  if (_viewCollection.empty()) return;
  const int n = entryCount();
  // An end in the direction of travel draws the list to rest there even when it has not been
  // passed; pastTop and pastBottom cover a release without such movement.
  if (_firstItemIndex == 0 && speed.y < 0) {
    springToTop();
  } else if (_lastItemIndex == n - 1 && speed.y > 0) {
    springToBottom();
    OnListEndOverdrag.raise();
  } else if (pastTop()) {
    // Released (or come to rest) while pulled past an end without moving towards it.
    springToTop();
  } else if (pastBottom()) {
    springToBottom();
    OnListEndOverdrag.raise();
  }
}

bool VerticalScrollView::pastTop() const {
  if (_firstItemIndex != 0 || _viewCollection.empty()) return false;
  IScrollItem& first = *_viewCollection.front();
  // With padding 5 the resting place is -5, so a first row at -5.6 counts as past and one at -5.4
  // does not.
  return yOf(first) < topPlace(0, heightOf(first)).y - kRestTolerance;
}

bool VerticalScrollView::pastBottom() const {
  if (_lastItemIndex != entryCount() - 1 || _viewCollection.empty()) return false;
  IScrollItem& last = *_viewCollection.back();
  return yOf(last) > bottomPlace(1, heightOf(last)).y + kRestTolerance;
}

void VerticalScrollView::springToTop() {
  std::vector<Vec2> targets;
  for (std::size_t i = 0; i < _viewCollection.size(); ++i) {
    targets.push_back(topPlace(static_cast<int>(i), heightOf(*_viewCollection[i])));
  }
  spring(targets);
}

void VerticalScrollView::springToBottom() {
  const std::size_t count = _viewCollection.size();
  std::vector<Vec2> targets(count);
  for (std::size_t a = 1; a <= count; ++a) {
    const std::size_t i = count - a;
    targets[i] = bottomPlace(static_cast<int>(a), heightOf(*_viewCollection[i]));
  }
  spring(targets);
}

void VerticalScrollView::spring(const std::vector<Vec2>& targets) {
  stopSpring();
  for (std::size_t i = 0; i < _viewCollection.size(); ++i) {
    scene::RectTransform* rt = &_viewCollection[i]->RectTransform();
    springTweens_.push_back(
        tween::to<Vec2>(
            rt->node().lifetimeToken(), [rt] { return rt->anchoredPosition(); },
            [rt](Vec2 p) { rt->setAnchoredPosition(p); }, targets[i], kSpringSeconds)
            .setEase(tween::Ease::OutExpo)
            .setId(kSpringTweenId));
  }
  // Input stays off while the rows spring, through a block of the list's own: however other code
  // turns input on and off meanwhile, this block ends only when the spring has had its time.
  if (EventSystemManager* input = EventSystemManager::Instance()) springBlock_ = input->Block();
  // self is a parameter, not a capture: parameters are kept in the coroutine's frame, while a
  // capture would be gone with this temporary lambda once spring returns.
  springRelease_ = startTask([](VerticalScrollView* self) -> Task {
    co_await WaitSeconds(kSpringSeconds);
    self->springBlock_.release();
  }(this));
}

void VerticalScrollView::stopSpring() {
  for (auto& t : springTweens_) t.kill();
  springTweens_.clear();
  // With the release task stopped, nothing else would end the block, so it is released by hand on
  // the next line.
  springRelease_.stop();
  springBlock_.release();
}

void VerticalScrollView::stopMovement() {
  inertia_.stop();
  inertia_ = {};
  _deltas.clear();
  stopSpring();
}

// The waiting release task holds a raw pointer to this list, so it must not outlive it.
void VerticalScrollView::onDestroy() { stopMovement(); }

// ---- the sample row ------------------------------------------------------------------------------------

void ViewElement::Initialize(const IViewDataContainer* data) {
  show(data);
  // Set on the first binding only: a recycled row keeps the name of the entry it began with.
  node().setName(std::to_string(_dataId));
}

void ViewElement::ReInitialize(const IViewDataContainer* data) { show(data); }

void ViewElement::show(const IViewDataContainer* data) {
  // A null entry fails the cast as well. The row then keeps its former id and text.
  const auto* element = dynamic_cast<const DataElement*>(data);
  if (!element) {
    Log::error("ViewElement '{}': the entry is not a DataElement", node().name());
    return;
  }
  _dataId = element->index;
  if (scene::Text* text = _text.get()) text->setText(std::to_string(_dataId));
}

scene::RectTransform& ViewElement::RectTransform() {
  scene::Node* n = _rectTransform.get();
  return n ? n->transform() : node().transform();
}

}  // namespace tess::shell
