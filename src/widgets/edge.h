// The screen edge an animated button slides in from or out to.
#pragma once

#include <cstdint>

namespace VelScene {

enum class VelEdge : std::int32_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };

// "Left", "Right", "Top", "Bottom"; "" for a value outside the enumeration.
const char* VelEdgeName(VelEdge edge);

}  // namespace VelScene
