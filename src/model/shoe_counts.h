// The cards left in a shoe counted by points (ace, two to nine, ten-valued): all the best-play
// engine needs to know of a shoe, since every unseen card is equally likely to come next.
#pragma once

#include <array>
#include <cstdint>

#include "model/card.h"

namespace VelModel {

class ShoeCounts {
 public:
  // Index of a card's points: 0 ace, 1 two ... 8 nine, 9 ten, jack, queen and king.
  static constexpr int Kinds = 10;
  static constexpr int PointsIndex(int points) { return points - 1; }
  static constexpr int PointsOf(const VelCard& card) {
    return card.Rank() >= 10 ? 10 : card.Rank();
  }

  ShoeCounts() = default;
  // Fresh shoe of whole decks; decks must be 1 to 8.
  static ShoeCounts Decks(int decks);
  // Any mix (tests, other shoes); each count 0 to 63, ten-valued cards 0 to 255.
  static ShoeCounts Of(const std::array<int, Kinds>& counts);

  int Count(int points) const { return counts[PointsIndex(points)]; }
  int Total() const { return total; }
  // False when no card of those points is left.
  bool Remove(int points) {
    const int i = PointsIndex(points);
    if (i < 0 || i >= Kinds || counts[i] == 0) return false;
    --counts[i];
    --total;
    key -= std::uint64_t{1} << ShiftOf(i);
    return true;
  }
  void Add(int points) {
    const int i = PointsIndex(points);
    if (i < 0 || i >= Kinds || counts[i] == MaxCount(i)) return;
    ++counts[i];
    ++total;
    key += std::uint64_t{1} << ShiftOf(i);
  }
  // Chance that the next card has these points.
  double Chance(int points) const {
    return total == 0 ? 0.0 : static_cast<double>(Count(points)) / total;
  }
  // The counts packed into one number: equal shoes give equal keys.
  std::uint64_t Key() const { return key; }

 private:
  // Six bits for each of the nine smaller kinds, eight for the ten-valued cards: 62 bits.
  static constexpr int ShiftOf(int index) { return index * 6; }
  static constexpr int MaxCount(int index) { return index == Kinds - 1 ? 255 : 63; }

  std::array<int, Kinds> counts{};
  int total = 0;
  std::uint64_t key = 0;
};

}  // namespace VelModel
