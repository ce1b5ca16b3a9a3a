#pragma once
// The placement of a node inside its parent's rectangle.
//
// Anchors (0..1) pick a region of the parent's rectangle; the node's size is that region's size
// plus `sizeDelta`, and its pivot sits at the pivot-weighted point of the region plus
// `anchoredPosition`. The node's own rectangle is expressed around its pivot. On top of that come
// a local z, a 3D scale and Euler angles in degrees: the z angle rotates in the plane, an angle
// about x or y is drawn as a squeeze of the other axis by its cosine (a card turning over).
//
// World space is screen pixels with the origin at the bottom left and y up. A root canvas drives
// its rect transform to fill the screen at its scale factor (see Canvas).
//
// Computed values are cached and recomputed when something above them changes.

#include "platform/scene/math.h"

namespace tess::scene {

class Node;

class RectTransform {
 public:
  explicit RectTransform(Node& owner) : node_(owner) {}

  Node& node() const { return node_; }

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setAnchorMin(Vec2 v);
  void setAnchorMax(Vec2 v);
  void setAnchors(Vec2 min, Vec2 max);
  void setPivot(Vec2 v);
  void setAnchoredPosition(Vec2 v);
  void setSizeDelta(Vec2 v);
  // Sets the size along the axes regardless of the anchors (sizeDelta = size - anchor region).
  void setSize(Vec2 size);
  // Fills the parent: anchors 0..1, no offsets.
  void stretchToParent();

  // The node's rectangle in its own space (origin at the pivot).
  Rect rect() const;
  Vec2 size() const { return rect().size(); }

  // Position of the pivot in the parent's space (the parent's pivot is the origin).
  Vec3 localPosition() const;
  void setLocalPosition(Vec3 p);
  float localZ() const { return localZ_; }

  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);
  Vec3 localEulerAngles() const { return localEuler_; }
  void setLocalEulerAngles(Vec3 degrees);

  // Local space -> parent space, and local space -> world space.
  Matrix2D localMatrix() const;
  Matrix2D worldMatrix() const;

  Vec3 worldPosition() const;
  void setWorldPosition(Vec3 p);
  // Sum of the z angles up the tree (the rotation a child appears with on screen).
  float worldRotationZ() const;
  void setWorldRotationZ(float degrees);

  Vec2 worldToLocal(Vec2 world) const;
  Vec2 localToWorld(Vec2 local) const;
  // Screen pixels (y down) of the world that holds this node.
  Vec2 screenToLocal(Vec2 screen) const;
  Vec2 localToScreen(Vec2 local) const;
  // The node's rectangle in world space (bounding box of its four corners).
  Rect worldRect() const;
  bool containsScreenPoint(Vec2 screen) const;

  // Used by root canvases: fill the screen (in world units) at `scale` reference units per pixel.
  void driveByScreen(bool driven, float scale);
  bool drivenByScreen() const { return screenDriven_; }

  // Drops the cached values of this node and everything below it, and asks the world for a layout
  // pass.
  void invalidate();

 private:
  // Drops the cached values of this node and everything below it: a turn, which no layout reads.
  void invalidateMatrices();
  void recompute() const;
  Rect parentRect() const;

  Node& node_;
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{};
  Vec2 sizeDelta_{100.f, 100.f};
  float localZ_ = 0;
  Vec3 localScale_{1, 1, 1};
  Vec3 localEuler_{};
  bool screenDriven_ = false;
  float screenScale_ = 1;

  mutable bool dirty_ = true;
  mutable Rect rect_{};
  mutable Vec2 localPos_{};
  mutable Matrix2D local_{};
  mutable Matrix2D world_{};
};

}  // namespace tess::scene
