/*
 * Records a frame's draws in `current_`, and does the real drawing in endFrame(), once the whole
 * list can be compared with `previous_`. That step finds the damaged areas, brings the base layer
 * up to date, replays the draws clipped to each area and then swaps the two lists. The base layer
 * has to be settled before the target is painted, because the damaged areas are copied from it.
 */
#include "platform/render/kept_frame.h"

#include <algorithm>
#include <utility>

namespace tess::render {

void KeptFrameRenderer::beginFrame(Color clear) {
  current_.setSize(target_.size());
  current_.beginFrame(clear);
}

void KeptFrameRenderer::followBase(std::size_t sameStart) {
  BaseLayer* base = target_.baseLayer();
  if (!base) return;
  if (sameStart < baseDraws_) {
    // A change among the base layer's draws: it keeps the draws before it. The draws it loses
    // touched only their bounds, so only there is it drawn again.
    if (sameStart < kLeastBaseDraws) {
      baseDraws_ = 0;
    } else {
      std::vector<PixelRect> lost;
      // The layer was drawn from the last frame's list, so the bounds to repair come from
      // `previous_`. The first `sameStart` draws are equal in both lists, so they can be replayed
      // from `current_`.
      for (std::size_t i = sameStart; i < baseDraws_; ++i) lost.push_back(previous_.commands()[i].bounds);
      lost = joinAreas(std::move(lost));
      if (base->beginDrawing(current_.clearColor(), lost)) {
        for (const PixelRect& area : lost) current_.drawWithin(target_, area, 0, sameStart);
        baseDraws_ = sameStart;
      } else {
        baseDraws_ = 0;
      }
      base->endDrawing();
    }
  }
  recentStarts_.push_back(sameStart);
  if (recentStarts_.size() > kSteadyFrames) recentStarts_.pop_front();
  if (recentStarts_.size() < kSteadyFrames) return;
  // The smallest start in the window is the number of first draws that none of these frames
  // changed: starts of 9, 7, 12, 7, 8 and 10 give 7.
  const std::size_t steady = *std::min_element(recentStarts_.begin(), recentStarts_.end());
  if (steady < kLeastBaseDraws || steady <= baseDraws_) return;
  // Drawn from its start when it holds nothing, else only the draws it lacks.
  const bool fresh = baseDraws_ == 0;
  if (base->beginDrawing(fresh ? std::optional<Color>(current_.clearColor()) : std::nullopt)) {
    current_.drawRange(target_, baseDraws_, steady);
    baseDraws_ = steady;
  } else {
    baseDraws_ = 0;
  }
  base->endDrawing();
}

void KeptFrameRenderer::endFrame() {
  current_.endFrame();
  ++counters_.frames;
  const PixelRect output = current_.outputRect();
  const bool sameOutput = !whole_ && previous_.outputRect() == output && previous_.clearColor() == current_.clearColor();
  if (!sameOutput) {
    damage_.clear();
    if (!output.empty()) damage_.push_back(output);
    baseDraws_ = 0;
    recentStarts_.clear();
  } else {
    damage_ = damageBetween(previous_, current_);
  }
  if (!damage_.empty()) {
    if (sameOutput) followBase(current_.sameStart(previous_));
    if (target_.beginPartialFrame(current_.clearColor(), damage_)) {
      BaseLayer* base = baseDraws_ > 0 ? target_.baseLayer() : nullptr;
      for (const PixelRect& area : damage_) {
        if (base) base->copyInto(area);
        current_.drawWithin(target_, area, base ? baseDraws_ : 0);
      }
    } else {
      // The target refused a partial frame, so the damage becomes the whole output; lastDamage()
      // and the pixel counter then report what was really drawn.
      damage_.assign(1, output);
      baseDraws_ = 0;
      target_.beginFrame(current_.clearColor());
      current_.drawAll(target_);
    }
    target_.endFrame();
    ++counters_.framesDrawn;
    for (const PixelRect& area : damage_) counters_.pixelsDrawn += static_cast<std::uint64_t>(area.area());
  }
  whole_ = false;
  std::swap(previous_, current_);
}

}  // namespace tess::render
