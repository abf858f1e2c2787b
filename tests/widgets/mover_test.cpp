// The mover: a move on game time that ends exactly on its target, StopAnimation, a move that
// overlaps others, and a mover destroyed under running moves.
#include "widgets/mover.h"

#include <vector>

#include "engine/core/node.h"
#include "widgets/widget_test.h"

using namespace engine;
using VelScene::VelAnimator;

namespace {

class Host : public Component {};

class MoverTest : public widgets_test::WidgetTest {
 protected:
  MoverTest() {
    Node& card = engine.CreateRoot("Card");
    card.Layout().position = {0, 0};
    mover = &card.AddComponent<VelAnimator>();
    host = &engine.CreateRoot("Seat").AddComponent<Host>();
  }
  Vec2 Position() const { return mover->GetNode().Layout().position; }
  // Runs a move the way a seat does: from its own sequence, waiting until the card arrives.
  SequenceHandle Fly(Vec2 target, bool* arrived = nullptr) {
    return host->StartSequence([](VelAnimator& m, Vec2 to, bool* done) -> Sequence {
      co_await m.Transit(to);
      if (done) *done = true;
    }(*mover, target, arrived));
  }

  VelAnimator* mover = nullptr;
  Host* host = nullptr;
};

TEST_F(MoverTest, MovesLinearlyOverItsDurationAndEndsOnTheTarget) {
  EXPECT_FLOAT_EQ(mover->AnimationDuration(), 0.2f);
  bool arrived = false;
  Fly({100, -40}, &arrived);
  EXPECT_TRUE(mover->Animating());
  run.Advance(0.1);
  EXPECT_NEAR(Position().x, 50, 1e-3);
  EXPECT_NEAR(Position().y, -20, 1e-3);
  EXPECT_FALSE(arrived);
  run.Advance(0.15);
  EXPECT_TRUE(arrived);
  EXPECT_FALSE(mover->Animating());
  EXPECT_EQ(Position(), (Vec2{100, -40}));
}

TEST_F(MoverTest, DurationIsSetPerMoverAndZeroPutsTheElementThereAtOnce) {
  mover->SetAnimationDuration(0.1f);
  bool arrived = false;
  Fly({10, 10}, &arrived);
  run.Advance(0.15);
  EXPECT_TRUE(arrived);
  mover->SetAnimationDuration(0.0f);
  arrived = false;
  Fly({-30, 5}, &arrived);
  EXPECT_EQ(Position(), (Vec2{-30, 5}));
  EXPECT_TRUE(arrived) << "the caller goes on in the same frame";
  EXPECT_FALSE(mover->Animating());
}

TEST_F(MoverTest, StopAnimationLeavesTheElementWhereItIs) {
  bool arrived = false;
  Fly({200, 0}, &arrived);
  run.Advance(0.1);
  mover->StopAnimation();
  const Vec2 stoppedAt = Position();
  run.Advance(0.5);
  EXPECT_TRUE(arrived);  // the caller's wait is over
  EXPECT_EQ(Position(), stoppedAt);
  EXPECT_GT(stoppedAt.x, 0);
  EXPECT_LT(stoppedAt.x, 200);
}

TEST_F(MoverTest, ASecondMoveTakesOverAndBothCallersSeeTheElementArrive) {
  bool first = false, second = false;
  Fly({100, 0}, &first);
  run.Advance(0.15);
  Fly({0, 300}, &second);
  // Once the first move's time is up the element is not on either target yet.
  run.Advance(0.1);
  EXPECT_FALSE(second);
  EXPECT_TRUE(mover->Animating());
  run.Advance(0.3);
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
  EXPECT_EQ(Position(), (Vec2{0, 300}));
  EXPECT_FALSE(mover->Animating());
}

TEST_F(MoverTest, ShorterFirstMoveDoesNotCutALaterOneShort) {
  mover->SetAnimationDuration(0.1f);
  Fly({100, 0});
  run.Frame();
  mover->SetAnimationDuration(0.4f);
  bool arrived = false;
  Fly({-100, 0}, &arrived);
  run.Advance(0.6);
  EXPECT_TRUE(arrived);
  EXPECT_EQ(Position(), (Vec2{-100, 0}));
}

TEST_F(MoverTest, DestroyingTheElementEndsTheMoveForTheCaller) {
  bool arrived = false;
  Fly({100, 0}, &arrived);
  run.Frame();
  mover->GetNode().Destroy();
  run.Advance(0.5);
  EXPECT_TRUE(arrived);
}

TEST_F(MoverTest, MovesTakenOverTwiceEndCleanlyWhenTheElementGoes) {
  // Each later move takes over while the earlier ones wait for it; none may outlive the element.
  bool first = false, second = false, third = false;
  Fly({100, 0}, &first);
  Fly({50, 0}, &second);
  run.Frame();
  Fly({10, 0}, &third);
  run.Frame();
  run.Frame();
  mover->GetNode().Destroy();
  run.Advance(0.5);
  EXPECT_TRUE(first && second && third);
}

}  // namespace
