// Every control of the table, its panels and the ways back to chips, on a phone of 360 x 740
// points: each hit box is a fingertip's size and the control's own.
#include "support/touch_targets.h"

#include <gtest/gtest.h>

#include "support/cards.h"
#include "table/table_fixture.h"

namespace table_test {
namespace {

class TableTouchTargetsTest : public TableTest {
 protected:
  // A phone screen of 360 x 740 points at three pixels a point.
  void SetUp() override {
    TableTest::SetUp();
    engine.GetScreen().Fit({1080, 2220}, {}, 3.0f);
  }
  std::size_t Check(const std::string& state) {
    return support::ExpectFingertipTargets(engine, state);
  }
  void Show(const engine::Ref<engine::Node>& panel, const std::string& state) {
    ASSERT_TRUE(panel);
    panel->SetActive(true);
    runner.Advance(0.4);
    EXPECT_GT(Check(state), 0u);
    panel->SetActive(false);
    runner.Advance(0.1);
  }
};

TEST_F(TableTouchTargetsTest, EveryControlOfAHandTakesAFingertip) {
  // The dealer shows an ace (insurance), the player holds a pair (split), and a second hand.
  Open(support::Cards("8S AH 8D 9C 3H 10D"), {.cash = 5000});
  runner.Advance(1.0);
  // The bet, the chips of the tray, the switches and the bar.
  EXPECT_GT(Check("bet"), 8u);

  // A stake above the table's minimum, which the next hand offers again.
  ASSERT_FALSE(game->CoinPlacement->Coins().empty());
  TapNode(*game->CoinPlacement->Coins().front());
  Tap(game->ButtonDeal.Get());
  ASSERT_TRUE(RunUntilState(VelGameState::OfferInsurance));
  runner.Advance(0.5);
  EXPECT_GE(Check("insurance"), 2u);
  TapNode(*VelScene::FindNamed(*game->InsurancePanel, "ButtonIgnoreInsurance"));
  ASSERT_TRUE(RunUntilState(VelGameState::WaitForPlayerInput));
  AwaitTurn();
  EXPECT_GT(Check("player's turn"), 5u);

  Show(game->MinimumBetPanel, "minimum bet");
  Show(game->AdUnavailablePanel, "no video");

  Tap(game->ButtonStand.Get());
  ASSERT_TRUE(FinishHand());
  runner.Advance(0.5);
  EXPECT_GT(Check("rebet offered"), 8u);
}

TEST_F(TableTouchTargetsTest, EveryWayBackToChipsTakesAFingertip) {
  Open({}, {.cash = 40});
  runner.Advance(1.0);
  game->DisplayNoChipsPanel();
  runner.Advance(0.6);
  EXPECT_GE(Check("no chips"), 3u);
  engine::Node* store = game->MenuAnimator->GetNode().Find("NoChipsPopup/ButtonStore");
  ASSERT_NE(store, nullptr);
  TapNode(*store);
  runner.Advance(0.6);
  EXPECT_GT(Check("chip store"), 3u);
  game->DisplayGameOverScreen();
  runner.Advance(0.8);
  EXPECT_GE(Check("out of chips"), 3u);
}

}  // namespace
}  // namespace table_test
