// Touches: hit-testing against rectangles and masks, taps that click buttons, scroll drags.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text_input.h"

using namespace engine;

namespace {

Node& MakeButton(Node& parent, const char* name, Vec2 pos, int& clicks) {
  Node& n = parent.CreateChild(name);
  n.Layout().anchor = {0, 0};
  n.Layout().pivot = {0, 0};
  n.Layout().position = pos;
  n.Layout().size = {100, 50};
  n.AddComponent<Button>().AddClickAction([&clicks] { ++clicks; });
  return n;
}

TEST(Input, TapClicksTheTopmostButtonUnderTheFinger) {
  Engine engine;
  HeadlessRunner run(engine);
  Node& root = engine.CreateRoot("root");
  root.Layout().size = {540, 960};
  int below = 0, above = 0;
  MakeButton(root, "below", {10, 10}, below);
  Node& top = MakeButton(root, "above", {60, 10}, above);
  run.Tap({80, 30});  // both overlap here; the later one is drawn on top
  run.Tap({20, 30});
  run.Tap({300, 300});
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 1);
  top.GetComponent<Button>()->SetInteractable(false);
  run.Tap({80, 30});  // a disabled button still covers the one below
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 1);
  top.GetComponent<Button>()->SetInteractable(true);
  top.GetComponent<Button>()->SetHandlesClicks(false);
  run.Tap({80, 30});
  EXPECT_EQ(above, 1);
}

TEST(Input, ReleaseOutsideTheButtonIsNoClick) {
  Engine engine;
  HeadlessRunner run(engine);
  Node& root = engine.CreateRoot("root");
  int clicks = 0;
  MakeButton(root, "b", {0, 0}, clicks);
  root.Layout().anchor = root.Layout().pivot = {0, 0};
  run.Drag({10, 10}, {300, 300});
  EXPECT_EQ(clicks, 0);
}

// A click quicker than a frame: down in one frame, up in the next, so that everything watching
// the touches sees it begin before it ends.
TEST(Input, ATouchDownAndUpWithinOneFrameIsDownForAFrameAndLiftedInTheNext) {
  Engine engine;
  HeadlessRunner run(engine);
  Node& root = engine.CreateRoot("root");
  int clicks = 0;
  MakeButton(root, "b", {0, 0}, clicks);
  root.Layout().anchor = root.Layout().pivot = {0, 0};
  engine.GetInput().QueueTouch(4, TouchPhase::Began, {20, 20});
  engine.GetInput().QueueTouch(4, TouchPhase::Moved, {22, 20});
  engine.GetInput().QueueTouch(4, TouchPhase::Ended, {22, 20});
  engine.GetInput().QueueTouch(5, TouchPhase::Began, {300, 300});
  run.Frame();
  ASSERT_EQ(Input::Touches().size(), 3u);
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(Input::Touches()[1].phase, TouchPhase::Moved);
  EXPECT_EQ(Input::Touches()[2].id, 5);
  EXPECT_EQ(clicks, 0);
  run.Frame();
  ASSERT_EQ(Input::Touches().size(), 1u);
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Ended);
  EXPECT_EQ(clicks, 1);
  run.Frame();
  EXPECT_TRUE(Input::Touches().empty());
}

TEST(Input, MaskHidesTouchesOutsideItAndScaledRectanglesHitWhereTheyAreDrawn) {
  Engine engine;
  HeadlessRunner run(engine);
  Node& root = engine.CreateRoot("root");
  root.Layout().anchor = root.Layout().pivot = {0, 0};
  root.Layout().size = {200, 200};
  root.AddComponent<Mask>();
  int clicks = 0;
  Node& b = MakeButton(root, "b", {150, 150}, clicks);  // reaches past the mask's edge
  run.Tap({220, 170});
  EXPECT_EQ(clicks, 0);
  run.Tap({170, 170});
  EXPECT_EQ(clicks, 1);
  b.Layout().scale = {2, 2};  // grows from its top-left pivot to 200 x 100
  b.Layout().position = {0, 0};
  run.Tap({190, 90});
  EXPECT_EQ(clicks, 2);
}

TEST(Input, ScrollViewDragMovesContentWithinItsEnds) {
  Engine engine;
  HeadlessRunner run(engine);
  Node& view = engine.CreateRoot("view");
  view.Layout().anchor = view.Layout().pivot = {0, 0};
  view.Layout().size = {200, 100};
  auto& scroll = view.AddComponent<ScrollView>();
  scroll.SetAxes(true, false);
  Node& content = view.CreateChild("content");
  content.Layout().anchor = content.Layout().pivot = {0, 0};
  content.Layout().size = {500, 100};
  scroll.SetContent(&content);
  run.Drag({150, 50}, {50, 50});
  EXPECT_FLOAT_EQ(content.Layout().position.x, -100);
  run.Drag({10, 50}, {190, 50});  // cannot pull past the start
  EXPECT_FLOAT_EQ(content.Layout().position.x, 0);
  scroll.ScrollBy({-1000, 0});
  EXPECT_FLOAT_EQ(content.Layout().position.x, -300);
}

