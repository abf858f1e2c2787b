// The player's pace at the table: how long a hand takes from DEAL to its result at each pace,
// that a new pace waits for the next deal, and that a result stays readable at the instant pace.
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/services/key_value_store.h"
#include "table/scene/pace_switch.h"
#include "table_fixture.h"

namespace table_test {
namespace {

using VelModel::VelPlayerPreferences;
using VelModel::VelTablePace;
using VelScene::TableTiming;

class TablePaceTest : public TableTest {
 protected:
  void SetUp() override { TableTiming::Fix(std::nullopt); }

  // Player 10 3 hits a 5 and stands on 18; the dealer's 9 8 stands: the player wins.
  const std::vector<VelCard> kHitAndStand{S(10), H(9), D(3), C(8), S(5)};
  void OpenHitAndStand(VelTablePace pace) {
    VelPlayerPreferences::SetTablePace(pace);
    Open(kHitAndStand, {.minimumBet = 100, .cash = 1000});
  }
  void PlayHitAndStand() {
    AwaitTurnOf(VelGameState::WaitForPlayerInput);
    Tap(game->ButtonHit.Get());
    AwaitTurn();
    Tap(game->ButtonStand.Get());
  }
  void AwaitTurnOf(VelGameState state) {
    support::RunUntil(
        runner, [&] { return Game::GameState() == state && !game->PlayerActionRunning(); }, 10,
        "the player's turn");
  }
  // Seconds of game time from the tap on DEAL to the hand's result, the player answering at once.
  double DealToResult() {
    const double dealt = engine::Time::Now();
    Tap(game->ButtonDeal.Get());
    StackNextHand(kHitAndStand);
    PlayHitAndStand();
    EXPECT_EQ(AwaitResult(), VelGameState::PlayerWon);
    return engine::Time::Now() - dealt;
  }
  engine::Node* ShownBanner() {
    for (const auto& banner : game->GameOverPanels)
      if (banner && banner->ActiveWithParents()) return banner.Get();
    return nullptr;
  }
  VelScene::VelButton* PaceButton() {
    engine::Node* node = VelScene::FindNamed(game->GetNode(), "ButtonPace");
    return node ? node->GetComponent<VelScene::VelButton>() : nullptr;
  }
};

// The whole hand, result banner and clearing included, is timed too: FAST is about 2.5 times
// quicker than NORMAL; INSTANT waits only for the frames the steps take and the held banner.
TEST_F(TablePaceTest, EachPaceTimesTheSameHand) {
  struct Timed {
    VelTablePace pace;
    double toResult = 0, toNextBet = 0;
    int won = 0;
  };
  std::vector<Timed> runs{{VelTablePace::Normal}, {VelTablePace::Fast}, {VelTablePace::Instant}};
  OpenHitAndStand(VelTablePace::Normal);
  for (Timed& run : runs) {
    SCOPED_TRACE(VelModel::VelTablePaceName(run.pace));
    VelPlayerPreferences::SetTablePace(run.pace);  // taken at the deal
    const int before = Cash() + Player().Bet();
    const double dealt = engine::Time::Now();
    run.toResult = DealToResult();
    ASSERT_TRUE(FinishHand());
    run.toNextBet = engine::Time::Now() - dealt;
    run.won = Cash() + Player().Bet() - before;
  }
  const Timed &normal = runs[0], &fast = runs[1], &instant = runs[2];
  // What INSTANT still takes is the frames the steps run in (a few each); the rest is scaled.
  EXPECT_GT(normal.toResult, 1.5);
  EXPECT_LT(instant.toResult, 0.4);
  EXPECT_NEAR(fast.toResult - instant.toResult, (normal.toResult - instant.toResult) / 2.5,
              0.15);  // each wait ends on a frame
  EXPECT_LT(fast.toNextBet, normal.toNextBet / 2);
  // The banner is held for about a second when nobody taps it away.
  EXPECT_NEAR(instant.toNextBet - instant.toResult, 1.0, 0.2);
  for (const Timed& run : runs) EXPECT_EQ(run.won, 100) << "the pace pays the same";
}

TEST_F(TablePaceTest, AResultAtInstantPaceHoldsUntilTheNextTap) {
  OpenHitAndStand(VelTablePace::Instant);
  DealToResult();
  runner.Frames(2);
  ASSERT_NE(ShownBanner(), nullptr);
  runner.Advance(0.5);
  ASSERT_NE(ShownBanner(), nullptr) << "still there half a second on";
  runner.Tap(engine::Vec2{0, 0});  // anywhere on the felt
  ASSERT_TRUE(FinishHand(0.5)) << "the tap moves on to the next bet at once";
  EXPECT_EQ(ShownBanner(), nullptr);
}

// The switch moves the pace on and keeps it in the player's record; the hand in play keeps its
// pace, the next deal takes the new one.
TEST_F(TablePaceTest, TheSwitchChangesThePaceFromTheNextDeal) {
  OpenHitAndStand(VelTablePace::Normal);
  VelScene::VelButton* button = PaceButton();
  ASSERT_NE(button, nullptr);
  const auto caption = [&] { return engine.FindFirst<VelScene::PaceSwitch>()->Caption->Text(); };
  EXPECT_EQ(caption(), "PACE\nNORMAL");

  Tap(game->ButtonDeal.Get());
  AwaitTurnOf(VelGameState::WaitForPlayerInput);
  Tap(button);
  EXPECT_EQ(caption(), "PACE\nFAST");
  EXPECT_EQ(engine::Store().GetInt("tablepace", -1), static_cast<int>(VelTablePace::Fast));
  EXPECT_EQ(TableTiming::Scale(), 1.0) << "the hand in play keeps its pace";
  PlayHitAndStand();
  ASSERT_TRUE(FinishHand());
  Tap(game->ButtonDeal.Get());
  EXPECT_EQ(TableTiming::Scale(), 0.4);

  Tap(button);
  EXPECT_EQ(caption(), "PACE\nINSTANT");
  Tap(button);
  EXPECT_EQ(caption(), "PACE\nNORMAL");
  engine::Store().SetInt("tablepace", 9);
  EXPECT_EQ(VelPlayerPreferences::TablePace(), VelTablePace::Normal) << "an unknown pace";
}

// The switches over the felt's top corner stay clear of the dealer's cards: the pace switch was
// once drawn wide enough to cover a corner of the dealer's first card.
TEST_F(TablePaceTest, TheTopSwitchesStayClearOfTheDealersCards) {
  OpenHitAndStand(VelTablePace::Normal);
  Tap(game->ButtonDeal.Get());
  AwaitTurnOf(VelGameState::WaitForPlayerInput);
  auto box = [](const engine::Node& node) {
    const engine::Affine toScreen = node.LocalToScreen();
    const engine::Vec2 a = toScreen.Apply({0, 0}), b = toScreen.Apply(node.Layout().size);
    return engine::ClipRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                            std::max(a.y, b.y)};
  };
  ASSERT_EQ(Dealer().Cards().size(), 2u);
  for (const char* name : {"ButtonSound", "ButtonHints", "ButtonHowToPlay", "ButtonPace"}) {
    const engine::Node* control = VelScene::FindNamed(game->GetNode(), name);
    ASSERT_NE(control, nullptr) << name;
    const engine::ClipRect c = box(*control);
    for (const auto& card : Dealer().Cards()) {
      ASSERT_TRUE(card);
      const engine::ClipRect d = box(*card);
      const bool apart = c.x1 <= d.x0 || d.x1 <= c.x0 || c.y1 <= d.y0 || d.y1 <= c.y0;
      EXPECT_TRUE(apart) << name << " covers a dealer's card: " << c.x0 << ".." << c.x1
                         << " against " << d.x0 << ".." << d.x1;
    }
  }
}

}  // namespace
}  // namespace table_test
