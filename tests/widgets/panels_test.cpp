// Shadowed labels, the tall-screen canvas switch and the help and credits panel.
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/animator.h"
#include "engine/ui/text_view.h"
#include "widgets/help_controller.h"
#include "widgets/tall_screen_switch.h"
#include "widgets/text.h"
#include "widgets/widget_test.h"

using namespace engine;
using VelScene::VelCanvas;
using VelScene::VelHelpController;
using VelScene::VelText;

namespace {

using PanelsTest = widgets_test::WidgetTest;

// Each test builds a small node tree, calls a widget directly and reads the result back from the
// labels, the animator or the layout. The canvas and help trees are assembled in full before the
// engine receives them, because the canvas acts on its settings as soon as it is attached. Where a
// slide matters, the test fires a trigger, advances the virtual clock past the slide's length and
// then compares positions.
TEST_F(PanelsTest, ShadowTextWritesBothLabelsAndReadsTheDiffuseOne) {
  Node& node = engine.CreateRoot("Title");
  VelText& text = node.AddComponent<VelText>();
  EXPECT_EQ(text.text(), "");
  text.SetText("nobody listens");  // no labels yet: nothing to write, nothing breaks

  TextView& shadow = node.CreateChild("Shadow").AddComponent<TextView>();
  text.ShadowText = &shadow;
  text.SetText("Blackjack pays 3 to 2");
  EXPECT_EQ(shadow.Text(), "Blackjack pays 3 to 2");
  EXPECT_EQ(text.text(), "");  // read from the diffuse label only

  TextView& diffuse = node.CreateChild("Diffuse").AddComponent<TextView>();
  text.DiffuseText = &diffuse;
  text.SetText("Insurance?");
  EXPECT_EQ(text.text(), "Insurance?");
  EXPECT_EQ(shadow.Text(), "Insurance?");
}

// A canvas built off the tree, with its trigger set and default states, then attached.
Animator& AttachCanvas(Engine& engine) {
  // The node stays outside the engine until trigger and states are in place. Joining the tree is
  // what makes the canvas look at the screen, so a trigger name set after AddRoot would come too
  // late.
  auto node = std::make_unique<Node>("Canvas");
  node->Layout().position = {0, 10};
  auto& canvas = node->AddComponent<VelCanvas>();
  canvas.trigger = "Table";
  canvas.InstallDefaultAnimations({0, 60});
  // Fetched before the move, since node is empty afterwards. The animator itself stays where it
  // is, so the reference still holds once the engine owns the tree.
  Animator& anim = *node->GetComponent<Animator>();
  engine.AddRoot(std::move(node));
  return anim;
}

TEST_F(PanelsTest, CanvasFiresTheTallTriggerOnlyOnScreensTwiceAsTallAsWide) {
  struct Case {
    float width, height;
    bool tall;
  };
  // The limit is height at least twice the width: 2160 / 1080 is exactly 2 and counts as tall,
  // while 2159 falls just short. A width of 0 is not tall, although 960 is more than twice 0.
  for (const Case c : {Case{1080, 1920, false}, Case{1080, 2160, true}, Case{1080, 2159, false},
                       Case{720, 1600, true}, Case{1920, 1080, false}, Case{0, 960, false}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    // The window has to be set before attaching, because the checks below run without a single
    // frame in between.
    engine.GetScreen().window = {c.width, c.height};
    Animator& anim = AttachCanvas(engine);
    EXPECT_EQ(anim.Enabled(), c.tall);
    // The fired name is the canvas's trigger with "Tall" appended, so "Table" becomes "TableTall".
    EXPECT_EQ(anim.TriggerSet("TableTall"), c.tall);
    // The extra 0.05 is one frame of the runner's clock, enough to carry the slide past its end.
    run.Advance(VelCanvas::TallSeconds + 0.05);
    // The canvas starts at y 10 and the installed offset adds 60, giving 70 on a tall screen. On
    // other screens the animator is off and y stays 10.
    EXPECT_FLOAT_EQ(anim.GetNode().Layout().position.y, c.tall ? 70 : 10);
    anim.GetNode().Destroy();
  }
}

TEST_F(PanelsTest, CanvasSwitchesItsAnimatorAndSkipsAMissingOne) {
  // 1920 is less than twice 1080, so the animator starts switched off and the EnableAnimator call
  // has a visible effect.
  engine.GetScreen().window = {1080, 1920};
  Animator& anim = AttachCanvas(engine);
  VelCanvas& canvas = *anim.GetNode().GetComponent<VelCanvas>();
  canvas.EnableAnimator();
  EXPECT_TRUE(anim.Enabled());
  canvas.DisableAnimator();
  EXPECT_FALSE(anim.Enabled());

  // No default animations are installed on this canvas. Both calls pass simply by returning.
  VelCanvas& bare = engine.CreateRoot("Bare").AddComponent<VelCanvas>();
  bare.EnableAnimator();
  bare.DisableAnimator();
}

// Builds one help tree for each test: two panels under a root that carries the blur and the
// controller. The controller's label, blur and states are all set before the root joins the
// engine.
class HelpTest : public widgets_test::WidgetTest {
 protected:
  HelpTest() {
    auto node = std::make_unique<Node>("Help");
    Node& help = node->CreateChild("HelpPanel");
    // This y of 40 is where the help panel must come to rest after sliding in. The credits panel
    // keeps the default position and so rests at 0.
    help.Layout().position = {0, 40};
    help.Layout().size = {500, 800};
    node->CreateChild("CreditsPanel").Layout().size = {500, 600};
    label = &help.AddComponent<TextView>("How to play", 24);
    blur = &node->AddComponent<Blur>();
    controller = &node->AddComponent<VelHelpController>();
    controller->HelpText = label;
    controller->blur = blur;
    // Panels are passed by child name, so both children are created before this call.
    controller->InstallDefaultAnimations("HelpPanel", "CreditsPanel");
    root = &engine.AddRoot(std::move(node));
  }
  // Adds nothing to Component, as the tests need only the enabled flag it inherits.
  class Blur : public Component {};
  // Dereferences the search result unchecked, so the name must be that of an existing child.
  Node& Panel(const char* name) const { return *root->Find(name); }

  // These four point into the tree that the engine owns and release nothing themselves.
  Node* root = nullptr;
  TextView* label = nullptr;
  Blur* blur = nullptr;
  VelHelpController* controller = nullptr;
};

// Attaching leaves the size at 24. The change to 48 comes with the first frame, unlike the canvas,
// which acts during AddRoot.
TEST_F(HelpTest, StartSetsTheHelpFontSize) {
  EXPECT_FLOAT_EQ(label->FontSize(), 24);
  run.Frame();
  EXPECT_FLOAT_EQ(label->FontSize(), 48);
}

TEST_F(HelpTest, CommandsFireTheirTriggersAndThePanelsSlide) {
  Animator& anim = *root->GetComponent<Animator>();
  EXPECT_EQ(anim.CurrentState(), "Hidden");
  // No frame has run yet, but the panels have already left their laid-out positions of 40 and 0
  // and wait beyond 960.
  EXPECT_GT(Panel("HelpPanel").Layout().position.y, 960);
  EXPECT_GT(Panel("CreditsPanel").Layout().position.y, 960);

  controller->ShowHelp();
  // The trigger is read before the clock moves, the resulting state and position only after it.
  EXPECT_TRUE(anim.TriggerSet("MoveIn"));
  run.Advance(VelHelpController::SlideInSeconds + 0.05);
  EXPECT_EQ(anim.CurrentState(), "MoveIn");
  EXPECT_FLOAT_EQ(Panel("HelpPanel").Layout().position.y, 40);

  controller->ShowCredits();
  EXPECT_TRUE(anim.TriggerSet("CreditsMoveIn"));
  run.Advance(VelHelpController::SlideInSeconds + 0.05);
  EXPECT_FLOAT_EQ(Panel("CreditsPanel").Layout().position.y, 0);
  EXPECT_FLOAT_EQ(Panel("HelpPanel").Layout().position.y, 40);  // help stays open under it

  controller->HideCreadits();
  EXPECT_TRUE(anim.TriggerSet("CreditsMoveOut"));
  run.Advance(VelHelpController::SlideOutSeconds + 0.05);
  EXPECT_GT(Panel("CreditsPanel").Layout().position.y, 960);

  controller->HideHelp();
  EXPECT_TRUE(anim.TriggerSet("MoveOut"));
  run.Advance(VelHelpController::SlideOutSeconds + 0.05);
  EXPECT_GT(Panel("HelpPanel").Layout().position.y, 960);
}

TEST_F(HelpTest, BlurIsSwitchedWhenThereIsOne) {
  controller->DisableBlur();
  EXPECT_FALSE(blur->Enabled());
  controller->EnableBlur();
  EXPECT_TRUE(blur->Enabled());
  // The controller's blur field is not reset here, so the controller itself has to notice that the
  // component is gone.
  blur->GetNode().DestroyComponent(*blur);
  controller->DisableBlur();  // gone: skipped
}

TEST_F(HelpTest, WithoutAnAnimatorOrLabelNothingHappens) {
  VelHelpController& bare = engine.CreateRoot("Bare").AddComponent<VelHelpController>();
  // Capturing starts before the first call, so a warning from any of the commands would fail the
  // test.
  LogCapture log;
  bare.ShowHelp();
  bare.HideHelp();
  bare.ShowCredits();
  bare.HideCreadits();
  bare.EnableBlur();
  // Runs the controller's start step with no HelpText assigned, which must also stay silent.
  run.Frame();
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
