// The best-play memo: entries found again across its growth and its blocks, none left behind
// once it is let go of and filled anew, and a table's answers the same whatever its memo went
// through before.
#include "model/best_play_memo.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "model/best_play.h"

namespace {

using VelModel::BestPlayKey;

BestPlayKey KeyOf(std::uint64_t n) {
  return {n * 0x100000001ull, n % 7};
}

TEST(BestPlayMemoTest, FindsEveryEntryAcrossGrowthAndForgetsThemWhenCleared) {
  VelModel::BestPlayMemo<double> memo;
  constexpr std::uint64_t kCount = 50000;  // several blocks and several growths
  for (std::uint64_t n = 0; n < kCount; ++n) memo.Insert(KeyOf(n), static_cast<double>(n));
  ASSERT_EQ(memo.Size(), kCount);
  for (std::uint64_t n = 0; n < kCount; n += 997) {
    const double* found = memo.Find(KeyOf(n));
    ASSERT_NE(found, nullptr) << n;
    EXPECT_EQ(*found, static_cast<double>(n));
  }
  EXPECT_EQ(memo.Find(KeyOf(kCount)), nullptr);

  memo.Clear();
  EXPECT_EQ(memo.Size(), 0u);
  for (std::uint64_t n = kCount; n < kCount + 5000; ++n) memo.Insert(KeyOf(n), -1.0 * n);
  EXPECT_EQ(memo.Find(KeyOf(3)), nullptr) << "an entry from before the clear";
  ASSERT_NE(memo.Find(KeyOf(kCount + 4999)), nullptr);
  EXPECT_EQ(*memo.Find(KeyOf(kCount + 4999)), -1.0 * (kCount + 4999));
}

TEST(BestPlayMemoTest, OutcomesReadBackFromTheirLowestTotal) {
  VelModel::BestPlayOutcomeMemo memo;
  for (std::uint64_t n = 0; n < 3000; ++n) {  // past one block of chances
    std::array<double, 23> chances{};
    const int lowest = static_cast<int>(n % 18);
    for (int total = lowest; total <= 22; ++total) chances[total] = n + total / 100.0;
    memo.Insert(KeyOf(n), chances, lowest);
  }
  for (std::uint64_t n = 0; n < 3000; n += 7) {
    const VelModel::BestPlayOutcome* found = memo.Find(KeyOf(n));
    ASSERT_NE(found, nullptr);
    for (int total = static_cast<int>(n % 18); total <= 22; ++total)
      ASSERT_EQ((*found)[total], n + total / 100.0) << n << " at " << total;
  }
}

// A table's memo is built, let go of in part and filled again as it plays; each answer must be
// the one an engine that never saw another position gives, to the last bit.
TEST(BestPlayMemoTest, APreparedTableAnswersAsAFreshOne) {
  VelModel::BestPlay prepared(1);
  prepared.Prepare();
  for (int up : {1, 6, 10})
    for (auto [a, b] : {std::array{10, 6}, {8, 8}, {1, 7}, {2, 3}}) {
      VelModel::BestPlayPosition p;
      p.dealerUp = VelModel::VelCard(VelModel::VelCardSuit::Hearts, up);
      p.hand = {VelModel::VelCard(VelModel::VelCardSuit::Clubs, a),
                VelModel::VelCard(VelModel::VelCardSuit::Spades, b)};
      p.stake = 100;
      p.canDouble = true;
      p.canSplit = a == b && up != 1;
      p.insuranceOffered = up == 1;
      VelModel::BestPlay fresh(1);
      const auto expected = fresh.Evaluate(p);
      const auto answer = prepared.Evaluate(p);
      ASSERT_TRUE(answer.Ok()) << answer.error;
      ASSERT_EQ(answer.values.size(), expected.values.size());
      for (std::size_t i = 0; i < answer.values.size(); ++i) {
        EXPECT_EQ(answer.values[i].action, expected.values[i].action)
            << a << "," << b << " vs " << up;
        EXPECT_EQ(answer.values[i].chips, expected.values[i].chips)
            << a << "," << b << " vs " << up;
      }
    }
}

}  // namespace
