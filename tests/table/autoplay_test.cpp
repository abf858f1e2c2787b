// The autoplay over a few thousand seeded hands: no chip is made or lost, the wallet never goes
// below zero, every hand is paid as the rules say, and the strategy's options all occur.
#include "table/autoplay/autoplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "model/hand.h"
#include "support/cards.h"

namespace {

using table::AutoplayHand;
using table::AutoplayOptions;
using table::AutoplaySummary;
using VelModel::VelCard;
using VelModel::VelCity;
using VelModel::VelHand;

using support::Hand;

// What the table must hand back for a settled hand, worked out from its cards and stakes alone.
long long ExpectedReturn(const AutoplayHand& h) {
  const VelHand dealer = Hand(h.dealer);
  const int d = dealer.CardValue();
  if (!h.split.empty()) {
    auto one = [&](const std::vector<VelCard>& cards, int stake) -> long long {
      const int v = Hand(cards).CardValue();
      if (v > 21) return 0;
      if (d <= 21 && v < d) return 0;
      if (v == d) return stake;
      return 2LL * stake;
    };
    return one(h.player, h.playerHandStake) + one(h.split, h.splitHandStake);
  }
  const VelHand player = Hand(h.player);
  if (player.IsBlackjack())
    return dealer.IsBlackjack() ? h.stakeOnTable
                                : static_cast<long long>(std::trunc(2.5 * h.stakeOnTable));
  if (player.IsBust()) return 0;
  long long paid = 0;
  int main = h.stakeOnTable - h.insurance;
  if (h.insurance > 0 && dealer.IsBlackjack()) {
    paid += 2LL * h.insurance;
    main = h.stakeOnTable;  // once the insurance is paid, later payouts count the whole stake
  }
  const int p = player.CardValue();
  if (d > 21 || p > d)
    paid += 2LL * main;
  else if (p == d)
    paid += main;
  return paid;
}

struct TableRun {
  const char* name;
  VelCity city;
  int minimumBet;
  int decks;
  std::uint64_t seed;
};

class AutoplayTest : public ::testing::TestWithParam<TableRun> {};

TEST_P(AutoplayTest, ChipsAreConservedAndEveryHandIsPaidByTheRules) {
  const TableRun& run = GetParam();
  AutoplayOptions options;
  options.hands = 3000;
  options.seed = run.seed;
  options.city = run.city;
  options.minimumBet = run.minimumBet;
  options.maximumBet = run.minimumBet * 100;
  options.decks = run.decks;
  options.startingChips = run.minimumBet * 1000;
  long long netSum = 0;
  int mispaid = 0;
  options.onHand = [&](const AutoplayHand& h) {
    netSum += h.net;
    if (h.returned != ExpectedReturn(h) && ++mispaid <= 5)
      ADD_FAILURE() << "hand " << h.index << " returned " << h.returned << ", the rules say "
                    << ExpectedReturn(h);
    EXPECT_GE(h.cashAfter, 0);
  };

  const AutoplaySummary s = table::RunAutoplay(options);
  engine::Log::SetEchoToStandardError(false);
  EXPECT_EQ(s.stopReason, "");
  ASSERT_EQ(s.hands, 3000);
  EXPECT_EQ(mispaid, 0);
  EXPECT_GE(s.lowestCash, 0);
  EXPECT_EQ(s.chipsStart + s.totalReturned - s.totalStaked, s.walletEnd);
  EXPECT_EQ(s.chipsStart + netSum, s.chipsEnd);
  EXPECT_EQ(s.wins + s.losses + s.pushes, s.hands);
  // The strategy's every option came up.
  EXPECT_GT(s.naturals, 0);
  EXPECT_GT(s.busts, 0);
  EXPECT_GT(s.splits, 0);
  EXPECT_GT(s.doubles, 0);
  EXPECT_GT(s.insuranceTaken, 0);
  // A fair-ish game: the mean result per hand sits within a few tenths of the bet.
  EXPECT_LT(std::abs(s.returnPerHand), 0.2);
  EXPECT_GT(s.returnInterval, 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, AutoplayTest,
    ::testing::Values(TableRun{"LasVegasOneDeck", VelCity::LasVegas, 100, 1, 12345},
                      TableRun{"SingaporeSixDecks", VelCity::Singapore, 500, 6, 777}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AutoplayStop, APlayerOutOfChipsStopsTheRun) {
  AutoplayOptions options;
  options.hands = 5000;
  options.seed = 99;
  options.minimumBet = 100;
  options.startingChips = 300;
  const AutoplaySummary s = table::RunAutoplay(options);
  engine::Log::SetEchoToStandardError(false);
  ASSERT_EQ(s.stopReason, "out of chips");
  EXPECT_LT(s.hands, 5000);
  EXPECT_LT(s.chipsEnd, 100);
  EXPECT_GE(s.lowestCash, 0);
  EXPECT_EQ(s.chipsStart + s.totalReturned - s.totalStaked, s.walletEnd);
}

// A deal that cannot start (the city's chips cannot make the minimum up) ends the run with a
// reason instead of spinning on the bet.
TEST(AutoplayStop, ADealThatCannotStartStopsTheRun) {
  AutoplayOptions options;
  options.hands = 50;
  options.seed = 2;
  options.city = VelCity::Singapore;
  options.minimumBet = 70;
  const AutoplaySummary s = table::RunAutoplay(options);
  engine::Log::SetEchoToStandardError(false);
  EXPECT_EQ(s.hands, 0);
  EXPECT_EQ(s.stopReason, "the deal did not start with a bet of 50 at a table minimum of 70");
}

}  // namespace
