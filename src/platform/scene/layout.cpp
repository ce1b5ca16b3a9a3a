/*
 * Measures preferred sizes and uses them to place the children of layout groups and to size fitted
 * nodes. preferredSizeOf() asks a node's layout group, and the group calls it again for each
 * child, so nested groups are measured recursively. The group code works on a main and a cross
 * axis picked by `horizontal_`, so rows and columns share one path. Child sizes are taken times
 * the absolute local scale, while padding and spacing are not scaled.
 */
#include "platform/scene/layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/scene/node.h"

namespace tess::scene {
namespace {

std::vector<Node*> layoutChildrenOf(const Node& node) {
  std::vector<Node*> out;
  for (std::size_t i = 0; i < node.childCount(); ++i) {
    Node* c = node.child(i);
    // A node being destroyed stays in the tree until the end of the frame; skipping it closes its
    // gap at once.
    if (c->activeSelf() && !c->destroying()) out.push_back(c);
  }
  return out;
}

Vec2 alignmentFactors(Alignment a) {
  // Depends on the enum listing three columns for each of three rows: MiddleRight is 5, so 5 % 3 =
  // 2 gives x = 1 and 5 / 3 = 1 gives y = 0.5.
  int i = static_cast<int>(a);
  return {(i % 3) * 0.5f, (i / 3) * 0.5f};  // x: 0 left .. 1 right; y: 0 top .. 1 bottom
}

}  // namespace

Vec2 preferredSizeOf(const Node& node, float maxWidth) {
  // Groups get a pass of their own so that they win whatever the component order; in a single
  // pass, another layout element added before the group would answer first.
  for (auto& c : node.components()) {
    if (!c->enabled() || c->destroying()) continue;
    if (auto* g = dynamic_cast<const LayoutGroup*>(c.get())) return g->preferredSize(maxWidth);
  }
  for (auto& c : node.components()) {
    if (!c->enabled() || c->destroying()) continue;
    if (auto* e = dynamic_cast<const LayoutElement*>(c.get())) return e->preferredSize(maxWidth);
  }
  return node.transform().size();
}

Vec2 LayoutGroup::preferredSize(float maxWidth) const {
  auto kids = layoutChildrenOf(node());
  float main = 0, cross = 0;
  float innerMax = maxWidth - padding.left - padding.right;
  for (std::size_t i = 0; i < kids.size(); ++i) {
    // A row measures its children without a width limit; a column passes its inner width on, so
    // that texts can wrap to it.
    Vec2 p = preferredSizeOf(*kids[i], horizontal_ ? std::numeric_limits<float>::infinity() : innerMax);
    Vec3 s = kids[i]->transform().localScale();
    Vec2 sz{p.x * std::fabs(s.x), p.y * std::fabs(s.y)};
    main += horizontal_ ? sz.x : sz.y;
    cross = std::max(cross, horizontal_ ? sz.y : sz.x);
    if (i > 0) main += spacing;
  }
  // Two children 50 and 30 wide with spacing 10 and padding 5 on both sides give 50 + 30 + 10 + 5
  // + 5 = 100. With no children only the padding is left.
  if (horizontal_) return {main + padding.left + padding.right, cross + padding.top + padding.bottom};
  return {cross + padding.left + padding.right, main + padding.top + padding.bottom};
}

void LayoutGroup::layoutChildren() {
  auto kids = layoutChildrenOf(node());
  if (kids.empty()) return;
  Rect r = node().transform().rect();
  float innerW = r.w - padding.left - padding.right;
  float innerH = r.h - padding.top - padding.bottom;
  float innerMain = horizontal_ ? innerW : innerH;
  float innerCross = horizontal_ ? innerH : innerW;
  bool controlMain = horizontal_ ? childControlWidth : childControlHeight;
  bool controlCross = horizontal_ ? childControlHeight : childControlWidth;
  bool expandMain = horizontal_ ? childForceExpandWidth : childForceExpandHeight;
  bool expandCross = horizontal_ ? childForceExpandHeight : childForceExpandWidth;

  std::vector<Vec2> sizes;  // (main, cross) of each child, unscaled
  float total = 0;
  for (Node* k : kids) {
    Vec2 cur = k->transform().size();
    Vec2 pref = (controlMain || controlCross) ? preferredSizeOf(*k, horizontal_ ? std::numeric_limits<float>::infinity() : innerW) : cur;
    float m = controlMain ? (horizontal_ ? pref.x : pref.y) : (horizontal_ ? cur.x : cur.y);
    float c = controlCross ? (expandCross ? innerCross : (horizontal_ ? pref.y : pref.x)) : (horizontal_ ? cur.y : cur.x);
    sizes.push_back({m, c});
    Vec3 s = k->transform().localScale();
    total += m * std::fabs(horizontal_ ? s.x : s.y);
  }
  // The early return above guarantees at least one child, so the unsigned size() - 1 can't wrap
  // around.
  total += spacing * static_cast<float>(kids.size() - 1);
  float spare = innerMain - total;
  float extraEach = 0;
  // Spare length goes into the children if the group controls their size, else into the gaps. With
  // 200 inside, two children of 50 and no spacing, spare is 100: controlled children grow by 50
  // each, others keep their size and get a gap of 50, so they start at 0 and 100.
  if (expandMain && spare > 0) {
    if (controlMain) extraEach = spare / static_cast<float>(kids.size());
    spare = controlMain ? 0 : spare;
  }
  Vec2 align = alignmentFactors(childAlignment);
  float alignMain = horizontal_ ? align.x : align.y;
  float alignCross = horizontal_ ? align.y : align.x;
  // Children that are too long in total give a negative spare, which counts as 0: they start at
  // the padding edge and run over the far end.
  float pos = (expandMain && !controlMain && kids.size() > 0) ? 0 : std::max(0.f, spare) * alignMain;
  float gap = spacing;
  if (expandMain && !controlMain && spare > 0) gap = spacing + spare / static_cast<float>(kids.size());

  for (std::size_t i = 0; i < kids.size(); ++i) {
    Node* k = kids[i];
    RectTransform& t = k->transform();
    float m = sizes[i].x + extraEach;
    float c = sizes[i].y;
    Vec3 s = t.localScale();
    float sm = m * std::fabs(horizontal_ ? s.x : s.y);
    float sc = c * std::fabs(horizontal_ ? s.y : s.x);
    float crossOffset = (innerCross - sc) * alignCross;
    // Both anchors sit on the parent's top left corner, so the size delta below is the size itself
    // and positions count from that corner, with y negative downwards.
    t.setAnchors({0, 1}, {0, 1});
    Vec2 size = horizontal_ ? Vec2{m, c} : Vec2{c, m};
    Vec2 cur = t.size();
    if ((controlMain || extraEach > 0) || controlCross) {
      Vec2 want{horizontal_ ? (controlMain ? size.x : cur.x) : (controlCross ? size.x : cur.x),
                horizontal_ ? (controlCross ? size.y : cur.y) : (controlMain ? size.y : cur.y)};
      t.setSizeDelta(want);
      size = want;
    } else {
      size = cur;
    }
    Vec2 scaledSize{size.x * std::fabs(s.x), size.y * std::fabs(s.y)};
    float left, top;
    if (horizontal_) {
      left = padding.left + pos;
      top = padding.top + crossOffset;
    } else {
      left = padding.left + crossOffset;
      top = padding.top + pos;
    }
    Vec2 pivot = t.pivot();
    // The position is that of the pivot: with left 10, top 5, size 40 by 20 and a centred pivot it
    // is (30, -15).
    t.setAnchoredPosition({left + pivot.x * scaledSize.x, -(top + (1 - pivot.y) * scaledSize.y)});
    pos += sm + gap;
  }
}

void ContentSizeFitter::layoutSize() {
  if (horizontalFit == Fit::Unconstrained && verticalFit == Fit::Unconstrained) return;
  RectTransform& t = node().transform();
  Vec2 cur = t.size();
  // When the width is fitted too there is no limit to wrap at; otherwise the height is measured
  // for the width the node already has.
  float maxWidth = horizontalFit == Fit::PreferredSize ? std::numeric_limits<float>::infinity() : cur.x;
  Vec2 pref = preferredSizeOf(node(), maxWidth);
  t.setSize({horizontalFit == Fit::PreferredSize ? pref.x : cur.x, verticalFit == Fit::PreferredSize ? pref.y : cur.y});
}

}  // namespace tess::scene
