// Animators: triggers and booleans move between states defined in code, on game time.
#include "engine/ui/animator.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/ui/motion.h"

using namespace engine;

namespace {

// Builds the state machine the tests share. Pop runs for half a second and moves on to Shown by
// itself, while the other moves need a trigger or a boolean. A transition given no source state
// applies from whichever state is current, which is why Blink can start straight from Hidden.
Animator& MakeBubble(Node& node) {
  auto& anim = node.AddComponent<Animator>();
  anim.AddState(TweenState("Hidden", 0, {ScaleTween({0, 0}, {0, 0})}));
  anim.AddState(TweenState("Pop", 0.5f, {ScaleTween({0, 0}, {1, 1}, Ease::Linear)}, "Shown"));
  anim.AddState(TweenState("Shown", 0, {}));
  // The 0.2 is the flash period in seconds and the 0.25 is the alpha of its low half.
  anim.AddState(FlashState("Blink", 1.0f, 0.2f, 0.25f));
  anim.SetDefaultState("Hidden");
  anim.AddTrigger("BubblePop", "Pop", "Hidden");
  anim.AddBool("Blinking", true, "Blink");
  // Limited to Blink as its source. Without that, Blinking being false, as it is at the start,
  // would pull the other states to Shown.
  anim.AddBool("Blinking", false, "Shown", "Blink");
  return anim;
}

TEST(Animator, TriggerPlaysATweenOnGameTimeThenMovesOn) {
  Engine engine;
  HeadlessRunner run(engine, 0.05);
  Node& bubble = engine.CreateRoot("bubble");
  Animator& anim = MakeBubble(bubble);
  EXPECT_EQ(anim.CurrentState(), "Hidden");
  EXPECT_FLOAT_EQ(bubble.Layout().scale.x, 0);
  anim.SetTrigger("BubblePop");
  run.Frame();  // the transition, and 0.05 s of it
  EXPECT_EQ(anim.CurrentState(), "Pop");
  // 0.05 + 0.2 = 0.25 s of the 0.5 s tween, so the linear scale is at one half.
  run.Advance(0.2);
  EXPECT_NEAR(bubble.Layout().scale.x, 0.5f, 1e-4);
  // 0.55 s in total, past the end of Pop, so its follow-up state has been entered.
  run.Advance(0.3);
  EXPECT_EQ(anim.CurrentState(), "Shown");
  EXPECT_FLOAT_EQ(bubble.Layout().scale.x, 1);
  // A trigger with no transition from the current state waits until one exists.
  anim.SetTrigger("BubblePop");
  run.Frame();
  EXPECT_EQ(anim.CurrentState(), "Shown");
  EXPECT_TRUE(anim.TriggerSet("BubblePop"));
  anim.ResetTrigger("BubblePop");
  EXPECT_FALSE(anim.TriggerSet("BubblePop"));
}

TEST(Animator, BooleanFlashesAndPlayFromAnOffset) {
  Engine engine;
  HeadlessRunner run(engine, 0.05);
  Node& node = engine.CreateRoot("n");
  Animator& anim = MakeBubble(node);
  anim.SetBool("Blinking", true);
  run.Frame();
  EXPECT_EQ(anim.CurrentState(), "Blink");
  run.Advance(0.1);  // 0.15 s in: the low half of the 0.2 s period
  EXPECT_FLOAT_EQ(node.Alpha(), 0.25f);
  anim.SetBool("Blinking", false);
  run.Frame();
  EXPECT_EQ(anim.CurrentState(), "Shown");
  // The offset is a fraction of the state's length and not seconds: 0.5 s would be the end of Pop,
  // with scale 1. The pose is applied at once, without a frame.
  anim.Play("Pop", 0.5f);
  EXPECT_NEAR(node.Layout().scale.x, 0.5f, 1e-4);
}

// With reduced motion a growth is where it ends at once, a blink holds steady and a fade still
// plays out.
TEST(Animator, ReducedMotionKeepsOnlyTheFades) {
  Engine engine;
  HeadlessRunner run(engine, 0.05);
  Node& node = engine.CreateRoot("n");
  Animator& anim = MakeBubble(node);
  anim.AddState(TweenState("FadeIn", 0.5f, {AlphaTween(0, 1)}));
  anim.AddTrigger("FadeIn", "FadeIn");
  // This switch is shared by the whole process, so the last line of the test must turn it off
  // again for the tests that follow.
  Motion::SetReduced(true);
  anim.SetTrigger("BubblePop");
  run.Frame();
  EXPECT_EQ(anim.CurrentState(), "Pop");
  EXPECT_FLOAT_EQ(node.Layout().scale.x, 1) << "no growth to watch";
  anim.SetBool("Blinking", true);
  run.Frame();
  // Six steps cover 0.3 s, more than one full flash period, so a low half could not slip by
  // unseen.
  for (int i = 0; i < 6; ++i) {
    run.Advance(0.05);
    EXPECT_FLOAT_EQ(node.Alpha(), 1.0f) << "no blinking";
  }
  anim.SetBool("Blinking", false);
  anim.SetTrigger("FadeIn");
  run.Frame();
  // About half of the 0.5 s fade has passed. The wide bounds leave room for the easing and the
  // starting frame.
  run.Advance(0.2);
  EXPECT_GT(node.Alpha(), 0.3f);
  EXPECT_LT(node.Alpha(), 0.7f);
  Motion::SetReduced(false);
}

// MakeBubble adds no FadeIn trigger. An unknown trigger is a warning and an unknown state an
// error, and neither moves the animator.
TEST(Animator, UnknownNamesAreReported) {
  Engine engine;
  Node& node = engine.CreateRoot("bubble");
  Animator& anim = MakeBubble(node);
  LogCapture log;
  anim.SetTrigger("FadeIn");
  anim.Play("Nowhere");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator on 'bubble' has no trigger 'FadeIn'"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Animator on 'bubble' has no state 'Nowhere'"));
  EXPECT_EQ(anim.CurrentState(), "Hidden");
}

}  // namespace
