// How large a control's hit area is: at least what a fingertip covers, even where the control is
// drawn smaller.
#pragma once

#include <algorithm>

#include "engine/core/math.h"
#include "engine/core/render.h"

namespace engine {

// 44 points on a phone 360 points wide, whose screen shows the 540-pixel-wide layout at 2/3 of a
// point a pixel (wider phones give more points).
inline constexpr Vec2 kMinimumTouchSize{66.0f, 66.0f};

// The local rectangle of the given size, grown evenly about its centre to at least `minimum`.
inline ClipRect GrownToAtLeast(Vec2 size, Vec2 minimum) {
  const float dx = std::max(0.0f, minimum.x - size.x) * 0.5f;
  const float dy = std::max(0.0f, minimum.y - size.y) * 0.5f;
  return {-dx, -dy, size.x + dx, size.y + dy};
}

}  // namespace engine
