#pragma once
// Canvases and canvas groups.
//
// A root canvas (one with no canvas above it) fills the screen. With ScaleWithScreenSize its units
// are reference units: the scale factor blends (in log space) between width/reference width and
// height/reference height by `matchWidthOrHeight` (0 = match width, 1 = match height). A nested
// canvas draws with its own sorting order. The default reference resolution is 1920 x 1080
// matching height: the landscape table is laid out in those units whatever the window's size.
//
// A canvas group fades and gates a subtree: its alpha multiplies down the tree, and a group that
// is not interactable or does not block raycasts makes everything below it so too.

#include "platform/scene/component.h"
#include "platform/scene/math.h"

namespace tess::scene {

class Canvas : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode scaleMode() const { return scaleMode_; }
  void setScaleMode(ScaleMode m);
  Vec2 referenceResolution() const { return reference_; }
  void setReferenceResolution(Vec2 r);
  float matchWidthOrHeight() const { return match_; }
  void setMatchWidthOrHeight(float m);
  // Higher orders draw on top and are hit first.
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order);

  // Reference units per screen pixel inverse: screen pixels per canvas unit.
  float scaleFactor() const;
  bool isRootCanvas() const;
  // Called by the layout phase: drives a root canvas's rect transform to the screen.
  void applyScreenScale();

  static float scaleFor(Vec2 screen, Vec2 reference, float match);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  ScaleMode scaleMode_ = ScaleMode::ScaleWithScreenSize;
  Vec2 reference_{1920, 1080};
  float match_ = 1.f;
  int sortingOrder_ = 0;
};

class CanvasGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  void setAlpha(float a);
  bool interactable() const { return interactable_; }
  // Buttons and toggles under the group take the look of the new state at once.
  void setInteractable(bool v);
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void setBlocksRaycasts(bool v) { blocksRaycasts_ = v; }

  // The product of the alphas of every enabled group from `node` up.
  static float effectiveAlpha(const Node& node);
  static bool effectiveInteractable(const Node& node);
  static bool effectiveBlocksRaycasts(const Node& node);

 private:
  float alpha_ = 1.f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
};

}  // namespace tess::scene
