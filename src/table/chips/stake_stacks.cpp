/*
 * Breaks a stake into chips and gives each chip a position in the bet area. ChipsFor picks the
 * chips greedily, and StackSpots takes such a list and returns one position per chip at the same
 * index. Both sort copies, so the caller's lists keep their order.
 */
#include "table/chips/stake_stacks.h"

#include <algorithm>

#include "table/chips/coin.h"

namespace VelScene {

using VelModel::ChipWorth;
using VelModel::VelCoinValue;

namespace {
constexpr float kColumnSpacing = 34.0f;  // chips of neighbouring stacks overlap a little
constexpr float kWidestRow = 84.0f;      // the circle's inside, less a chip
constexpr float kChipRise = 4.0f;        // each chip sits this much above the one below
constexpr int kTallestStack = 10;        // higher stacks stop rising and just count
constexpr float kStackBase = 14.0f;
}  // namespace

// With a city of 50, 200 and 500, an amount of 1250 gives 500, 500, 200, 50. Zero or a negative
// amount gives an empty list.
std::vector<VelCoinValue> ChipsFor(int amount, const std::vector<VelCoinValue>& city) {
  std::vector<VelCoinValue> values = city;
  std::sort(values.begin(), values.end(),
            [](VelCoinValue a, VelCoinValue b) { return ChipWorth(a) > ChipWorth(b); });
  std::vector<VelCoinValue> all(VelModel::VelCoin::CoinValueArray().begin(),
                                VelModel::VelCoin::CoinValueArray().end());
  std::sort(all.begin(), all.end(),
            [](VelCoinValue a, VelCoinValue b) { return ChipWorth(a) > ChipWorth(b); });
  std::vector<VelCoinValue> chips;
  // The city's pass leaves less than its smallest chip, so the second pass can add only smaller
  // ones.
  for (const auto* set : {&values, &all})
    for (VelCoinValue v : *set)
      while (amount >= ChipWorth(v)) {
        chips.push_back(v);
        amount -= ChipWorth(v);
      }
  return chips;
}

std::vector<engine::Vec2> StackSpots(const std::vector<VelCoinValue>& chips) {
  std::vector<VelCoinValue> columns = chips;
  std::sort(columns.begin(), columns.end(),
            [](VelCoinValue a, VelCoinValue b) { return ChipWorth(a) > ChipWorth(b); });
  columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
  const float count = static_cast<float>(columns.size());
  // Three columns keep the spacing of 34, while four shrink to 84 / 3 = 28. A single column would
  // divide by zero, hence the guard.
  const float spacing = count > 1 ? std::min(kColumnSpacing, kWidestRow / (count - 1)) : 0.0f;
  std::vector<int> heights(columns.size(), 0);
  std::vector<engine::Vec2> spots;
  spots.reserve(chips.size());
  for (VelCoinValue chip : chips) {
    const auto column =
        static_cast<std::size_t>(std::find(columns.begin(), columns.end(), chip) - columns.begin());
    // The first chip gets level 0; from the eleventh on, the level stays at 10 and the chips share
    // one spot.
    const int level = std::min(heights[column]++, kTallestStack);
    spots.push_back({(static_cast<float>(column) - (count - 1) * 0.5f) * spacing,
                     kStackBase - kChipRise * static_cast<float>(level)});
  }
  return spots;
}

}  // namespace VelScene
