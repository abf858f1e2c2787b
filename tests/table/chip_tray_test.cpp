// The chip tray on its own small stage: fixed slots, the arc and its spacing on different
// screens, and the drag that turns a long row along the arc within the tray's edges.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "table/chips/bet_controller.h"
#include "table/chips/coin_placement.h"
#include "table/hand/game_controller.h"
#include "table/scene/table_templates.h"
#include "table_fixture.h"

namespace table_test {
namespace {

using VelScene::VelCoinPlacement;

constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;

class ChipTrayTest : public TableTest {
 protected:
  // A stage of a bet area and a tray along the bottom of the screen with the given slots.
  VelCoinPlacement& Stage(int city, int slots, float boundary = 40.0f) {
    Game::CurrentCity = static_cast<VelModel::VelCity>(city);
    auto root = std::make_unique<engine::Node>("Stage");
    root->Layout().size = {540, 960};
    engine::Node& betNode = root->CreateChild("Bets");
    auto& bets = betNode.AddComponent<VelController::VelBetController>();
    engine::Node& trayNode = root->CreateChild("Tray");
    trayNode.Layout().position = {0, 418};
    trayNode.Layout().size = {540, 110};
    auto& tray = trayNode.AddComponent<VelCoinPlacement>();
    tray.CoinPrefab = VelScene::ChipTemplate(VelScene::kTrayChipSize);
    tray.BetController = &bets;
    tray.CoinBoundaryOffset = boundary;
    tray.CoinDefaultPosition = {0, 10};
    for (int i = 0; i < slots; ++i) {
      engine::Node& slot = trayNode.CreateChild("Slot");
      slot.Layout().position = {-150.0f + 100.0f * i, 0};
      tray.CoinPlaceholders.emplace_back(&slot);
    }
    engine.AddRoot(std::move(root));
    runner.Advance(0.4);  // the layout runs 0.3 s after placement
    return tray;
  }
};

TEST(ChipTrayArc, TheSpacingFollowsTheScreenWithinSixAndElevenDegrees) {
  EXPECT_NEAR(VelCoinPlacement::ArcStepDegrees(1080, 1920), 8.004f, 0.001f);
  EXPECT_FLOAT_EQ(VelCoinPlacement::ArcStepDegrees(1920, 1080), 11.0f);
  EXPECT_FLOAT_EQ(VelCoinPlacement::ArcStepDegrees(1080, 2700), 6.0f);
}

TEST_F(ChipTrayTest, AsManyDenominationsAsSlotsUseTheSlotsAndNeverDrag) {
  VelCoinPlacement& tray = Stage(0, 4, 1e6f);
  ASSERT_EQ(tray.Coins().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_EQ(tray.Coins()[i]->Layout().position, tray.CoinPlaceholders[i]->Layout().position);
  const engine::Vec2 before = tray.Coins()[0]->Layout().position;
  runner.Drag({100, 900}, {400, 900});
  EXPECT_EQ(tray.Coins()[0]->Layout().position, before);
}

TEST_F(ChipTrayTest, ALongRowFansOutAlongTheArc) {
  VelCoinPlacement& tray = Stage(99, 4);  // no such city: all fourteen chips
  ASSERT_EQ(tray.Coins().size(), 14u);
  const float step = VelCoinPlacement::ArcStepDegrees(540, 960);
  for (std::size_t i = 0; i < 14; ++i)
    EXPECT_NEAR(tray.CoinRadius()[i], (-110.0f + step * i) * kDegree, 1e-5f);
  EXPECT_NEAR(tray.Coins()[0]->Layout().position.y, 10.0f, 1e-3f);
  // Neighbours sit on the ellipse (radius 6.2 world units, 96 design pixels each).
  const float r = 6.2f * 96.0f;
  const engine::Vec2 a = tray.Coins()[0]->Layout().position, b = tray.Coins()[1]->Layout().position;
  const float t0 = tray.CoinRadius()[0], t1 = tray.CoinRadius()[1];
  EXPECT_NEAR(b.x - a.x, r * (std::cos(t1) - std::cos(t0)), 0.05f);
  EXPECT_NEAR(b.y - a.y, -0.5f * r * (std::sin(t1) - std::sin(t0)), 0.05f);
}

TEST_F(ChipTrayTest, DraggingTurnsTheRowAQuarterTurnPerSecondWithinTheEdges) {
  VelCoinPlacement& tray = Stage(99, 4);
  const float first = tray.CoinRadius()[0];
  // Chip 0 sits 66 in from the left edge, more than the 40 allowed: no turn to the right.
  runner.Drag({200, 900}, {300, 900}, 8);
  EXPECT_FLOAT_EQ(tray.CoinRadius()[0], first);
  // The last chip lies beyond the right edge, so the row turns to the left.
  runner.Drag({300, 900}, {200, 900}, 8);
  EXPECT_NEAR(tray.CoinRadius()[0], first - 8 * (1.0f / 60.0f) * std::numbers::pi_v<float> / 2,
              1e-4f);
  // A drag that starts outside the tray moves nothing.
  const float now = tray.CoinRadius()[0];
  runner.Drag({300, 400}, {200, 400}, 8);
  EXPECT_FLOAT_EQ(tray.CoinRadius()[0], now);
}

TEST_F(ChipTrayTest, ARightDragMovesOnceTheBoundaryAllowsIt) {
  VelCoinPlacement& tray = Stage(99, 4, 100.0f);
  const float first = tray.CoinRadius()[0];
  // Chip 0 moves in from the left edge step by step: 66, 81, 96, then 111 is beyond 100 and
  // the fourth step of the drag is refused.
  runner.Drag({200, 900}, {300, 900}, 4);
  EXPECT_NEAR(tray.CoinRadius()[0], first + 3 * (1.0f / 60.0f) * std::numbers::pi_v<float> / 2,
              1e-4f);
}

TEST_F(ChipTrayTest, FiveChipsOrFewerOnTheArcCannotBeDragged) {
  VelCoinPlacement& tray = Stage(0, 3, 1e6f);  // four chips, three slots: the arc
  ASSERT_FALSE(tray.UsesSlots());
  const float first = tray.CoinRadius()[0];
  runner.Drag({300, 900}, {100, 900});
  EXPECT_FLOAT_EQ(tray.CoinRadius()[0], first);
}

TEST_F(ChipTrayTest, TheStateUpdateWaitsForADealtHandToEnd) {
  VelCoinPlacement& tray = Stage(99, 4);
  EXPECT_FALSE(tray.NeedStateUpdate());
  Game::SetGameState(VelGameState::DealCards);
  runner.Frames(2);
  EXPECT_TRUE(tray.NeedStateUpdate());
  Game::SetGameState(VelGameState::GameOver);
  runner.Frames(2);
  EXPECT_FALSE(tray.NeedStateUpdate());
  Game::SetGameState(VelGameState::WaitForPlayerBets);
}

}  // namespace
}  // namespace table_test
