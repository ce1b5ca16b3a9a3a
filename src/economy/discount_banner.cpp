/*
 * Turns the configuration's discount into an end instant and shows the banner until the clock
 * reaches it. A configuration that arrives on the game pick or the cash games, or a later entry to
 * the game pick, leads to Show, which shrinks the menu, starts the countdown and fades the banner
 * in. Each tick compares the clock with the end instant; the tick that finds less than a second
 * left grows the menu back and hides the banner. Leaving for another screen only hides it: the end
 * instant and the shrunk layout stay for the next entry. Every layout is computed from the normal
 * one captured before the first change, so repeated changes do not add up.
 */
#include "economy/discount_banner.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/optional_call.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/tween/tween.h"
#include "shell/component_props.h"

namespace tess::economy {
namespace {

// An integer of the configuration, or nothing for a missing key or another type.
std::optional<std::int64_t> integerAt(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end()) return std::nullopt;
  if (it->is_number_integer()) return it->get<std::int64_t>();
  if (it->is_number_float()) {
    const double v = it->get<double>();
    // A float is accepted and cut toward zero: 20.0 gives 20, 2.9 gives 2. The bounds keep the
    // cast defined, since converting a double that does not fit the integer is undefined
    // behaviour, and they lie within the range where a double holds whole numbers exactly.
    if (std::isfinite(v) && v > -9e15 && v < 9e15) return static_cast<std::int64_t>(v);
  }
  return std::nullopt;
}

scene::Vec3 lerp(scene::Vec3 a, scene::Vec3 b, float t) { return a + (b - a) * t; }
scene::Vec2 lerp(scene::Vec2 a, scene::Vec2 b, float t) { return a + (b - a) * t; }

}  // namespace

