// The menu's HISTORY: it lists the hands kept, and REPLAY opens the hand's own table, whatever
// table was played last, and deals the hand again there.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "model/hand_history.h"
#include "support/history_records.h"
#include "table/hand/dealer_controller.h"
#include "widgets/history_panel.h"

namespace menu_test {
namespace {

TEST_F(MenuTest, HistoryReplaysAKeptHandAtItsOwnTable) {
  VelModel::VelPlayerPreferences::SetAvailableCash(50000);
  VelModel::VelPlayerPreferences::SetDisplayLogin(false);  // the menu itself, not the sign-in
  const VelModel::VelHandHistoryRecord kept = support::CommittedRecord("HS", 6);
  VelModel::VelHandHistory::Add(kept);
  OpenMenu();
  TapNamed("ButtonHistory");
  runner.Frame();
  auto* history = Named("HistoryLayer")->GetComponent<VelScene::VelHistoryPanel>();
  ASSERT_TRUE(history->IsOpen());
  EXPECT_NE(history->RowText(0).find("London  "), std::string::npos) << history->RowText(0);
  TapNamed("HistoryRow0");
  runner.Frame();
  EXPECT_NE(history->HandText().find("\u2713 VERIFIED"), std::string::npos) << history->HandText();
  TapNamed("ButtonReplay");
  runner.Frames(3);
  ASSERT_EQ(engine.SceneName(), "GamePlay");
  EXPECT_EQ(Game::CurrentCity, VelModel::VelCity::London);
  EXPECT_EQ(Game::MinimumBet, 100);
  EXPECT_EQ(Game::DeckCount, 6);
  Game* game = engine.FindFirst<Game>();
  ASSERT_TRUE(game->Replaying());
  ASSERT_TRUE(
      runner.RunUntil([&] { return game->DealerController->Hand().Cards() == kept.dealer; }, 30));
  ASSERT_TRUE(runner.RunUntil([&] { return !game->Replaying(); }, 30));
  EXPECT_EQ(VelModel::VelHandHistory::HandsKept(), 1);
}

}  // namespace
}  // namespace menu_test
