// The outline a solid or picture item covers, as convex polygons in the item's local coordinates:
// its rectangle (corners rounded or not) cut down to its fill amount.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/render.h"

namespace engine::sdl {

using Polygon = std::vector<Vec2>;

// pixelsPerUnit only decides how finely rounded corners are divided. Every polygon is convex, so
// a triangle fan from its first point draws it; the pieces together cover the filled region once.
std::vector<Polygon> FillShape(Vec2 size, float cornerRadius, float fill, FillMethod method,
                               float pixelsPerUnit);

}  // namespace engine::sdl
