// The table with reduced motion: cards fade in where they land instead of flying from the shoe,
// and the hands fade off the table instead of sliding away; the hand itself is the same.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/clock.h"
#include "engine/ui/motion.h"
#include "table_fixture.h"

namespace table_test {
namespace {

class ReducedMotionTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    VelModel::VelPlayerPreferences::SetReduceMotion(true);
  }
  void TearDown() override {
    engine::Motion::SetReduced(false);
    TableTest::TearDown();
  }

  // Every card on the table now, with where it is on screen.
  std::map<const engine::Node*, engine::Vec2> Cards() {
    std::map<const engine::Node*, engine::Vec2> cards;
    for (const char* holder : {"PlayerCards", "DealerCards"})
      if (engine::Node* node = VelScene::FindNamed(game->GetNode(), holder))
        for (const auto& child : node->Children())
          if (child->Name() == "Card" && child->ActiveWithParents())
            cards[child.get()] = child->LocalToScreen().Apply({0, 0});
    return cards;
  }
  static float DrawnAlpha(const engine::Node& node) {
    float alpha = 1.0f;
    for (const engine::Node* n = &node; n; n = n->Parent()) alpha *= n->Alpha();
    return alpha;
  }
};

TEST_F(ReducedMotionTest, CardsFadeInWhereTheyLandAndFadeAway) {
  // Player 10 6 stands against the dealer's 9 10.
  Open({S(10), H(9), D(6), C(10)}, {.minimumBet = 100, .cash = 1000});
  ASSERT_TRUE(engine::Motion::Reduced());
  Tap(game->ButtonDeal.Get());
  std::map<const engine::Node*, engine::Vec2> firstSeen;
  float faintest = 1.0f;
  int moved = 0;
  while (Game::GameState() != VelGameState::WaitForPlayerInput && engine::Time::Now() < 10) {
    runner.Frame();
    for (const auto& [card, at] : Cards()) {
      const auto [seen, fresh] = firstSeen.emplace(card, at);
      if (!fresh && (seen->second - at).Length() > 0.5f) ++moved;
      faintest = std::min(faintest, DrawnAlpha(*card));
    }
  }
  EXPECT_EQ(firstSeen.size(), 4u);
  EXPECT_EQ(moved, 0) << "a card moved on the table";
  EXPECT_LT(faintest, 0.5f) << "the cards appear without fading in";
  AwaitTurn();
  for (const auto& [card, at] : Cards()) EXPECT_FLOAT_EQ(DrawnAlpha(*card), 1.0f);

  Tap(game->ButtonStand.Get());
  ASSERT_TRUE(RunUntilState(VelGameState::GameOver));
  const auto before = Cards();
  float faded = 1.0f;
  while (Game::GameState() == VelGameState::GameOver && engine::Time::Now() < 40) {
    for (const auto& [card, at] : Cards()) {
      if (before.count(card) && (before.at(card) - at).Length() > 0.5f) ++moved;
      faded = std::min(faded, DrawnAlpha(*card));
    }
    runner.Frame();
  }
  EXPECT_EQ(moved, 0) << "the hands slid off the table";
  EXPECT_LT(faded, 0.2f) << "the hands vanish without fading";
  ASSERT_TRUE(FinishHand());
  EXPECT_EQ(Cash(), 800);  // lost 100, and the next bet of 100 is on the table
}

}  // namespace
}  // namespace table_test
