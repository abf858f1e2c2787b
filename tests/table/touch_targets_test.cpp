// Every control of the table, its panels and the ways back to chips (the store's confirmation
// sheet and a video's close control among them), on a phone of 360 x 740 points: each hit box
// is a fingertip's size and the control's own.
#include "support/touch_targets.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/main_thread.h"
#include "platform/sandbox/purchase_store_sandbox.h"
#include "server/test_folder.h"
#include "services/ad_controller.h"
#include "services/purchase_controller.h"
#include "support/cards.h"
#include "support/sandbox_services.h"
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
  // The store asks in its confirmation sheet, as it does a player; videos fill at once.
  const std::filesystem::path folder = FreshTestFolder("orvanta_table_touch_");
  auto& purchases = VelController::VelPurchaseController::Instance();
  auto& ads = VelController::VelAdController::Instance();
  engine::SandboxPurchaseStore& sandboxStore =
      support::InstallTestStore(folder / "account.json", 0, /*scripted=*/false);
  purchases.ResetForTests();
  ads.ForgetAdvertisements();
  engine::SandboxAdNetwork& network = support::InstallQuickAdNetwork();
  struct Uninstall {
    std::filesystem::path folder;
    ~Uninstall() {
      engine::MainThread().Drain();
      VelController::VelAdController::Instance().ForgetAdvertisements();
      engine::InstallAdNetwork(nullptr);
      VelController::VelPurchaseController::Instance().ResetForTests();
      engine::InstallPurchaseStore(nullptr);
      std::filesystem::remove_all(folder);
    }
  } uninstall{folder};
  Open({}, {.cash = 40});
  purchases.Configure();
  ads.RequestRewardVideo();
  ASSERT_TRUE(support::RunUntilInWallTime(
      runner, [&] { return purchases.IsConfigured() && ads.IsRewardVideoAvailable(); }));
  runner.Advance(1.0);
  game->DisplayNoChipsPanel();
  runner.Advance(0.6);
  EXPECT_GE(Check("no chips"), 3u);
  engine::Node* store = game->MenuAnimator->GetNode().Find("NoChipsPopup/ButtonStore");
  ASSERT_NE(store, nullptr);
  TapNode(*store);
  runner.Advance(0.6);
  EXPECT_GT(Check("chip store"), 3u);

  // A pack's price opens the store's sheet over the table: Buy and Cancel.
  engine::Node* buy = VelScene::FindNamed(game->MenuAnimator->GetNode(), "ButtonBuy");
  ASSERT_NE(buy, nullptr);
  TapNode(*buy);
  ASSERT_TRUE(sandboxStore.SheetShowing());
  runner.Advance(0.5);
  EXPECT_EQ(Check("store sheet"), 2u);
  sandboxStore.AnswerSheet(engine::SandboxStoreAnswer::Cancel);
  engine::MainThread().Drain();
  runner.Advance(0.5);

  game->DisplayGameOverScreen();
  runner.Advance(0.8);
  EXPECT_GE(Check("out of chips"), 3u);

  // A rewarded video, watched to its end: its close control.
  ASSERT_TRUE(ads.DisplayRewardVideo());
  runner.Advance(1.5);
  ASSERT_TRUE(network.Showing());
  EXPECT_GE(Check("rewarded video"), 1u);
  network.CloseShowing(false);
  runner.Frames(2);
}

}  // namespace
}  // namespace table_test
