// The best-play hint at the table: hidden until the player switches it on, then the best move
// and the values of the allowed moves for the hand on the table; it never plays.
#include "table/scene/best_play_hint.h"

#include "model/best_play.h"
#include "table/hand/best_play_position.h"
#include "table/scene/placement.h"
#include "table_fixture.h"

namespace table_test {

class BestPlayHintTest : public TableTest {
 protected:
  VelScene::BestPlayHint& Hint() { return *engine.FindFirst<VelScene::BestPlayHint>(); }
  engine::Node& Control() { return *VelScene::FindNamed(game->GetNode(), "ButtonHints"); }
};

TEST_F(BestPlayHintTest, ShowsTheBestMoveOnlyWhenSwitchedOnAndNeverPlays) {
  // 16 against a ten.
  Open({S(10), D(10), H(6), C(7)});
  DealAndWait();
  ASSERT_EQ(Game::GameState(), VelGameState::WaitForPlayerInput);
  runner.Advance(0.5);
  EXPECT_FALSE(Hint().Shown());
  EXPECT_FALSE(Hint().Plate->ActiveWithParents());

  TapNode(Control());
  EXPECT_TRUE(VelModel::VelPlayerPreferences::ShowBestPlay());
  support::RunUntil(
      runner, [&] { return Hint().Shown().has_value(); }, 5.0, "the hint");
  ASSERT_TRUE(Hint().Shown());
  EXPECT_TRUE(Hint().Plate->ActiveWithParents());

  const auto position = VelController::BestPlayPositionAt(*game);
  ASSERT_TRUE(position);
  VelModel::BestPlay reference(1);
  const auto expected = reference.Evaluate(*position);
  ASSERT_TRUE(expected.Ok());
  EXPECT_EQ(Hint().Shown()->Best(), expected.Best());
  ASSERT_EQ(Hint().Shown()->values.size(), expected.values.size());
  for (const auto& v : expected.values)
    EXPECT_NEAR(Hint().Shown()->ValueOf(v.action), v.chips, 1e-6);
  EXPECT_EQ(Hint().Best->Text(), std::string("BEST: ") + VelScene::BestPlayWord(expected.Best()));

  // It only shows: the hand waits for the player.
  runner.Advance(3.0);
  EXPECT_EQ(Game::GameState(), VelGameState::WaitForPlayerInput);
  EXPECT_EQ(Player().Hand().CardCount(), 2);

  // Gone once the player has stood, and off again at a second tap.
  Tap(game->ButtonStand.Get());
  support::RunUntil(
      runner, [&] { return !Hint().Shown(); }, 5.0, "the hint to go");
  TapNode(Control());
  EXPECT_FALSE(VelModel::VelPlayerPreferences::ShowBestPlay());
}

}  // namespace table_test
