// Converts between a node's anchored position and points on the design screen, so that objects
// created under one parent can start where an object under another parent is.
#pragma once

#include <string_view>

#include "engine/core/node.h"

namespace VelScene {

// The design-screen point where the node's pivot sits.
engine::Vec2 ScreenPoint(const engine::Node& node);
// The anchored position that puts the node's pivot on the screen point, given its parent.
engine::Vec2 AnchoredPositionFor(const engine::Node& node, engine::Vec2 screenPoint);
// The first live descendant with the name, searched depth first; nullptr when there is none.
engine::Node* FindNamed(const engine::Node& root, std::string_view name);
// Design-screen x of the node's right edge (its rectangle unrotated).
float ScreenRightEdge(const engine::Node& node);

}  // namespace VelScene
