/*
 * Moves the chips in two phases inside one coroutine: all spread at once, then each leaves for the
 * counter in turn. The flight is taken by value, so its handles outlast the waits, and each is
 * resolved again after them. The caller's generator is also read after the first wait and must
 * live until then.
 */
#include "rewards/chip_flight.h"

#include "platform/core/optional_call.h"
#include "platform/scene/graphic.h"
#include "platform/scene/node.h"
#include "platform/tween/tween.h"
#include "shell/node_tweens.h"

namespace tess::rewards {
namespace {

using shell::moveLocal;
using shell::moveWorld;

}  // namespace

Task flyChips(ChipFlight flight, std::mt19937* rng, std::function<void()> landed) {
  std::mt19937 fallback{std::random_device{}()};
  std::mt19937& random = rng ? *rng : fallback;
  std::uniform_real_distribution<float> spread(ChipFlight::kSpreadMin, ChipFlight::kSpreadMax);
  for (std::size_t j = 0; j < flight.chips.size(); ++j) {
    scene::Node* chip = flight.chips[j].get();
    if (!chip) continue;
    chip->setActive(true);
    // With 3 spots, chips 0, 1 and 2 get their own and chip 5 gets spot 2.
    scene::Node* spot = flight.spots.empty() ? nullptr : flight.spots[std::min(j, flight.spots.size() - 1)].get();
    if (spot) moveLocal(chip, spot->transform().localPosition(), spread(random)).setEase(tween::Ease::OutExpo);
  }
  co_await WaitSeconds(ChipFlight::kSpreadWait);
  const float pause = std::uniform_real_distribution<float>(ChipFlight::kPauseMin, ChipFlight::kPauseMax)(random);
  for (const scene::NodeHandle& handle : flight.chips) {
    scene::Node* chip = handle.get();
    if (!chip) continue;
    // Spreading takes 1 to 1.5 s but the wait is 0.8 s, so the old move is still running and would
    // fight the new one.
    tween::killTarget(chip->lifetimeToken());
    moveWorld(chip, flight.collectAt, ChipFlight::kFlySeconds).setEase(tween::Ease::OutCubic);
    if (auto* g = chip->getComponent<scene::Graphic>()) {
      render::Color c = g->color();
      c.a = 0.f;
      shell::colorTo(g, c, ChipFlight::kFadeSeconds).setDelay(ChipFlight::kFadeDelay);
    }
    co_await WaitSeconds(pause);
  }
  // The loop already waited one pause after the last departure; only the rest of its flight
  // remains.
  co_await WaitSeconds(ChipFlight::kFlySeconds - pause);
  callIfSet(landed);
}

}  // namespace tess::rewards
