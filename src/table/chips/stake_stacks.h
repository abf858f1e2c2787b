// How a stake lies on the bet spot: the chips that make it, in stacks of one denomination each,
// side by side inside the circle, the largest on the left. The insurance stake has a small stack
// of its own beside the circle.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "table/chips/coin_value.h"

namespace VelScene {

// The chips that show an amount: the city's denominations largest first, then any smaller
// denomination for what they leave (a half stake of insurance); an amount below the smallest
// chip is not shown.
std::vector<VelModel::VelCoinValue> ChipsFor(int amount,
                                             const std::vector<VelModel::VelCoinValue>& city);

// For each chip, in the order given, its place in the bet area (anchored at the area's centre):
// one column per denomination, each chip a little above the one before it in its column.
std::vector<engine::Vec2> StackSpots(const std::vector<VelModel::VelCoinValue>& chips);

// Where the insurance stack stands, beside the circle.
inline constexpr engine::Vec2 kInsuranceSpot{-104.0f, 18.0f};

}  // namespace VelScene
