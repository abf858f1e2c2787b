// Leaving the table, chips running short, the minimum-bet panel, and pausing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/ui/animator.h"
#include "services/analytics.h"
#include "table_fixture.h"

namespace table_test {
namespace {

using VelModel::VelPlayerPreferences;
using VelUtilities::VelAnalytics;
using VelUtilities::VelAnalyticsData;
using VelUtilities::VelAnalyticsResult;

class TableExitTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    // Leaving loads this scene by name; an empty root is enough to show that the change took
    // place.
    engine.RegisterScene("MainMenu", [](engine::Engine& e) { e.CreateRoot("MainMenu"); });
    // Keeps each event in the test in the order in which it was sent.
    VelAnalytics::SetSink([this](const std::string& name, const VelAnalyticsData& data) {
      events.emplace_back(name, data);
      return VelAnalyticsResult::Ok;
    });
  }
  void TearDown() override {
    // The sink holds a pointer to this fixture, so it has to go before the fixture is destroyed.
    VelAnalytics::SetSink({});
    TableTest::TearDown();
  }
  void Leave() { Tap(game->ButtonMenu.Get()); }

  std::vector<std::pair<std::string, VelAnalyticsData>> events;
};

// No cards are out yet, so the prepared 100 goes back to both the wallet and the stored balance.
TEST_F(TableExitTest, LeavingBetweenHandsReturnsThePreparedBet) {
  Open({});
  ASSERT_EQ(Player().Bet(), 100);
  ASSERT_EQ(Cash(), 900);
  Leave();
  EXPECT_EQ(Cash(), 1000);
  EXPECT_EQ(StoredCash(), 1000);
  EXPECT_EQ(engine.SceneName(), "MainMenu");
  // The controller is gone with its scene, so from here on nothing may be reached through the
  // fixture's game pointer. The wallet helpers do not need it.
  EXPECT_EQ(engine.FindFirst<VelController::VelGameController>(), nullptr);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].first, "PlayerQuitsGame");
  EXPECT_EQ(events[0].second, (VelAnalyticsData{{"gameMode", "Offline"},
                                                {"gameState", "WaitForPlayerBets"},
                                                {"platform", "Linux"}}));
}

// Leaving during a hand would forfeit its stake: the table asks first, and STAY, or the back key
// asked again, keeps the hand going.
TEST_F(TableExitTest, LeavingDuringAHandAsksFirst) {
  Open({H(10), S(9), D(8), C(7)});
  DealAndWait();
  Leave();
  EXPECT_TRUE(game->LeavePanel->ActiveFlag());
  EXPECT_EQ(game->LeaveText->Text(), "Leave the table? Your bet of 100 will be lost.");
  EXPECT_NE(engine.SceneName(), "MainMenu");
  runner.PressKey({engine::Key::Character, 'h'});  // the controls beneath take no keys either
  runner.Advance(1.5);
  EXPECT_EQ(game->PlayerController->Cards().size(), 2u);
  runner.PressKey({engine::Key::Escape});
  EXPECT_FALSE(game->LeavePanel->ActiveFlag());
  Leave();
  TapNode(*game->LeavePanel->Find("Panel/ButtonStay"));
  EXPECT_FALSE(game->LeavePanel->ActiveFlag());
  EXPECT_NE(engine.SceneName(), "MainMenu");
  EXPECT_EQ(Cash(), 900);
  Tap(game->ButtonStand.Get());
  Leave();  // asked while the dealer plays: the question goes once the hand is over by itself
  EXPECT_TRUE(game->LeavePanel->ActiveFlag());
  ASSERT_TRUE(FinishHand());  // the hand played on to its end
  EXPECT_FALSE(game->LeavePanel->ActiveFlag());
  EXPECT_TRUE(events.empty());
}

