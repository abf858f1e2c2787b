// The table's templates: a playing card and a chip, each a ready-made object with its picture,
// its animator states and its mover.
#pragma once

#include "table/scene/node_template.h"

namespace VelScene {

inline constexpr engine::Vec2 kCardSize{92.0f, 129.0f};
inline constexpr engine::Vec2 kTrayChipSize{84.0f, 84.0f};
inline constexpr engine::Vec2 kBetChipSize{48.0f, 48.0f};
inline constexpr float kCardFlightSeconds = 0.25f;

// Card states: "Idle", "Default", "ScaleUp", "ScaleDown", "MoveOutLeft". The flight takes
// kCardFlightSeconds scaled by the table's timing.
NodeTemplate CardTemplate();
// Chip states: "Idle", "Placed" (boolean "PlaceBet"), "ScaleDown", "ScaleUp", "Resting".
NodeTemplate ChipTemplate(engine::Vec2 size);

}  // namespace VelScene
