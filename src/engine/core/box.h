// The layout of a node: where its rectangle sits in its parent and how it is scaled and turned.
#pragma once

#include "engine/core/math.h"

namespace engine {

// How a node follows the screen instead of its parent's rectangle (Node::SetSpan): before input
// and before drawing, every frame, the engine sets such a node's rectangle (anchor and pivot at
// the top-left corner, no scale or turn) from the screen.
enum class Span {
  None,
  // The screen's stage (ScreenMapping::Stage), for a scene's root: its children are clipped to
  // it, so what is parked beside the layout area stays out of sight on wider screens.
  Stage,
  // The whole screen, whatever the parents: backgrounds, dims and the layers that block touches
  // under a panel. Not clipped by its parents.
  Screen,
};

// Coordinates are design pixels with the origin at the parent's top-left corner and y down.
struct Box {
  Vec2 anchor{0.5f, 0.5f};  // point of the parent's rectangle (0..1) the position counts from
  Vec2 position{0.0f, 0.0f};
  Vec2 size{100.0f, 100.0f};
  Vec2 pivot{0.5f, 0.5f};  // point of this rectangle (0..1) that sits at the position
  Vec2 scale{1.0f, 1.0f};
  float rotation = 0.0f;  // degrees, clockwise

  // Moves the anchor, keeping where the node sits in a parent of the given size: a node of a
  // taller stage then keeps its distance from the parent's top or bottom edge instead of from
  // its middle.
  void Reanchor(Vec2 newAnchor, Vec2 parentSize) {
    position = position + (anchor - newAnchor) * parentSize;
    anchor = newAnchor;
  }

  // Local-to-parent transform; local coordinates have (0,0) at this rectangle's top-left corner.
  Affine LocalToParent(Vec2 parentSize) const {
    const Vec2 origin = anchor * parentSize + position;
    return Affine::Translate(origin) * Affine::Rotate(rotation) * Affine::Scale(scale) *
           Affine::Translate(pivot * size * -1.0f);
  }
};

}  // namespace engine