std::string discountTimeText(std::chrono::milliseconds left) {
  // Part seconds are dropped. 90,061,000 ms is 90,061 s: 25 whole hours, 1501 minutes of which 1
  // is left over, and 1 second, so the text is "25:1:1".
  const long long seconds = std::max<long long>(0, std::chrono::duration_cast<std::chrono::seconds>(left).count());
  return fmt::format("{}:{}:{}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

void DiscountTimer::onCreated() {
  if (!clock) clock = [] { return std::chrono::system_clock::now(); };
  scene::CanvasGroup* g = group();
  g->setAlpha(0.f);
  g->setBlocksRaycasts(false);
  if (scene::Button* b = _button.get()) {
    b->setInteractable(false);
    // The callback holds a handle, not `this`, so a click that comes after the component is gone
    // finds nothing to call.
    clicks_ += b->onClick.subscribe([self = scene::Handle<DiscountTimer>(this)] {
      if (DiscountTimer* d = self.get()) d->OnButtonClick();
    });
  }
}

// Adds the canvas group when the node has none, so callers use the result without a null check.
scene::CanvasGroup* DiscountTimer::group() {
  scene::CanvasGroup* g = node().getComponent<scene::CanvasGroup>();
  return g ? g : node().addComponent<scene::CanvasGroup>();
}

void DiscountTimer::OnGameConfig(const nlohmann::json& config) {
  auto discount = config.is_object() ? config.find("discount") : config.end();
  if (!config.is_object() || discount == config.end() || !discount->is_object()) return;
  const auto type = integerAt(*discount, "discountType");
  const auto time = integerAt(*discount, "discountTimer");
  if (!type || !time) {
    Log::error("discount: the configuration's \"discount\" has no integer \"discountType\" and \"discountTimer\"");
    return;
  }
  // A type below 2 or a time that is not positive is ignored like a missing discount: a banner
  // already running keeps its end.
  if (*type < 2 || *time <= 0) return;
  _endTimeInMilliseconds = *time;
  // The shown type stops at 99, so 250 is written as 99.
  type_ = static_cast<int>(std::min<std::int64_t>(*type, 99));
  if (scene::Text* t = _typeText.get()) t->setText(std::to_string(type_));
  _endDate = clock() + std::chrono::milliseconds(*time);
  // Restarting ticks at once, so the text shows the new end without waiting for the next second.
  if (timerRunning()) {
    StopTimer();
    StartTimer();
    return;
  }
  const std::string current = services.currentElement ? services.currentElement() : std::string();
  if (current == "GamePick" || current == "CashGames") Show();
}

void DiscountTimer::OnEnter(const std::string& currentScreen) {
  if (timerRunning() || currentScreen != "GamePick") return;
  if (clock() < _endDate) {
    Show();
  } else if (shrunk_) {
    // The discount ended while the player was elsewhere: the lobby is back to its own layout.
    applyLayout(0.f);
    shrunk_ = false;
  }
}

void DiscountTimer::onEnable() {
  // A banner shown while its screen was still off counts from the moment the screen shows.
  if (shown_ && !_timer.running()) StartTimer();
}

// The banner stays up between the game pick and the cash games; any other screen hides it.
void DiscountTimer::OnExit(const std::string& nextScreen) {
  if (nextScreen != "CashGames" && nextScreen != "GamePick" && timerRunning()) Hide();
}

void DiscountTimer::OnButtonClick() {
  callIfSet(services.openStore);
}

void DiscountTimer::StartTimer() { _timer = startTask(countDown()); }

void DiscountTimer::StopTimer() { _timer.stop(); }

Task DiscountTimer::countDown() {
  for (;;) {
    // Tells Hide that it is called from inside this very task, which must then not be stopped from
    // within; the `shown_` check below ends the loop instead.
    ticking_ = true;
    OnTimerTick();
    ticking_ = false;
    if (!shown_) co_return;
    co_await WaitSeconds(kTickSeconds);
  }
}

void DiscountTimer::OnTimerTick() {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(_endDate - clock());
  // With 999 ms left the discount is over, with 1000 ms the text is still written, so the banner
  // itself never reads 0:0:0.
  if (left < std::chrono::seconds(1)) {
    ScaleDownMenuElements();
    Hide();
    return;
  }
  if (scene::Text* t = _timerText.get()) t->setText(discountTimeText(left));
}

// Runs once, before the first change; a later capture would take the shrunk values for normal. The
// node handles must be set by then, as one assigned afterwards is not picked up.
void DiscountTimer::captureNormal() {
  if (captured_) return;
  captured_ = true;
  const scene::NodeHandle nodes[3] = {_cashGames, _teamGame, _tournaments};
  for (int i = 0; i < 3; ++i) {
    entries_[i].node = nodes[i];
    if (scene::Node* n = nodes[i].get()) {
      entries_[i].scale = n->transform().localScale();
      entries_[i].position = n->transform().anchoredPosition();
      entries_[i].size = n->transform().sizeDelta();
    }
  }
  scroller_.node = _cashGamesScroller;
  if (scene::Node* n = _cashGamesScroller.get()) {
    scroller_.scale = n->transform().localScale();
    scroller_.position = n->transform().anchoredPosition();
    scroller_.size = n->transform().sizeDelta();
  }
}

// Moving an offset pair by (dMin, dMax): the size grows by dMax - dMin and the position follows the
// pivot's share of each.
void DiscountTimer::applyLayout(float t) {
  captureNormal();
  auto place = [](const Normal& normal, scene::Vec3 scaleFactor, scene::Vec2 dMin, scene::Vec2 dMax) {
    scene::Node* n = normal.node.get();
    if (!n) return;
    auto& rt = n->transform();
    rt.setLocalScale({normal.scale.x * scaleFactor.x, normal.scale.y * scaleFactor.y, normal.scale.z * scaleFactor.z});
    const scene::Vec2 pivot = rt.pivot();
    // For the scroller at t = 1, dMin.y is 160 - 245 = -85 and dMax.y is -235 + 245 = 10. The
    // height grows by 95, and with a pivot of 0.5 the position moves by -42.5 + 5 = -37.5.
    rt.setSizeDelta(normal.size + (dMax - dMin));
    rt.setAnchoredPosition({normal.position.x + dMin.x * (1 - pivot.x) + dMax.x * pivot.x,
                            normal.position.y + dMin.y * (1 - pivot.y) + dMax.y * pivot.y});
  };
  const scene::Vec3 mainScale = lerp(kStartScaleMain, kEndScaleMain, t);
  const scene::Vec2 mainShift = lerp(kStartOffsetMain, kEndOffsetMain, t) - kStartOffsetMain;
  // The same shift for both offsets leaves the size alone and moves the entry 50 down at t = 1,
  // whatever its pivot.
  for (const Normal& e : entries_) place(e, mainScale, mainShift, mainShift);
  const scene::Vec3 scrollerScale = lerp(kStartScaleScroller, kEndScaleScroller, t);
  const scene::Vec3 factor{scrollerScale.x / kStartScaleScroller.x, scrollerScale.y / kStartScaleScroller.y,
                           scrollerScale.z / kStartScaleScroller.z};
  place(scroller_, factor, lerp(kStartOffsetScrollerMin, kEndOffsetScrollerMin, t) - kStartOffsetScrollerMin,
        lerp(kStartOffsetScrollerMax, kEndOffsetScrollerMax, t) - kStartOffsetScrollerMax);
}

void DiscountTimer::ScalingMain() {
  // A regrowth still under way would overwrite the discount layout on its next frame.
  growBack_.stop();
  applyLayout(1.f);
  shrunk_ = true;
}

void DiscountTimer::ScaleDownMenuElements() {
  shrunk_ = false;
  if (node().activeInHierarchy()) {
    growBack_ = startTask(growBack());
  } else {
    applyLayout(0.f);
  }
}

Task DiscountTimer::growBack() {
  float progress = 0.f;
  while (progress < 1.f) {
    co_await NextFrame{};
    // At a speed of 2 the growth takes half a second, about 30 frames at 60 per second. The cap
    // makes the last step land exactly on the normal layout.
    progress = std::min(1.f, progress + static_cast<float>(Engine::current().time().deltaTime) * _speed);
    applyLayout(1.f - progress);
  }
}

void DiscountTimer::Show() {
  shown_ = true;
  ScalingMain();
  // On an inactive node the countdown waits for onEnable.
  if (node().activeInHierarchy()) StartTimer();
  if (!shown_) return;  // it ended at its first tick
  scene::CanvasGroup* g = group();
  scene::Handle<scene::CanvasGroup> h(g);
  scene::Handle<DiscountTimer> self(this);
  tween::to<float>(
      g->lifetimeToken(), [h] { return h ? h->alpha() : 0.f; },
      [h](float a) {
        if (auto* c = h.get()) c->setAlpha(a);
      },
      1.f, kFadeSeconds)
      .onComplete([self] {
        // Hide may have come during the fade; taps must then stay off.
        DiscountTimer* d = self.get();
        if (!d || !d->shown_) return;
        d->group()->setBlocksRaycasts(true);
        if (scene::Button* b = d->_button.get()) b->setInteractable(true);
      });
}

void DiscountTimer::Hide() {
  shown_ = false;
  // Taps end at once, not when the fade does.
  if (scene::Button* b = _button.get()) b->setInteractable(false);
  scene::CanvasGroup* g = group();
  g->setBlocksRaycasts(false);
  // A tick that ends the discount ends its own countdown as it returns.
  if (!ticking_) StopTimer();
  scene::Handle<scene::CanvasGroup> h(g);
  tween::to<float>(
      g->lifetimeToken(), [h] { return h ? h->alpha() : 0.f; },
      [h](float a) {
        if (auto* c = h.get()) c->setAlpha(a);
      },
      0.f, kFadeSeconds);
}

// The lobby's node handles and the services are not properties here; code has to set them.
void registerDiscountBannerComponents(scene::ComponentRegistry& registry) {
  using shell::props::componentProp;
  using D = DiscountTimer;
  registry.add<D>("DiscountTimer")
      .prop("_timerText", componentProp<D, scene::Text>(&D::_timerText))
      .prop("_typeText", componentProp<D, scene::Text>(&D::_typeText))
      .prop("_button", componentProp<D, scene::Button>(&D::_button));
}

}  // namespace tess::economy
