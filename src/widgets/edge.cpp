/*
 * Turns an edge value into its name, with an empty string for values outside the enumeration.
 */
#include "widgets/edge.h"

namespace VelScene {

const char* VelEdgeName(VelEdge edge) {
  switch (edge) {
    case VelEdge::Left: return "Left";
    case VelEdge::Right: return "Right";
    case VelEdge::Top: return "Top";
    case VelEdge::Bottom: return "Bottom";
  }
  return "";
}

}  // namespace VelScene
