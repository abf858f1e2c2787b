#include "tools/exact_play.h"

#include <gtest/gtest.h>

#include "model/best_play.h"

namespace {

using exact_play::ExactPlay;
using VelModel::BestPlay;
using VelModel::BestPlayFirstMove;
using VelModel::ShoeCounts;

// Counts by points: ace, two ... nine, ten-valued.
ShoeCounts Shoe(std::array<int, 10> counts) {
  return ShoeCounts::Of(counts);
}

// Shoes small enough that every value is plain arithmetic.
TEST(ExactPlayTest, ValuesSmallShoesByHand) {
  // 16 against a ten, a ten and two fives left. Stand: the hole ten (1/3) makes the dealer 20;
  // a five makes 15, which draws again: the ten busts it, the other five makes 20. Hit: the ten
  // busts, a five makes 21, which nothing left beats.
  BestPlayFirstMove m = ExactPlay(Shoe({0, 0, 0, 0, 2, 1, 0, 0, 0, 3})).FirstMove(10, 6, 10);
  EXPECT_NEAR(m.stand, -1.0 / 3, 1e-12);
  EXPECT_NEAR(m.hit, 1.0 / 3, 1e-12);
  EXPECT_NEAR(m.twice, 2.0 / 3, 1e-12);
  EXPECT_FALSE(m.CanSplit());

  // Eights split against a ten from a shoe of tens: two 18s against the dealer's 20.
  m = ExactPlay(Shoe({0, 0, 0, 0, 0, 0, 0, 2, 0, 20})).FirstMove(8, 8, 10);
  EXPECT_NEAR(m.split, -2.0, 1e-12);
  EXPECT_NEAR(m.stand, -1.0, 1e-12);
}

// Two recursions written apart: this one and the table engine's with its shortcuts turned off
// must give the same values, splits included. Half a deck, where every card drawn matters.
TEST(ExactPlayTest, AgreesWithTheEnginesExactRecursion) {
  const ShoeCounts half = Shoe({2, 2, 2, 2, 2, 2, 2, 2, 2, 8});
  BestPlay engine(half, BestPlay::Approximations{false, false});
  ExactPlay exact(half);
  struct Start {
    int first, second, up;
  };
  for (const Start s :
       {Start{8, 8, 10}, {3, 3, 6}, {2, 2, 4}, {9, 2, 5}, {1, 6, 4}, {10, 6, 1}, {5, 5, 9}}) {
    const BestPlayFirstMove m = exact.FirstMove(s.first, s.second, s.up);
    ShoeCounts shoe = half;
    for (int points : {s.first, s.second, s.up}) shoe.Remove(points);
    engine.BeginDeal(s.first, s.second, s.up);
    const BestPlay::Cards hand = BestPlay::Cards{}.With(s.first).With(s.second);
    const std::string what =
        std::to_string(s.first) + "-" + std::to_string(s.second) + " v " + std::to_string(s.up);
    EXPECT_NEAR(m.stand, engine.StandUnits(shoe, s.up, hand.Value()), 1e-12) << what;
    EXPECT_NEAR(m.hit, engine.HitUnits(shoe, s.up, hand, true), 1e-12) << what;
    EXPECT_NEAR(m.hitWithoutDouble, engine.HitUnits(shoe, s.up, hand, false), 1e-12) << what;
    EXPECT_NEAR(m.twice, engine.DoubleUnits(shoe, s.up, hand), 1e-12) << what;
    if (VelModel::BestPlayFirstMoves::Splits(s.first, s.second, s.up)) {
      EXPECT_NEAR(m.split, engine.SplitUnits(shoe, s.up, s.first, true), 1e-12) << what;
    } else {
      EXPECT_FALSE(m.CanSplit()) << what;
    }
  }
}

}  // namespace
