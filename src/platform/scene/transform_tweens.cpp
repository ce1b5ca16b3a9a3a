/*
 * Builds tweens that drive one property of a node's rect transform. Each public function supplies
 * a getter, a setter and a value type, and transformTween turns these into a tween whose callbacks
 * look the node up again on each call. The node's lifetime token is the tween's target, and
 * stopTweens uses the same token to find the tweens again.
 */
#include "platform/scene/transform_tweens.h"

#include <functional>

namespace tess::scene {
namespace {

// Callers must name T themselves: a lambda converts to std::function, but T cannot be deduced
// through that conversion.
template <class T>
tween::Tween transformTween(Node& node, T to, float duration, std::function<T(RectTransform&)> get,
                            std::function<void(RectTransform&, T)> set) {
  NodeHandle handle(&node);
  return tween::to<T>(
      node.lifetimeToken(),
      [handle, get] {
        Node* n = handle.get();
        // A node that is gone reads as T{}, and the setter below then writes nothing.
        return n ? get(n->transform()) : T{};
      },
      [handle, set](T v) {
        if (Node* n = handle.get()) set(n->transform(), v);
      },
      to, duration);
}

}  // namespace

tween::Tween moveLocal(Node& node, Vec3 to, float duration) {
  return transformTween<Vec3>(
      node, to, duration, [](RectTransform& t) { return t.localPosition(); },
      [](RectTransform& t, Vec3 v) { t.setLocalPosition(v); });
}

tween::Tween moveLocalY(Node& node, float y, float duration) {
  return transformTween<float>(
      node, y, duration, [](RectTransform& t) { return t.localPosition().y; },
      [](RectTransform& t, float v) {
        // Reads the position again at each write, so changes that other code makes to x and z
        // during the movement are kept.
        Vec3 p = t.localPosition();
        t.setLocalPosition({p.x, v, p.z});
      });
}

tween::Tween moveWorld(Node& node, Vec3 to, float duration) {
  return transformTween<Vec3>(
      node, to, duration, [](RectTransform& t) { return t.worldPosition(); },
      [](RectTransform& t, Vec3 v) { t.setWorldPosition(v); });
}

tween::Tween moveAnchored(Node& node, Vec2 to, float duration) {
  return transformTween<Vec2>(
      node, to, duration, [](RectTransform& t) { return t.anchoredPosition(); },
      [](RectTransform& t, Vec2 v) { t.setAnchoredPosition(v); });
}

tween::Tween moveAnchoredX(Node& node, float x, float duration) {
  // Writes x beside the current y, so it can run together with moveAnchoredY on one node without
  // either undoing the other.
  return transformTween<float>(
      node, x, duration, [](RectTransform& t) { return t.anchoredPosition().x; },
      [](RectTransform& t, float v) { t.setAnchoredPosition({v, t.anchoredPosition().y}); });
}

tween::Tween moveAnchoredY(Node& node, float y, float duration) {
  return transformTween<float>(
      node, y, duration, [](RectTransform& t) { return t.anchoredPosition().y; },
      [](RectTransform& t, float v) { t.setAnchoredPosition({t.anchoredPosition().x, v}); });
}

tween::Tween rotateTo(Node& node, Vec3 degrees, float duration) {
  return transformTween<Vec3>(
      node, degrees, duration, [](RectTransform& t) { return t.localEulerAngles(); },
      [](RectTransform& t, Vec3 v) { t.setLocalEulerAngles(v); });
}

tween::Tween scaleTo(Node& node, Vec3 scale, float duration) {
  return transformTween<Vec3>(
      node, scale, duration, [](RectTransform& t) { return t.localScale(); },
      [](RectTransform& t, Vec3 v) { t.setLocalScale(v); });
}

tween::Tween sizeTo(Node& node, Vec2 size, float duration) {
  return transformTween<Vec2>(
      node, size, duration, [](RectTransform& t) { return t.size(); },
      [](RectTransform& t, Vec2 v) { t.setSize(v); });
}

// The token is the whole key, so tweens started elsewhere with this node's token end too.
void stopTweens(Node& node, bool complete) { tween::killTarget(node.lifetimeToken(), complete); }

}  // namespace tess::scene
