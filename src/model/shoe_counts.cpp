/*
 * Builds shoes from counts, keeping the total and the key in step with the clamped counts.
 */
#include "model/shoe_counts.h"

namespace VelModel {

ShoeCounts ShoeCounts::Decks(int decks) {
  std::array<int, Kinds> counts{};
  for (int i = 0; i < Kinds - 1; ++i) counts[i] = 4 * decks;
  counts[Kinds - 1] = 16 * decks;
  return Of(counts);
}

ShoeCounts ShoeCounts::Of(const std::array<int, Kinds>& counts) {
  ShoeCounts shoe;
  for (int i = 0; i < Kinds; ++i) {
    // Clamping keeps each count inside its own key bits; 70 twos become 63.
    const int n = counts[i] < 0 ? 0 : (counts[i] > MaxCount(i) ? MaxCount(i) : counts[i]);
    shoe.counts[i] = n;
    shoe.total += n;
    shoe.key |= static_cast<std::uint64_t>(n) << ShiftOf(i);
  }
  return shoe;
}

}  // namespace VelModel