// Vertical positions from the top (1) to the bottom (0), for content placed by its centre.
TEST(Input, ScrollViewGoesToAVerticalPositionWhateverTheContentsAnchor) {
  Engine engine;
  Node& view = engine.CreateRoot("view");
  view.Layout().size = {100, 200};
  auto& scroll = view.AddComponent<ScrollView>();
  Node& content = view.CreateChild("content");
  content.Layout().size = {100, 500};  // anchored and pivoted at the centre by default
  scroll.SetContent(&content);
  // Where the content's top edge is, from the view's top edge.
  auto top = [&] { return 100 + content.Layout().position.y - 250; };
  scroll.ScrollBy({0, -1000});
  EXPECT_FLOAT_EQ(top(), -300);
  scroll.SetVerticalPosition(1);
  EXPECT_FLOAT_EQ(top(), 0);
  scroll.SetVerticalPosition(0.5f);
  EXPECT_FLOAT_EQ(top(), -150);
  scroll.SetVerticalPosition(0);
  EXPECT_FLOAT_EQ(top(), -300);
  content.Layout().size = {100, 120};  // no taller than the view: always at the top
  scroll.SetVerticalPosition(0);
  EXPECT_FLOAT_EQ(100 + content.Layout().position.y - 60, 0);
}

TEST(Input, TextInputTakesTypedTextUpToItsLimitAndEndsOnEnter) {
  Engine engine;
  HeadlessRunner run(engine);
  Node& n = engine.CreateRoot("name");
  auto& input = n.AddComponent<TextInput>();
  input.SetMaxLength(5);
  std::string ended;
  input.onEndEdit = [&](const std::string& s) { ended = s; };
  run.Tap({270, 480});
  EXPECT_TRUE(input.Focused());
  engine.GetInput().QueueText("Zoë\x01 Lee");
  run.Frame();
  EXPECT_EQ(input.Text(), "Zoë L");
  run.PressKey({Key::Backspace});
  run.PressKey({Key::Enter});
  EXPECT_EQ(ended, "Zoë ");
  EXPECT_FALSE(input.Focused());
}

// What the platform's own text field (a phone browser's) relies on: which input a tap lands on
// before the game has seen it, one input edited at a time, and whole texts handed back.
TEST(Input, ThePlatformsFieldEditsTheOneInputBeingEdited) {
  Engine engine;
  HeadlessRunner run(engine);
  Node& root = engine.CreateRoot("root");
  root.Layout().size = {540, 960};
  auto field = [&](const char* name, float y) -> TextInput& {
    Node& n = root.CreateChild(name);
    n.Layout().anchor = {0, 0};
    n.Layout().pivot = {0, 0};
    n.Layout().position = {20, y};
    n.Layout().size = {300, 50};
    auto& input = n.AddComponent<TextInput>();
    input.SetMaxLength(4);
    return input;
  };
  TextInput& name = field("name", 100);
  TextInput& code = field("code", 300);
  int changes = 0;
  std::string ended;
  name.onValueChanged = [&](const std::string&) { ++changes; };
  name.onEndEdit = [&](const std::string& s) { ended = s; };

  EXPECT_EQ(engine.TouchTargetAt({40, 120}), &name);
  EXPECT_EQ(engine.TouchTargetAt({40, 200}), nullptr);
  EXPECT_EQ(TextInput::Editing(), nullptr);
  run.Tap({40, 120});
  ASSERT_EQ(TextInput::Editing(), &name);

  name.ReplaceText("Zo\x7F\n\xC3\xABlle");  // as pasted: controls dropped, cut to four
  EXPECT_EQ(name.Text(), "Zo\xC3\xABl");
  name.ReplaceText("Zo\xC3\xABl");  // the same text again changes nothing
  EXPECT_EQ(changes, 1);

  run.Tap({40, 320});  // the next input takes over; the first one's edit ends with its text
  EXPECT_EQ(ended, "Zo\xC3\xABl");
  EXPECT_FALSE(name.Focused());
  EXPECT_EQ(TextInput::Editing(), &code);
  code.GetNode().SetActive(false);
  EXPECT_EQ(TextInput::Editing(), nullptr);
}

TEST(Input, EscapeKeyIsSeenForOneFrame) {
  Engine engine;
  HeadlessRunner run(engine);
  class Watch : public Component {
   protected:
    void OnFrame(float) override { seen += Input::EscapePressed(); }

   public:
    int seen = 0;
  };
  auto& w = engine.CreateRoot("w").AddComponent<Watch>();
  run.Frame();
  run.PressKey({Key::Escape});
  run.Frames(3);
  EXPECT_EQ(w.seen, 1);
}

}  // namespace

// A full-screen advertisement holds the input: what lies beneath hears no key and reads no touch
// while it is up, and hears them again once it is gone.
TEST(Input, ARootThatHoldsTheInputKeepsKeysAndTouchesFromEverythingElse) {
  struct Poller : Component {
    int escapes = 0, touches = 0, heldEscapes = 0;
    void OnFrame(float) override {
      escapes += Input::EscapePressed();
      heldEscapes += Input::HeldKeyDown(Key::Escape);
      touches += static_cast<int>(Input::Touches().size());
    }
  };
  Engine engine;
  HeadlessRunner run(engine);
  Poller& scene = engine.CreateRoot("scene").AddComponent<Poller>();
  Node& ad = engine.CreateRoot("ad");
  ad.KeepOnTop();
  ad.HoldInput();
  run.PressKey({Key::Escape});
  run.Tap({100, 100});
  EXPECT_EQ(scene.escapes, 0);
  EXPECT_EQ(scene.touches, 0);
  EXPECT_EQ(scene.heldEscapes, 1);  // the holder itself hears it
  ad.SetActive(false);
  run.PressKey({Key::Escape});
  run.Tap({100, 100});
  EXPECT_EQ(scene.escapes, 1);
  EXPECT_GT(scene.touches, 0);
  EXPECT_EQ(scene.heldEscapes, 1);
}
