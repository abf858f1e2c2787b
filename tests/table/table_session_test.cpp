// The table's settings and the hand's state live in a session that the table scene owns.
#include "table/hand/table_session.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "support/fresh_state.h"
#include "table/hand/game_controller.h"
#include "table/scene/table_scene.h"

namespace {

using Game = VelController::VelGameController;
using VelModel::VelGameState;

TEST(TableSession, TheRegisteredSceneOwnsItFromTheTableChosenBeforeUntilItsEngineGoes) {
  support::FreshState fresh;
  Game::MinimumBet = 50;  // chosen before any table scene is registered
  {
    engine::Engine engine;
    table::RegisterGamePlayScene(engine);
    EXPECT_EQ(Game::MinimumBet, 50);
    Game::MinimumBet = 100;
    Game::CurrentCity = VelModel::VelCity::London;
    Game::SetGameState(VelGameState::DealCards);
    EXPECT_EQ(VelController::CurrentTableSession().minimumBet, 100);
    EXPECT_EQ(VelController::CurrentTableSession().city, VelModel::VelCity::London);
    EXPECT_EQ(VelController::CurrentTableSession().gameState, VelGameState::DealCards);
  }
  // The engine went and the session with it: what was chosen before it stands again.
  EXPECT_EQ(Game::MinimumBet, 50);
  EXPECT_EQ(Game::CurrentCity, VelModel::VelCity::LasVegas);
  Game::MinimumBet = 5;
}

}  // namespace
