/*
 * Goes through screen space, the one frame that nodes under different parents share.
 */
#include "table/scene/placement.h"

namespace VelScene {

using engine::Vec2;

Vec2 ScreenPoint(const engine::Node& node) {
  return node.LocalToScreen().Apply(node.Layout().pivot * node.Layout().size);
}

Vec2 AnchoredPositionFor(const engine::Node& node, Vec2 screenPoint) {
  const engine::Node* parent = node.Parent();
  const Vec2 inParent = parent ? parent->LocalToScreen().Inverse().Apply(screenPoint) : screenPoint;
  // Anchored positions count from the anchor point: in a parent 200 wide with anchor 0.5, a point
  // at 150 gives 50.
  return inParent - node.Layout().anchor * node.ParentSize();
}

engine::Node* FindNamed(const engine::Node& root, std::string_view name) {
  for (const auto& child : root.Children()) {
    // Skips the destroyed child's whole subtree too.
    if (child->Destroyed()) continue;
    if (child->Name() == name) return child.get();
    if (engine::Node* found = FindNamed(*child, name)) return found;
  }
  return nullptr;
}

float ScreenRightEdge(const engine::Node& node) {
  const engine::Box& box = node.Layout();
  return node.LocalToScreen().Apply({box.size.x, box.pivot.y * box.size.y}).x;
}

}  // namespace VelScene
