// The table on a store that stops taking writes: no hand is dealt that cannot be recorded, a
// hand under way is finished and its settlement stored once writes work again, and no chip is
// created or lost across the failure and the later success.
#include <gtest/gtest.h>

#include "engine/ui/text_view.h"
#include "support/failing_store.h"
#include "table/hand/hand_journal.h"
#include "table_fixture.h"

namespace table_test {
namespace {

using VelController::VelHandJournal;
using VelController::VelHandRecord;

class StoreFailureTest : public TableTest {
 protected:
  StoreFailureTest() {
    auto owned = std::make_unique<support::FailingStore>();
    platform = owned.get();
    engine::InstallStore(std::move(owned));
  }

  // The chips the stored record gives the player: the wallet and what is on the table, less
  // what a dealt hand had already been paid (its next start takes that back out).
  int OwnedOnRecord() const {
    const engine::MemoryStore& stored = platform->Stored();
    int owned = stored.GetInt("wallet", 5000);
    if (const auto hand = VelHandRecord::FromText(stored.GetString("tablehand", "")))
      owned += hand->stake - hand->paid;
    return owned;
  }
  int OwnedInMemory() { return Cash() + Player().Bet(); }

  void TapInOrder(const std::string& taps, std::size_t failBefore) {
    for (std::size_t i = 0; i < taps.size(); ++i) {
      AwaitTurn();
      support::RunUntil(
          runner,
          [&] {
            const VelGameState s = Game::GameState();
            return s == VelGameState::WaitForPlayerInput || s == VelGameState::OfferInsurance;
          },
          5.0, "the player's choice");
      if (i == failBefore) platform->FailNow();
      switch (taps[i]) {
        case 'h': Tap(game->ButtonHit.Get()); break;
        case 's': Tap(game->ButtonStand.Get()); break;
        case 'd': Tap(game->ButtonDoubleDown.Get()); break;
        case 'p': Tap(game->ButtonSplit.Get()); break;
        case 'i': TapNode(*VelScene::FindNamed(*game->InsurancePanel, "ButtonBuyInsurance")); break;
      }
    }
  }

  bool RefusedWithTheReason() {
    return Game::GameState() == VelGameState::WaitForPlayerBets && game->MinimumBetPanel &&
           game->MinimumBetPanel->ActiveWithParents() &&
           game->MinimumBetTitle->Text() == "DEVICE FULL" &&
           game->MinimumBetDescription->Text() == Game::kDeviceFullText;
  }

  support::FailingStore* platform = nullptr;
};

TEST_F(StoreFailureTest, ADealThatCannotBeRecordedIsNotDealtAndTheChipsStayPut) {
  Open({H(10), S(10), D(9), C(7)});
  ASSERT_EQ(Player().Bet(), 100);
  platform->FailNow();
  for (int attempt = 0; attempt < 2; ++attempt) {  // its own write, then the retry before it
    Tap(game->ButtonDeal.Get());
    runner.Advance(1.0);
    EXPECT_TRUE(RefusedWithTheReason()) << attempt;
    EXPECT_TRUE(Player().Hand().IsEmpty());
    EXPECT_EQ(Cash(), 900);
    EXPECT_EQ(Player().Bet(), 100);
    EXPECT_EQ(OwnedOnRecord(), 1000);
    EXPECT_FALSE(VelHandJournal::Stored()->dealt);
    game->MinimumBetPanel->SetActive(false);
  }
  platform->Heal();
  DealAndWait();
  EXPECT_EQ(Player().Hand().CardCount(), 2);
  EXPECT_TRUE(VelHandJournal::Stored()->dealt);
}

struct FailureCase {
  const char* name;
  std::vector<VelCard> shoe;
  std::string taps;
  std::size_t failBefore;  // the tap before which the store stops taking writes
  int cashAtGameOver;
};
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class HandUnderWayTest : public StoreFailureTest,
                         public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HandUnderWayTest, IsFinishedAndItsSettlementStoredOnceWritesWorkAgain) {
  const FailureCase& c = GetParam();
  Open(c.shoe);
  DealAndWait();
  TapInOrder(c.taps, c.failBefore);
  ASSERT_TRUE(RunUntilState(VelGameState::GameOver));
  EXPECT_EQ(Cash(), c.cashAtGameOver);
  // Nothing after the failure reached the record: it still holds the hand as it was dealt.
  EXPECT_EQ(OwnedOnRecord(), 1000);
  ASSERT_TRUE(FinishHand());
  EXPECT_FALSE(engine::StoreWritesStored());

  // The next deal tries the waiting writes first, and is refused while they fail.
  Tap(game->ButtonDeal.Get());
  runner.Advance(1.0);
  EXPECT_TRUE(RefusedWithTheReason());
  EXPECT_EQ(OwnedOnRecord(), 1000);

  platform->Heal();
  EXPECT_TRUE(engine::RetryStoreWrites());
  EXPECT_EQ(OwnedInMemory(), c.cashAtGameOver);
  EXPECT_EQ(OwnedOnRecord(), c.cashAtGameOver);
  const auto stored = VelHandRecord::FromText(platform->Stored().GetString("tablehand", ""));
  EXPECT_TRUE(!stored || !stored->dealt) << "the settled hand is closed on the record";
}

INSTANTIATE_TEST_SUITE_P(
    Points, HandUnderWayTest,
    ::testing::Values(
        FailureCase{"Double", {H(6), S(10), D(5), C(7), H(10)}, "d", 0, 1200},
        FailureCase{"Split", {H(8), S(10), D(8), C(7), H(10), S(12)}, "pss", 0, 1200},
        FailureCase{"SplitSecondHand", {H(8), S(10), D(8), C(7), H(10), S(12)}, "pss", 2, 1200},
        FailureCase{"Insurance", {H(10), S(1), D(9), C(7), S(10)}, "is", 0, 1050},
        FailureCase{"Settlement", {H(10), S(1), D(9), C(7), S(10)}, "is", 1, 1050},
        FailureCase{"DealerNatural", {H(10), S(1), D(8), C(13)}, "is", 1, 950}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace table_test
