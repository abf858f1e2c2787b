// Animated buttons: slide triggers and their timings, the image hidden after a move out, the
// default slide states, and click sounds that follow the player's sound switch.
#include "widgets/button.h"

#include <string>
#include <vector>

#include "engine/core/audio.h"
#include "engine/core/node.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/sound_player.h"
#include "model/player_preferences.h"
#include "widgets/button_sound.h"
#include "widgets/widget_test.h"

using namespace engine;
using VelModel::VelPlayerPreferences;
using VelScene::VelButton;
using VelScene::VelButtonSound;
using VelScene::VelEdge;

namespace {

// Builds real buttons on an engine root node and checks their moves against the game clock that
// the run helper advances. A move sets a trigger on the animator, at once or after a wait, and the
// animator then slides the node's layout position; a move out also hides the image later. The
// tests therefore read three places: the trigger or state, the layout box and the image's
// visibility. Sound tests click the engine button directly and count what the audio log has
// played. A test that makes several buttons destroys each one before the next.
class ButtonTest : public widgets_test::WidgetTest {
 protected:
  // A 100-wide button at x = 20 with image, button, click sound and the default slides.
  VelButton& MakeButton(bool withAnimator = true) {
    Node& node = engine.CreateRoot("Deal");
    node.Layout().position = {20, 300};
    node.AddComponent<ImageView>();
    node.AddComponent<Button>();
    sound = &node.AddComponent<SoundPlayer>("Ui/Click");
    // The default slides are installed only together with an Animator; passing false gives a
    // button with nothing to play on.
    if (withAnimator) node.AddComponent<Animator>();
    VelButton& b = node.AddComponent<VelButton>();
    b.audioSource = sound;
    if (withAnimator) b.InstallDefaultAnimations();
    return b;
  }
  // Dereferences without a check, so it may be used only on buttons made with an animator.
  static Animator& AnimatorOf(VelButton& b) { return *b.GetNode().GetComponent<Animator>(); }
  // Set and waiting, or already taken by the animator.
  static bool Fired(VelButton& b, const std::string& trigger) {
    // Both halves are needed: right after a move the trigger is still set, but once a frame has
    // run only the state tells that it fired.
    return AnimatorOf(b).TriggerSet(trigger) || AnimatorOf(b).CurrentState() == trigger;
  }

