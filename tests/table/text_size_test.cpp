// Every text of the table, its panels and the ways back to chips, on a phone of 360 x 740
// points: none is drawn smaller than a phone's player can read.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "menu/table_list.h"
#include "model/wallet.h"
#include "support/cards.h"
#include "support/text_sizes.h"
#include "table/table_fixture.h"
#include "widgets/history_panel.h"

namespace table_test {
namespace {

class TableTextSizeTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    engine.GetScreen().Fit({1080, 2220}, {}, 3.0f);
  }
  std::size_t Check(const std::string& state) {
    return support::ExpectReadableTexts(engine, state);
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

TEST_F(TableTextSizeTest, EveryTextOfAHandIsReadable) {
  // The dealer shows an ace (insurance), the player holds a pair (split), and a second hand.
  Open(support::Cards("8S AH 8D 9C 3H 10D"), {.cash = 5000});
  runner.Advance(1.0);
  EXPECT_GT(Check("bet"), 8u);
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
  // The best-play hint's plate, switched on and off again.
  Tap(VelScene::FindNamed(game->GetNode(), "ButtonHints")->GetComponent<VelScene::VelButton>());
  runner.Advance(0.3);
  EXPECT_GT(Check("best-play hint"), 5u);
  Tap(VelScene::FindNamed(game->GetNode(), "ButtonHints")->GetComponent<VelScene::VelButton>());
  runner.Advance(0.1);
  Tap(game->ButtonSplit.Get());
  AwaitTurn();
  runner.Advance(0.5);
  EXPECT_GT(Check("split"), 5u);
  Show(game->MinimumBetPanel, "minimum bet");
  Show(game->AdUnavailablePanel, "no video");
  Show(game->LeavePanel, "leave");
  for (int i = 0; i < 2 && Game::GameState() == VelGameState::WaitForPlayerInput; ++i) {
    AwaitTurn();
    Tap(game->ButtonStand.Get());
  }
  AwaitResult();
  runner.Advance(0.3);
  EXPECT_GT(Check("result"), 3u);
  ASSERT_TRUE(FinishHand());
  runner.Advance(0.5);
  EXPECT_GT(Check("rebet offered"), 8u);
  // HISTORY, the hand just played in its list and shown whole.
  auto* history = VelScene::FindNamed(game->GetNode(), "HistoryLayer")
                      ->GetComponent<VelScene::VelHistoryPanel>();
  history->Open();
  runner.Advance(0.3);
  EXPECT_GT(Check("history"), 4u);
  history->ShowHand(0);
  runner.Advance(0.3);
  EXPECT_GT(Check("a kept hand"), 3u);
}

TEST_F(TableTextSizeTest, EveryWayBackToChipsIsReadable) {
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

// The top bar at every city's highest table and at the highest stakes a table may have, with the
// largest balance, a long name and a two-digit level: the bar's texts keep to their boxes by
// shrinking, and none may shrink under the floor.
class TopBarTextSizeTest : public TableTextSizeTest,
                           public ::testing::WithParamInterface<TableSettings> {};

std::vector<TableSettings> HighestTables() {
  std::vector<TableSettings> tables;
  for (const auto& offer : VelModel::ParseTableList(VelModel::ShippedTableListText()).tables)
    tables.push_back(
        {.minimumBet = offer.minimumBet, .maximumBet = offer.maximumBet, .city = offer.city});
  tables.push_back({.minimumBet = 100'000'000,
                    .maximumBet = VelModel::kLargestMaximumBet,
                    .city = VelModel::VelCity::MonteCarlo});
  return tables;
}

TEST_P(TopBarTextSizeTest, EveryTextOfTheBarIsReadable) {
  TableSettings table = GetParam();
  table.cash = INT_MAX;
  VelModel::VelPlayerPreferences::SetName("Maximiliano Fitzgerald");
  VelModel::VelPlayerPreferences::SetPlayerLevel(99);
  Open({}, table);
  runner.Advance(1.0);
  engine::Node* bar = VelScene::FindNamed(game->GetNode(), "TopBar");
  ASSERT_NE(bar, nullptr);
  // Only the bar is shown: the felt's own texts are held to the floor by the tests above.
  for (const auto& child : bar->Parent()->Children())
    if (child.get() != bar) child->SetActive(false);
  EXPECT_EQ(Check(std::string("top bar at ") + VelModel::VelCityName(table.city) + " " +
                  std::to_string(table.maximumBet)),
            7u);
}

INSTANTIATE_TEST_SUITE_P(HighestStakes, TopBarTextSizeTest, ::testing::ValuesIn(HighestTables()));

}  // namespace
}  // namespace table_test