TEST_F(TableExitTest, LeavingDuringAHandForfeitsItsChips) {
  Open({H(10), S(9), D(8), C(7), H(2)});
  DealAndWait();
  Tap(game->ButtonDoubleDown.Get());
  AwaitTurn();  // 200 on the table now, the dealer's turn has begun
  Leave();
  EXPECT_EQ(game->LeaveText->Text(), "Leave the table? Your bet of 200 will be lost.");
  runner.Frame();
  EXPECT_TRUE(game->LeavePanel->ActiveFlag());  // the dealer plays on under the question
  TapNode(*game->LeavePanel->Find("Panel/ButtonLeave"));
  EXPECT_EQ(Cash(), 800);
  EXPECT_EQ(StoredCash(), 800);
  EXPECT_EQ(engine.SceneName(), "MainMenu");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].second.at("gameState"), "WaitForDealerInput");
  // Nothing of the old table runs on: no payout arrives later.
  runner.Advance(5.0);
  EXPECT_EQ(Cash(), 800);
}

TEST_F(TableExitTest, ChipsRunningShortMarkThePlayerAndOpenTheNoChipsPopup) {
  // 32 chips at a minimum of 20: the bet leaves 12, the hand is lost.
  Open({H(10), S(10), D(6), C(9)}, {.minimumBet = 20, .cash = 32});
  ASSERT_EQ(Cash(), 12);
  DealAndWait();
  Tap(game->ButtonStand.Get());
  ASSERT_TRUE(FinishHand());
  // 12 chips cannot cover the minimum of 20, which is what marks the player.
  EXPECT_TRUE(VelPlayerPreferences::IsGameOver());
  EXPECT_EQ(Player().Bet(), 10);  // all the cash allows, in fives
  EXPECT_EQ(Cash(), 2);

  Tap(game->ButtonDeal.Get());
  // A bet of 10 is below the minimum, so the deal is refused and the betting state stays.
  EXPECT_EQ(Game::GameState(), VelGameState::WaitForPlayerBets);
  runner.Advance(0.5);
  EXPECT_EQ(game->MenuAnimator->CurrentState(), "Shown");
  // Only one of the two explanations may open: here the popup, as the player has too few chips to
  // reach the minimum.
  EXPECT_FALSE(game->MinimumBetPanel->ActiveFlag());
  EXPECT_GE(Cash(), 0);
}

// The same tap on deal has two answers when nothing is bet, and the cash decides which one is
// shown.
TEST_F(TableExitTest, NoBetAndNoCashOpensThePopupNoBetWithCashExplainsTheMinimum) {
  Open({}, {.cash = 0});
  EXPECT_EQ(Player().Bet(), 0);
  Tap(game->ButtonDeal.Get());
  runner.Advance(0.5);
  EXPECT_EQ(game->MenuAnimator->CurrentState(), "Shown");
  EXPECT_FALSE(game->MinimumBetPanel->ActiveFlag());
  TapNode(*game->MenuAnimator->GetNode().Find("NoChipsPopup/ButtonClose"));
  runner.Advance(0.5);
  EXPECT_EQ(game->MenuAnimator->CurrentState(), "Hidden");

  // Changes only the balance. The bet stays at 0, so the next tap on deal meets the second
  // situation.
  VelModel::VelPlayerPreferences::SetAvailableCash(500);
  Tap(game->ButtonDeal.Get());
  EXPECT_TRUE(game->MinimumBetPanel->ActiveFlag());
  EXPECT_EQ(game->MinimumBetDescription->Text(),
            "You must bet at least <size=48>100</size> chips to play at this table.");
  EXPECT_EQ(Game::GameState(), VelGameState::WaitForPlayerBets);
}

TEST_F(TableExitTest, PausingWritesTheFlagToTheLog) {
  Open({});
  // Must exist before the pause, since it has to be listening when the lines are written.
  engine::LogCapture log;
  engine.SetPaused(true);
  engine.SetPaused(false);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Table paused: true"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Table paused: false"));
}

}  // namespace
}  // namespace table_test