  // Points into the button made last and dies with that button's node.
  SoundPlayer* sound = nullptr;
};

TEST_F(ButtonTest, MoveInPicksTheTriggerByEdgeAndFiresAtOnceOrHalfASecondLater) {
  struct Case {
    VelEdge edge;
    float delay;
    const char* trigger;
    bool atOnce;
  };
  const std::vector<Case> cases{
      {VelEdge::Left, 0.0f, "SwapInLeft", true},     {VelEdge::Right, 0.0f, "SwapInRight", true},
      {VelEdge::Top, 0.005f, "SwapInLeft", true},    {VelEdge::Bottom, 0.0f, "SwapInLeft", true},
      {VelEdge::Right, 0.01f, "SwapInRight", false}, {VelEdge::Left, 3.0f, "SwapInLeft", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(VelScene::VelEdgeName(c.edge)) + " " + std::to_string(c.delay));
    VelButton& b = MakeButton();
    // Hidden first, so that the check after MoveIn proves the image is shown at once, even when
    // the trigger is still to come.
    b.SetVisible(false);
    b.MoveIn(c.edge, c.delay);
    EXPECT_TRUE(b.Visible());
    EXPECT_EQ(b.TriggerName(), c.trigger);
    EXPECT_EQ(Fired(b, c.trigger), c.atOnce);
    // The two advances bracket the half second: nothing new at 0.45, fired by 0.55, for the delay
    // of 0.01 as for that of 3.0.
    run.Advance(0.45);
    EXPECT_EQ(Fired(b, c.trigger), c.atOnce);
    run.Advance(0.1);  // a long delay still means half a second
    EXPECT_TRUE(Fired(b, c.trigger));
    b.GetNode().Destroy();
  }
}

// The hide is timed from the trigger, not from the call: with a delay of 2.0 the trigger comes at
// 0.5 and the image goes at 1.0.
TEST_F(ButtonTest, MoveOutHidesTheImageHalfASecondAfterItsTrigger) {
  struct Case {
    VelEdge edge;
    float delay;
    const char* trigger;
    double triggerAt, hiddenAt;
  };
  const std::vector<Case> cases{
      {VelEdge::Right, 0.0f, "SwapOutRight", 0.0, 0.5},
      {VelEdge::Bottom, 0.0f, "SwapOutLeft", 0.0, 0.5},
      {VelEdge::Left, 2.0f, "SwapOutLeft", 0.5, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(VelScene::VelEdgeName(c.edge)) + " " + std::to_string(c.delay));
    VelButton& b = MakeButton();
    const double start = engine.GetClock().now;
    b.MoveOut(c.edge, c.delay);
    EXPECT_EQ(b.TriggerName(), c.trigger);
    std::vector<double> firedAt, hiddenAt;
    // A move without delay fires inside the call, before any frame, so it has to be noted here as
    // time zero; the loop would see it one frame late.
    if (Fired(b, c.trigger)) firedAt.push_back(0.0);
    while (engine.GetClock().now - start < 1.5) {
      run.Frame();
      const double t = engine.GetClock().now - start;
      // Only the first sighting is kept, so each list ends with one entry, or none if the event
      // never came.
      if (firedAt.empty() && Fired(b, c.trigger)) firedAt.push_back(t);
      if (hiddenAt.empty() && !b.Visible()) hiddenAt.push_back(t);
    }
    // Asserted rather than expected, because the lines below read the first entries.
    ASSERT_EQ(firedAt.size(), 1u);
    ASSERT_EQ(hiddenAt.size(), 1u);
    EXPECT_NEAR(firedAt[0], c.triggerAt, 1e-6);
    EXPECT_NEAR(hiddenAt[0], c.hiddenAt, 1e-6);
    b.GetNode().Destroy();
  }
}

TEST_F(ButtonTest, DefaultSlidesLeaveTheScreenAndComeBackToRest) {
  VelButton& b = MakeButton();
  Box& box = b.GetNode().Layout();
  b.MoveOut(VelEdge::Left, 0);
  run.Advance(VelButton::SwapSeconds + 0.05);
  // Resting x 20, less 540 and the button's own width of 100, gives -620: the right edge is beyond
  // the left side too.
  EXPECT_FLOAT_EQ(box.position.x, 20 - 540 - 100);
  // Comes in from the side opposite to the one it left by, so the position has to jump across
  // before it slides back.
  b.MoveIn(VelEdge::Right, 0);
  run.Frame();
  EXPECT_GT(box.position.x, 20 + 400);  // on its way in from the right
  run.Advance(VelButton::SwapSeconds);
  EXPECT_FLOAT_EQ(box.position.x, 20);
  EXPECT_FLOAT_EQ(box.position.y, 300);
}

TEST_F(ButtonTest, MovingBackInBeforeTheHideKeepsTheButtonShown) {
  VelButton& b = MakeButton();
  // With this delay the trigger would come at 0.5 and the hide at 1.0; moving in at 0.2 has to
  // cancel both. The clock then runs to 1.7, past either time.
  b.MoveOut(VelEdge::Left, 2.0f);
  run.Advance(0.2);
  b.MoveIn(VelEdge::Left, 0);
  run.Advance(1.5);
  EXPECT_TRUE(b.Visible());
  EXPECT_EQ(AnimatorOf(b).CurrentState(), "SwapInLeft");
  EXPECT_FLOAT_EQ(b.GetNode().Layout().position.x, 20);
}

TEST_F(ButtonTest, WithoutAnAnimatorMovesDoNothing) {
  VelButton& b = MakeButton(false);
  // Starts hidden, because a MoveIn that showed the image before looking for an animator would be
  // caught here.
  b.SetVisible(false);
  b.MoveIn(VelEdge::Right, 0);
  EXPECT_FALSE(b.Visible());
  b.SetVisible(true);
  b.MoveOut(VelEdge::Right, 0);
  run.Advance(1.5);
  EXPECT_TRUE(b.Visible());
  EXPECT_EQ(b.TriggerName(), "");
  // No expectation follows; the call just has to return without an animator.
  b.PlayAnimation("SwapInLeft", 0.1f);  // nothing to play on
}

// The second argument is in seconds while the animator reports a fraction of the state, so half of
// SwapSeconds reads as 0.5. No frame runs in between: the state changes within the call.
TEST_F(ButtonTest, PlayAnimationStartsSecondsIntoTheState) {
  VelButton& b = MakeButton();
  b.PlayAnimation("SwapOutRight", 0.0f);
  EXPECT_EQ(AnimatorOf(b).CurrentState(), "SwapOutRight");
  EXPECT_FLOAT_EQ(AnimatorOf(b).NormalizedTime(), 0.0f);
  b.PlayAnimation("SwapOutLeft", VelButton::SwapSeconds / 2);
  EXPECT_EQ(AnimatorOf(b).CurrentState(), "SwapOutLeft");
  EXPECT_FLOAT_EQ(AnimatorOf(b).NormalizedTime(), 0.5f);
}

TEST_F(ButtonTest, PropertiesFollowTheImageTheNodeAndTheButton) {
  VelButton& b = MakeButton();
  Button& button = *b.GetNode().GetComponent<Button>();
  b.SetIsInteractable(false);
  EXPECT_FALSE(button.Interactable());
  EXPECT_FALSE(b.IsInteractable());
  b.SetIsActive(false);
  EXPECT_FALSE(b.GetNode().ActiveFlag());
  EXPECT_FALSE(b.IsActive());
  b.SetVisible(false);
  EXPECT_FALSE(b.GetNode().GetComponent<ImageView>()->Enabled());

  // A bare object: no image reads as not visible, no button as not interactable.
  VelButton& bare = engine.CreateRoot("Bare").AddComponent<VelButton>();
  // The setters must accept the missing components, and the getters still answer false after being
  // set to true. Activity belongs to the node itself, so it stays true.
  bare.SetVisible(true);
  bare.SetIsInteractable(true);
  EXPECT_FALSE(bare.Visible());
  EXPECT_FALSE(bare.IsInteractable());
  EXPECT_TRUE(bare.IsActive());
}

TEST_F(ButtonTest, ClickSoundFollowsTheSoundSwitch) {
  VelButton& b = MakeButton();
  Button& button = *b.GetNode().GetComponent<Button>();
  button.Click();
  EXPECT_EQ(Audio::Played(), std::vector<std::string>{"Ui/Click"});
  VelPlayerPreferences::SetSoundEnabled(false);
  button.Click();
  // The log keeps earlier plays, so a size still at 1 means that this click added nothing.
  EXPECT_EQ(Audio::Played().size(), 1u);
  // Switched on again so that the next silence can come only from the missing source.
  VelPlayerPreferences::SetSoundEnabled(true);
  b.audioSource = nullptr;
  button.Click();
  EXPECT_EQ(Audio::Played().size(), 1u);
}

TEST_F(ButtonTest, SoundButtonStaysSilentWhenSoundIsOffOrItsSoundObjectInactive) {
  Node& node = engine.CreateRoot("Sound");
  node.AddComponent<ImageView>();
  Button& button = node.AddComponent<Button>();
  // The player sits on a node of its own, so it can be switched off or destroyed while the button
  // lives on.
  Node& speaker = engine.CreateRoot("Speaker");
  VelButtonSound& b = node.AddComponent<VelButtonSound>();
  b.Audio = &speaker.AddComponent<SoundPlayer>("Ui/Tick");

  button.Click();
  EXPECT_EQ(Audio::Played(), std::vector<std::string>{"Ui/Tick"});
  VelPlayerPreferences::SetSoundEnabled(false);
  button.Click();
  // Sound is back on before the speaker is switched off, so each silent click has a single cause.
  VelPlayerPreferences::SetSoundEnabled(true);
  speaker.SetActive(false);
  button.Click();
  // The button is not told: its Audio member was set to this player, and the click must cope with
  // the player being gone.
  speaker.Destroy();
  button.Click();
  EXPECT_EQ(Audio::Played().size(), 1u);

  b.SetVisible(false);
  EXPECT_FALSE(b.Visible());
}

}  // namespace
