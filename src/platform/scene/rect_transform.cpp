#include "platform/scene/rect_transform.h"

#include <cmath>

#include "platform/scene/node.h"
#include "platform/scene/world.h"

namespace tess::scene {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.f;

Vec2 screenSizeOf(const Node& node) {
  World* w = node.world();
  return w ? w->screenSize() : Vec2{};
}

}  // namespace

#define TESS_SET_FIELD(field, value) \
  do {                               \
    if ((field) == (value)) return;  \
    (field) = (value);               \
    invalidate();                    \
  } while (0)

void RectTransform::setAnchorMin(Vec2 v) { TESS_SET_FIELD(anchorMin_, v); }
void RectTransform::setAnchorMax(Vec2 v) { TESS_SET_FIELD(anchorMax_, v); }
void RectTransform::setPivot(Vec2 v) { TESS_SET_FIELD(pivot_, v); }
void RectTransform::setAnchoredPosition(Vec2 v) { TESS_SET_FIELD(anchoredPosition_, v); }
void RectTransform::setSizeDelta(Vec2 v) { TESS_SET_FIELD(sizeDelta_, v); }
void RectTransform::setLocalScale(Vec3 s) { TESS_SET_FIELD(localScale_, s); }
void RectTransform::setLocalEulerAngles(Vec3 d) {
  if (localEuler_ == d) return;
  localEuler_ = d;
  invalidateMatrices();
}

#undef TESS_SET_FIELD

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
  setAnchorMin(min);
  setAnchorMax(max);
}

void RectTransform::setSize(Vec2 size) {
  Rect p = parentRect();
  Vec2 region = mul(anchorMax_ - anchorMin_, p.size());
  setSizeDelta(size - region);
}

void RectTransform::stretchToParent() {
  setAnchors({0, 0}, {1, 1});
  setSizeDelta({0, 0});
  setAnchoredPosition({0, 0});
}

void RectTransform::driveByScreen(bool driven, float scale) {
  if (screenDriven_ == driven && screenScale_ == scale) return;
  screenDriven_ = driven;
  screenScale_ = scale;
  invalidate();
}

void RectTransform::invalidate() {
  if (World* w = node_.world()) w->markLayoutDirty();
  invalidateMatrices();
}

void RectTransform::invalidateMatrices() {
  if (dirty_) return;  // everything below a dirty node is dirty already
  dirty_ = true;
  for (std::size_t i = 0; i < node_.childCount(); ++i) node_.child(i)->transform().invalidateMatrices();
}

Rect RectTransform::parentRect() const {
  if (Node* p = node_.parent()) return p->transform().rect();
  Vec2 screen = screenSizeOf(node_);
  return {0, 0, screen.x, screen.y};
}

void RectTransform::recompute() const {
  if (!dirty_) return;
  if (screenDriven_) {
    Vec2 screen = screenSizeOf(node_);
    float s = screenScale_ > 0 ? screenScale_ : 1.f;
    Vec2 size{screen.x / s, screen.y / s};
    rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    localPos_ = mul(pivot_, screen);
    local_ = Matrix2D::translation(localPos_) * Matrix2D::scaling({s, s});
  } else {
    Rect p = parentRect();
    Vec2 amin = p.min() + mul(anchorMin_, p.size());
    Vec2 amax = p.min() + mul(anchorMax_, p.size());
    Vec2 size = (amax - amin) + sizeDelta_;
    rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    localPos_ = lerp(amin, amax, pivot_) + anchoredPosition_;
    Matrix2D turn = Matrix2D::scaling({std::cos(localEuler_.y * kDegToRad), std::cos(localEuler_.x * kDegToRad)});
    local_ = Matrix2D::translation(localPos_) * turn * Matrix2D::rotation(localEuler_.z) *
             Matrix2D::scaling({localScale_.x, localScale_.y});
  }
  if (Node* p = node_.parent())
    world_ = p->transform().worldMatrix() * local_;
  else
    world_ = local_;
  dirty_ = false;
}

Rect RectTransform::rect() const {
  recompute();
  return rect_;
}

Vec3 RectTransform::localPosition() const {
  recompute();
  return {localPos_.x, localPos_.y, localZ_};
}

void RectTransform::setLocalPosition(Vec3 p) {
  if (screenDriven_) return;
  Rect pr = parentRect();
  Vec2 amin = pr.min() + mul(anchorMin_, pr.size());
  Vec2 amax = pr.min() + mul(anchorMax_, pr.size());
  Vec2 ref = lerp(amin, amax, pivot_);
  if (localZ_ != p.z) {
    localZ_ = p.z;
  }
  setAnchoredPosition(xy(p) - ref);
}

Matrix2D RectTransform::localMatrix() const {
  recompute();
  return local_;
}

Matrix2D RectTransform::worldMatrix() const {
  recompute();
  return world_;
}

Vec3 RectTransform::worldPosition() const {
  Vec2 p = worldMatrix().apply({0, 0});
  float z = 0;
  for (const Node* n = &node_; n; n = n->parent()) z += n->transform().localZ_;
  return {p.x, p.y, z};
}

void RectTransform::setWorldPosition(Vec3 p) {
  Node* parent = node_.parent();
  Vec2 local = parent ? parent->transform().worldMatrix().inverse().apply(xy(p)) : xy(p);
  float parentZ = parent ? parent->transform().worldPosition().z : 0.f;
  setLocalPosition({local.x, local.y, p.z - parentZ});
}

float RectTransform::worldRotationZ() const {
  float z = 0;
  for (const Node* n = &node_; n; n = n->parent()) z += n->transform().localEuler_.z;
  return z;
}

void RectTransform::setWorldRotationZ(float degrees) {
  float parentZ = node_.parent() ? node_.parent()->transform().worldRotationZ() : 0.f;
  setLocalEulerAngles({localEuler_.x, localEuler_.y, degrees - parentZ});
}

Vec2 RectTransform::worldToLocal(Vec2 world) const { return worldMatrix().inverse().apply(world); }
Vec2 RectTransform::localToWorld(Vec2 local) const { return worldMatrix().apply(local); }

Vec2 RectTransform::screenToLocal(Vec2 screen) const {
  float h = screenSizeOf(node_).y;
  return worldToLocal({screen.x, h - screen.y});
}

Vec2 RectTransform::localToScreen(Vec2 local) const {
  float h = screenSizeOf(node_).y;
  Vec2 w = localToWorld(local);
  return {w.x, h - w.y};
}

Rect RectTransform::worldRect() const {
  Rect r = rect();
  Matrix2D m = worldMatrix();
  Vec2 corners[4] = {m.apply(r.min()), m.apply({r.x + r.w, r.y}), m.apply(r.max()), m.apply({r.x, r.y + r.h})};
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (auto& c : corners) {
    x0 = std::fmin(x0, c.x);
    x1 = std::fmax(x1, c.x);
    y0 = std::fmin(y0, c.y);
    y1 = std::fmax(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::containsScreenPoint(Vec2 screen) const {
  Matrix2D m = worldMatrix();
  if (!m.invertible()) return false;
  return rect().contains(screenToLocal(screen));
}

}  // namespace tess::scene
