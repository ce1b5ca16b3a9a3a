#pragma once
// Tweens of a node's rect transform: moves (local, world, anchored), turns, scales and sizes.
//
// Each tween is bound to the node's lifetime token, so it dies with the node, and reaches the node
// through a handle, never a raw pointer. Stopping a node's movements is killing its target:
// stopTweens(node) (or with `complete` true, jumping each to its end first).

#include "platform/scene/math.h"
#include "platform/scene/node.h"
#include "platform/tween/tween.h"

namespace tess::scene {

tween::Tween moveLocal(Node& node, Vec3 to, float duration);
tween::Tween moveLocalY(Node& node, float y, float duration);
tween::Tween moveWorld(Node& node, Vec3 to, float duration);
tween::Tween moveAnchored(Node& node, Vec2 to, float duration);
tween::Tween moveAnchoredX(Node& node, float x, float duration);
tween::Tween moveAnchoredY(Node& node, float y, float duration);
// Euler angles in degrees, each axis interpolated on its own.
tween::Tween rotateTo(Node& node, Vec3 degrees, float duration);
tween::Tween scaleTo(Node& node, Vec3 scale, float duration);
tween::Tween sizeTo(Node& node, Vec2 size, float duration);

// Ends every tween bound to the node (not those of its children or components).
void stopTweens(Node& node, bool complete = false);

}  // namespace tess::scene
