// The hand history as the table writes it: every hand settled at the table is kept with the
// cards the seats held and the chips it paid, and the rules, played again on its cards and the
// player's commands, agree with every one of them.
#include "model/hand_history.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "model/hand_history_check.h"
#include "table/autoplay/autoplay.h"

namespace {

using table::AutoplayHand;
using table::AutoplayOptions;
using VelModel::VelHandHistory;
using VelModel::VelHandVerdict;

struct HistoryRun {
  const char* name;
  table::AutoplayStrategy strategy;
  int decks;
  std::uint64_t seed;
};

class TableHistoryTest : public ::testing::TestWithParam<HistoryRun> {};

TEST_P(TableHistoryTest, EverySettledHandIsKeptAsTheTablePlayedItAndVerifies) {
  AutoplayOptions options;
  options.hands = 1500;
  options.strategy = GetParam().strategy;
  options.decks = GetParam().decks;
  options.seed = GetParam().seed;
  options.minimumBet = 100;
  options.maximumBet = 10000;
  options.startingChips = 1000000;
  options.keepHistory = true;
  int failures = 0, splits = 0, insured = 0, doubled = 0;
  options.onHand = [&](const AutoplayHand& h) {
    const std::vector<VelHandHistory::Entry> newest = VelHandHistory::Newest(1);
    ASSERT_EQ(newest.size(), 1u);
    ASSERT_TRUE(newest[0].record) << newest[0].problem;
    const VelModel::VelHandHistoryRecord& r = *newest[0].record;
    const VelModel::VelHandCheck check = VelModel::CheckHandRecord(r);
    if ((!check.Ok() || r.verdict == VelHandVerdict::Failed) && ++failures <= 5)
      ADD_FAILURE() << "hand " << h.index << " (" << r.commands << "): " << check.problem;
    EXPECT_EQ(r.net, h.net);
    EXPECT_EQ(r.stake, h.stakeAtDeal);
    EXPECT_EQ(r.dealer, h.dealer);
    EXPECT_EQ(r.hands.back().cards, h.player);
    if (!h.split.empty()) {
      ++splits;
      ASSERT_EQ(r.hands.size(), 2u);
      EXPECT_EQ(r.hands.front().cards, h.split);
    }
    if (r.insurance > 0) ++insured;
    if (r.commands.find('D') != std::string::npos) ++doubled;
  };
  const table::AutoplaySummary s = table::RunAutoplay(options);
  engine::Log::SetEchoToStandardError(false);
  ASSERT_EQ(s.hands, options.hands);
  EXPECT_EQ(failures, 0);
  EXPECT_GT(splits, 0);
  EXPECT_GT(doubled, 0);
  // The best play never insures; the fixed strategy does over an ace.
  if (options.strategy == table::AutoplayStrategy::Fixed) {
    EXPECT_GT(insured, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, TableHistoryTest,
    ::testing::Values(HistoryRun{"FixedOneDeck", table::AutoplayStrategy::Fixed, 1, 41},
                      HistoryRun{"BestSixDecks", table::AutoplayStrategy::Best, 6, 42}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
