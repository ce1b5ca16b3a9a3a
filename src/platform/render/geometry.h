#pragma once
// Turns image draws into triangles: simple quads, nine-slice patches, horizontal and radial fills.
// Pure functions, shared by every renderer and tested on their own.

#include <vector>

#include "platform/render/renderer.h"

namespace tess::render {

// A triangle list in local units with texture coordinates (0..1 over the whole bitmap).
struct MeshVertex {
  Vec2 position;
  Vec2 uv;
  bool operator==(const MeshVertex&) const = default;
};
using Mesh = std::vector<MeshVertex>;  // 3 vertices per triangle

// The triangles of an image draw in local units (transform not applied). Empty for an empty rect or
// a fill amount of 0. A null sprite gives the rect with uv 0..1.
Mesh buildImageMesh(const ImageDraw& draw);

// The nine-slice edges along one axis: positions {start, start+border1, end-border2, end} and the
// matching texture coordinates. When the rect is shorter than both borders together, the borders
// shrink in proportion so they meet.
struct SliceAxis {
  float pos[4];
  float uv[4];
};
SliceAxis sliceAxis(float start, float length, float border1, float border2, float uv0, float uv1,
                    float uvBorder1, float uvBorder2);

// Where a text draw puts the layout's (0, 0), in local units: the layout aligned within the draw's
// rect, moved to a whole pixel when the transform only moves and scales (small text stays crisp).
Vec2 textOrigin(const TextDraw& draw);

// A draw of a round-symmetric sprite (Sprite::roundSymmetric), whole (simple, no texture offset)
// into a square under a turn and an even scale: the same draw upright about the square's centre,
// which shows the same picture as a plain copy and stays the same draw while only the angle
// changes. Any other draw comes back as it is.
ImageDraw withoutTurn(const ImageDraw& draw);

// Area of a mesh in local units (tests and sanity checks).
float meshArea(const Mesh& mesh);

}  // namespace tess::render
