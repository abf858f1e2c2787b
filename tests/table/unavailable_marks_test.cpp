// What cannot be used is shown by more than its dimming: a chip the wallet cannot cover and a
// switched-off control carry a bar struck across them; a chip that is merely waiting for the next
// bet (during a hand) does not.
#include <gtest/gtest.h>

#include "table/chips/coin.h"
#include "table_fixture.h"

namespace table_test {
namespace {

bool Struck(const engine::Node& node) {
  const engine::Node* bar = node.Find("Unavailable");
  return bar && bar->ActiveWithParents();
}

TEST_F(TableTest, ChipsTheWalletCannotCoverAndSwitchedOffControlsAreStruckThrough) {
  // 40 chips at a table of 5: the 5 is covered, the 50, 200 and 1,000 are not.
  Open({S(8), H(10), D(8), C(9)}, {.minimumBet = 5, .maximumBet = 1000, .cash = 240});
  runner.Advance(1.0);
  const auto& coins = game->CoinPlacement->Coins();
  ASSERT_EQ(coins.size(), 4u);
  const int cash = Cash();
  for (const auto& coin : coins) {
    const int worth = VelModel::ChipWorth(coin->GetComponent<VelModel::VelCoin>()->Value());
    SCOPED_TRACE(worth);
    EXPECT_EQ(Struck(*coin), worth > cash);
  }
  Tap(game->ButtonDeal.Get());
  ASSERT_TRUE(RunUntilState(VelGameState::WaitForPlayerInput));
  AwaitTurn();
  runner.Advance(0.1);
  ASSERT_TRUE(game->ButtonSplit->IsInteractable());
  // During the hand the covered chip is dimmed, not struck: it is only waiting.
  EXPECT_FALSE(Struck(*coins.front()));
  // The pair may be split, so SPLIT is not struck; once it cannot be, it is.
  EXPECT_FALSE(Struck(game->ButtonSplit->GetNode()));
  game->ButtonSplit->SetIsInteractable(false);
  runner.Frame();
  EXPECT_TRUE(Struck(game->ButtonSplit->GetNode()));
}

}  // namespace
}  // namespace table_test
