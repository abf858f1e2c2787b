// The best play through the real table: every decision the table shows can be valued, and the
// simulated return lands within the run's 99% interval of the engine's exact value of a hand.
#include <gtest/gtest.h>

#include <cmath>

#include "model/best_play.h"
#include "table/autoplay/autoplay.h"

namespace {

TEST(BestPlayAutoplayTest, SimulatedReturnAgreesWithTheExactValue) {
  table::AutoplayOptions options;
  options.hands = 12000;
  options.seed = 5;
  options.strategy = table::AutoplayStrategy::Best;
  options.minimumBet = 100;
  options.maximumBet = 10000;
  options.startingChips = 2'000'000'000;
  const table::AutoplaySummary s = table::RunAutoplay(options);
  ASSERT_EQ(s.stopReason, "");
  ASSERT_EQ(s.hands, options.hands);
  EXPECT_GT(s.splits, 0);
  EXPECT_GT(s.doubles, 0);

  VelModel::BestPlay best(1);
  const double exact = best.OpeningValue(100) / 100;
  const double halfWidth = s.returnInterval / 1.96 * 2.576;
  EXPECT_NEAR(s.returnPerHand, exact, halfWidth);
}

}  // namespace
