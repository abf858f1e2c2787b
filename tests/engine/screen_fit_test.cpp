// The screen's shapes: the design space widened or heightened to the window, the stage inside the
// safe area, nodes that follow the screen, and hit areas larger than what is drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/mask.h"

using namespace engine;

namespace {

void ExpectRect(const ClipRect& got, const ClipRect& want) {
  EXPECT_NEAR(got.x0, want.x0, 0.5f);
  EXPECT_NEAR(got.y0, want.y0, 0.5f);
  EXPECT_NEAR(got.x1, want.x1, 0.5f);
  EXPECT_NEAR(got.y1, want.y1, 0.5f);
}

TEST(ScreenFit, TheLayoutAreaIsShownWholeAndTheDesignSpaceFillsEveryShape) {
  struct Case {
    const char* what;
    Vec2 window;
    Insets safe;
    Vec2 design;
    ClipRect stage;
  };
  const Case cases[] = {
      {"9:16", {1080, 1920}, {}, {540, 960}, {0, 0, 540, 960}},
      {"tall phone", {1170, 2532}, {}, {540, 1168.6f}, {0, 0, 540, 1168.6f}},
      // Notch and home bar: the stage keeps below the one and above the other.
      {"tall phone, insets",
       {1170, 2532},
       {141, 0, 102, 0},
       {540, 1168.6f},
       {0, 65.1f, 540, 1121.5f}},
      {"21:9", {1080, 2520}, {}, {540, 1260}, {0, 0, 540, 1260}},
      {"4:3 tablet", {1536, 2048}, {}, {720, 960}, {90, 0, 630, 960}},
      {"desktop landscape", {1280, 720}, {}, {1706.7f, 960}, {583.3f, 0, 1123.3f, 960}},
      // Insets that leave less than the layout area's shape shrink the scale instead.
      {"short with insets",
       {1080, 1920},
       {200, 0, 200, 0},
       {682.1f, 1212.6f},
       {71.1f, 126.3f, 611.1f, 1086.3f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenMapping screen;
    screen.Fit(c.window, c.safe);
    EXPECT_NEAR(screen.design.x, c.design.x, 0.5f);
    EXPECT_NEAR(screen.design.y, c.design.y, 0.5f);
    EXPECT_NEAR(screen.Offset().x, 0, 0.01f);
    EXPECT_NEAR(screen.Offset().y, 0, 0.01f);
    ExpectRect(screen.Stage(), c.stage);
    EXPECT_GE(screen.Stage().y1 - screen.Stage().y0, ScreenMapping::kLayout.y - 0.5f);
  }
}

// A scene: a stage root with a panel parked beside it and a dim layer inside a slid panel.
struct Scene {
  Node* root;
  Node* parked;
  Node* dim;
};

Scene BuildScene(Engine& engine) {
  Node& root = engine.CreateRoot("Stage");
  root.SetSpan(Span::Stage);
  Node& panel = root.CreateChild("Panel");
  panel.Layout().position = {40, 30};  // slid a little, and clipped by a mask
  panel.Layout().size = {200, 200};
  panel.AddComponent<Mask>();
  Node& dim = panel.CreateChild("Dim");
  dim.SetSpan(Span::Screen);
  dim.AddComponent<ImageView>(std::string(), Color{0, 0, 0, 0.5f});
  Node& parked = root.CreateChild("Parked");
  parked.Layout().position = {540, 0};  // beside the layout area, as a hidden panel waits
  parked.Layout().size = {540, 960};
  parked.AddComponent<ImageView>(std::string(), Color{1, 0, 0, 1});
  return {&root, &parked, &dim};
}

const DrawItem* ItemOf(const DrawList& list, Color color) {
  for (const DrawItem& item : list)
    if (item.color == color) return &item;
  return nullptr;
}

TEST(ScreenFit, NodesFollowTheScreenAndWhatIsParkedBesideTheStageStaysHidden) {
  Engine engine;
  HeadlessRunner run(engine);
  engine.GetScreen().Fit({1280, 720});  // design 1706.7 x 960, stage 583.3 .. 1123.3
  const Scene scene = BuildScene(engine);
  run.Advance(0.02);
  EXPECT_NEAR(scene.root->LocalToScreen().Apply({0, 0}).x, 583.3f, 0.5f);
  EXPECT_EQ(scene.root->Layout().size, ScreenMapping::kLayout);

  const DrawList list = engine.BuildDrawList();
  const DrawItem* dim = ItemOf(list, Color{0, 0, 0, 0.5f});
  ASSERT_NE(dim, nullptr);
  EXPECT_NEAR(dim->transform.Apply({0, 0}).x, 0, 0.5f) << "covers the screen from its left edge";
  EXPECT_NEAR(dim->transform.Apply(dim->size).x, 1706.7f, 0.5f);
  EXPECT_FALSE(dim->clip) << "the panel's mask does not cut a layer laid on the screen";
  const DrawItem* parked = ItemOf(list, Color{1, 0, 0, 1});
  ASSERT_NE(parked, nullptr);
  ASSERT_TRUE(parked->clip);
  EXPECT_NEAR(parked->clip->x1, 1123.3f, 0.5f) << "cut at the stage's right edge";

  // Turned to a tall phone: the stage takes the whole height.
  engine.GetScreen().Fit({1170, 2532});
  run.Advance(0.02);
  EXPECT_NEAR(scene.root->Layout().size.y, 1168.6f, 0.5f);
  EXPECT_NEAR(engine.BuildDrawList().front().size.y, 1168.6f, 0.5f);
}

// Nodes follow the screen however they came into the tree: built apart and added, told to
// follow after they joined, moved to another branch, next to a following branch that is freed.
// One told to stop keeps the rectangle it is then given.
TEST(ScreenFit, NodesFollowTheScreenWhereverTheyAreAndStopWhenTold) {
  Engine engine;
  HeadlessRunner run(engine);
  engine.GetScreen().Fit({1080, 1920});  // design 540 x 960
  Node& root = engine.CreateRoot("root");
  Node& left = root.CreateChild("left");
  left.Layout().position = {-100, 0};
  Node& right = root.CreateChild("right");
  right.Layout().position = {100, 50};
  auto built = std::make_unique<Node>("built");
  Node& inBuilt = built->CreateChild("dim");
  inBuilt.SetSpan(Span::Screen);
  left.AddChild(std::move(built));
  Node& late = right.CreateChild("late");
  Node& moved = left.CreateChild("moved");
  moved.SetSpan(Span::Screen);
  Node& doomed = left.CreateChild("doomed");
  doomed.CreateChild("dim").SetSpan(Span::Screen);
  run.Frame();
  late.SetSpan(Span::Screen);
  moved.SetParent(&right);
  doomed.Destroy();
  run.Frames(2);  // the destroyed branch is freed at the end of the first

  for (Node* node : {&inBuilt, &late, &moved}) {
    SCOPED_TRACE(node->Name());
    node->Layout().position = {7, 7};
    run.Frame();
    const Affine toScreen = node->LocalToScreen();
    const Vec2 a = toScreen.Apply({0, 0});
    const Vec2 b = toScreen.Apply(node->Layout().size);
    ExpectRect({a.x, a.y, b.x, b.y}, {0, 0, 540, 960});
  }

  late.SetSpan(Span::None);
  late.Layout().position = {7, 7};
  run.Frame();
  EXPECT_EQ(late.Layout().position, (Vec2{7, 7}));
}

// Opens a dim layer over the screen in its first update, as a panel opening mid-frame does.
class OpensADim : public Component {
 protected:
  void OnFrame(float) override {
    if (opened_) return;
    opened_ = true;
    Node& dim = GetNode().CreateChild("Dim");
    dim.SetSpan(Span::Screen);
    dim.AddComponent<ImageView>(std::string(), Color{0, 0, 1, 0.5f});
    dim.AddComponent<Button>();
  }

 private:
  bool opened_ = false;
};

// What is on the screen is asked for between frames (a screenshot, a hit test) of a follower made
// during the last one: it is found where the screen puts it, not at its first rectangle.
TEST(ScreenFit, AFollowerMadeDuringAFrameIsDrawnAndHitWhereTheScreenPutsIt) {
  Engine engine;
  HeadlessRunner run(engine);
  engine.GetScreen().Fit({1080, 1920});  // design 540 x 960
  Node& root = engine.CreateRoot("root");
  root.CreateChild("panel").AddComponent<OpensADim>();
  run.Frames(2);  // the second frame's update makes the dim
  const DrawList list = engine.BuildDrawList();
  const DrawItem* dim = ItemOf(list, Color{0, 0, 1, 0.5f});
  ASSERT_NE(dim, nullptr);
  EXPECT_NEAR(dim->transform.Apply({0, 0}).x, 0, 0.5f);
  EXPECT_NEAR(dim->transform.Apply(dim->size).y, 960, 0.5f);
  EXPECT_NE(engine.TouchTargetAt({5, 5}), nullptr) << "the dim blocks the screen's corner";
}

TEST(ScreenFit, ASmallButtonIsHitAFingertipAroundItButNotFurther) {
  Engine engine;
  HeadlessRunner run(engine);
  Node& root = engine.CreateRoot("root");
  root.Layout().anchor = root.Layout().pivot = {0, 0};
  root.Layout().size = {540, 960};
  auto button = [&](const char* name, Vec2 centre, Vec2 size, int& clicks) -> Button& {
    Node& n = root.CreateChild(name);
    n.Layout().anchor = {0, 0};
    n.Layout().position = centre;
    n.Layout().size = size;
    Button& b = n.AddComponent<Button>();
    b.AddClickAction([&clicks] { ++clicks; });
    return b;
  };
  int small = 0, wide = 0, exact = 0;
  button("Small", {100, 100}, {26, 26}, small);
  button("Wide", {300, 100}, {200, 20}, wide);
  button("Exact", {100, 400}, {26, 26}, exact).SetMinimumTouchSize({0, 0});

  for (const Vec2 p : {Vec2{100, 100}, Vec2{100 - 32, 100}, Vec2{100 + 32, 100 + 32}}) run.Tap(p);
  EXPECT_EQ(small, 3) << "within 66 x 66 about its centre";
  run.Tap({100 + 36, 100});
  run.Tap({100, 100 - 36});
  EXPECT_EQ(small, 3);

  run.Tap({210, 100 + 30});  // past its drawn height, inside the grown one; its width is its own
  run.Tap({195, 100});
  EXPECT_EQ(wide, 1);

  run.Tap({100 + 16, 400});
  EXPECT_EQ(exact, 0) << "a button may keep to what it draws";
}

}  // namespace
