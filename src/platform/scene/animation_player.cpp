/*
 * Plays named clips by moving a time cursor and writing each curve's value at that time onto a
 * node. play(name) picks a clip and onUpdate() advances it; both, like setNormalizedTime(), go
 * through sample(), which does the writing. The current clip is held as an index into clips_, and
 * targets_ holds one node handle per curve of it, looked up again when targetsResolved_ is false.
 */
#include "platform/scene/animation_player.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/scene/canvas.h"
#include "platform/scene/graphic.h"
#include "platform/scene/node.h"

namespace tess::scene {

const std::vector<std::string_view>& animatedPropertyNames() {
  static const std::vector<std::string_view> names = {"position.x", "position.y", "scale.x", "scale.y", "rotation",
                                                      "alpha",      "color.r",    "color.g", "color.b", "color.a"};
  return names;
}

void AnimationPlayer::addClip(AnimationClip clip) {
  // A NaN, infinite or negative length becomes 0; the code that divides or wraps by the length
  // first tests that it is above 0.
  clip.length = std::isfinite(clip.length) ? std::max(clip.length, 0.f) : 0.f;
  for (std::size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == clip.name) {
      clips_[i] = std::move(clip);
      // The handles belong to the old clip's curves; without this, sample() would pair them with
      // the new ones.
      if (i == current_) targetsResolved_ = false;
      return;
    }
  clips_.push_back(std::move(clip));
}

const AnimationClip* AnimationPlayer::findClip(std::string_view name) const {
  for (auto& c : clips_)
    if (c.name == name) return &c;
  return nullptr;
}

const AnimationClip* AnimationPlayer::currentClip() const { return current_ < clips_.size() ? &clips_[current_] : nullptr; }

bool AnimationPlayer::play(std::string_view name) {
  for (std::size_t i = 0; i < clips_.size(); ++i) {
    if (clips_[i].name != name) continue;
    current_ = i;
    targetsResolved_ = false;
    // Backwards play starts at the end, as time 0 is where it finishes.
    time_ = speed_ < 0 ? clips_[i].length : 0.f;
    playing_ = true;
    sample();
    return true;
  }
  Log::error("animation: '{}' has no clip '{}'", node().name(), name);
  return false;
}

// Goes on from the present time, unlike play(name), which rewinds.
void AnimationPlayer::play() {
  if (!currentClip()) return;
  playing_ = true;
}

float AnimationPlayer::normalizedTime() const {
  const AnimationClip* c = currentClip();
  return c && c->length > 0 ? time_ / c->length : 0.f;
}

// Leaves playing_ alone, so a paused clip can be scrubbed without starting it.
void AnimationPlayer::setNormalizedTime(float t) {
  const AnimationClip* c = currentClip();
  if (!c || !std::isfinite(t)) return;
  time_ = std::clamp(t, 0.f, 1.f) * c->length;
  sample();
}

void AnimationPlayer::onEnable() {
  if (playOnEnable) play();
}

void AnimationPlayer::onUpdate(float dt) {
  const AnimationClip* c = currentClip();
  if (!playing_ || !c) return;
  time_ += dt * speed_;
  bool finished = false;
  if (c->loop && c->length > 0) {
    // With length 2, 1.9 + 0.3 wraps to 0.2. fmod keeps the sign, so going backwards 0.1 - 0.3
    // stays at -0.2 and the next line lifts it to 1.8.
    time_ = std::fmod(time_, c->length);
    if (time_ < 0) time_ += c->length;
  } else if (speed_ > 0 && time_ >= c->length) {
    time_ = c->length;
    finished = true;
  } else if (speed_ < 0 && time_ <= 0) {
    time_ = 0;
    finished = true;
  }
  // Comes before the finish is reported, so the clip's end values are written when handlers run.
  sample();
  if (finished) {
    // Cleared before the event so that a handler may start a clip and have it keep playing. The
    // name is copied because a handler that adds a clip can move or replace the one c points at.
    playing_ = false;
    std::string name = c->name;
    onFinished.raise(name);
  }
}

void AnimationPlayer::resolveTargets() {
  targets_.clear();
  if (const AnimationClip* c = currentClip())
    for (auto& curve : c->curves) {
      Node* n = node().find(curve.path);
      if (!n) Log::warning("animation: clip '{}' of '{}' finds no node '{}'", c->name, node().name(), curve.path);
      // An unfound node still takes a slot, since sample() matches curves and handles by index.
      targets_.push_back(n ? n->handle() : NodeHandle());
    }
  targetsResolved_ = true;
}

void AnimationPlayer::sample() {
  const AnimationClip* c = currentClip();
  if (!c) return;
  if (!targetsResolved_) resolveTargets();
  for (std::size_t i = 0; i < c->curves.size() && i < targets_.size(); ++i) {
    Node* n = targets_[i].get();
    if (!n) continue;
    float v = c->curves[i].curve.evaluate(time_);
    RectTransform& t = n->transform();
    // A curve drives a single component, so the others are read back and written unchanged.
    switch (c->curves[i].property) {
      case AnimatedProperty::PositionX: t.setAnchoredPosition({v, t.anchoredPosition().y}); break;
      case AnimatedProperty::PositionY: t.setAnchoredPosition({t.anchoredPosition().x, v}); break;
      case AnimatedProperty::ScaleX: t.setLocalScale({v, t.localScale().y, t.localScale().z}); break;
      case AnimatedProperty::ScaleY: t.setLocalScale({t.localScale().x, v, t.localScale().z}); break;
      case AnimatedProperty::Rotation: {
        Vec3 e = t.localEulerAngles();
        t.setLocalEulerAngles({e.x, e.y, v});
        break;
      }
      case AnimatedProperty::Alpha:
        // A CanvasGroup takes precedence; a Graphic on the same node then keeps its own alpha.
        if (auto* g = n->getComponent<CanvasGroup>())
          g->setAlpha(v);
        else if (auto* gr = n->getComponent<Graphic>())
          gr->setAlpha(v);
        break;
      case AnimatedProperty::ColorR:
      case AnimatedProperty::ColorG:
      case AnimatedProperty::ColorB:
      case AnimatedProperty::ColorA:
        if (auto* gr = n->getComponent<Graphic>()) {
          render::Color col = gr->color();
          switch (c->curves[i].property) {
            case AnimatedProperty::ColorR: col.r = v; break;
            case AnimatedProperty::ColorG: col.g = v; break;
            case AnimatedProperty::ColorB: col.b = v; break;
            default: col.a = v; break;
          }
          gr->setColor(col);
        }
        break;
    }
  }
}

}  // namespace tess::scene
