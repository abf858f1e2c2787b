// A phone on its side holds the game behind the request to turn it upright; taller landscapes
// (tablets, desktop windows) and portrait screens play.
#include "widgets/upright_notice.h"

#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "engine/ui/button.h"
#include "widgets/widget_test.h"

using namespace engine;

namespace {

using UprightNoticeTest = widgets_test::WidgetTest;

// Puts a counting button in the middle of the stage, raises the notice once and then refits the
// same screen to one device after another. After each refit it checks whether the notice is active
// and whether a tap reaches the button below.
TEST_F(UprightNoticeTest, APhoneOnItsSideWaitsUntilItIsTurnedBack) {
  Node& root = engine.CreateRoot("Scene");
  root.Layout().size = ScreenMapping::kLayout;
  root.SetSpan(Span::Stage);
  Node& node = root.CreateChild("Deal");
  node.Layout().size = {200, 100};
  int clicks = 0;
  node.AddComponent<Button>().AddClickAction([&] { ++clicks; });
  VelScene::ShowUprightNotice(engine);
  auto tapMiddle = [&] {
    // The stage is read at every tap because each Fit can change it.
    const ClipRect stage = engine.GetScreen().Stage();
    run.Tap({(stage.x0 + stage.x1) / 2, (stage.y0 + stage.y1) / 2});
  };
  auto held = [&] {
    for (Node* r : engine.Roots())
      if (r->Name() == "UprightNotice") return r->ActiveFlag();
    // Having no such root counts as not held.
    return false;
  };

  struct Case {
    const char* what;
    Vec2 window;
    float pixelsPerPoint;
    bool holds;
  };
  // Size is judged in points, not pixels. The small phone and the desktop window are both 720
  // pixels high, but at 2 pixels per point the phone has only 360 points and is held, while the
  // desktop keeps 720 and plays.
  for (const Case& c : {Case{"phone on its side", {2532, 1170}, 3, true},
                        Case{"small phone on its side", {1480, 720}, 2, true},
                        Case{"phone upright", {1170, 2532}, 3, false},
                        Case{"tablet on its side", {2360, 1640}, 2, false},
                        Case{"desktop window", {1280, 720}, 1, false}}) {
    SCOPED_TRACE(c.what);
    engine.GetScreen().Fit(c.window, {}, c.pixelsPerPoint);
    // Frames must run between the refit and the check so the notice can follow the new window.
    run.Frames(2);
    EXPECT_EQ(held(), c.holds);
    // Clicks add up across cases, so each tap is compared with the count just before it.
    const int before = clicks;
    tapMiddle();
    EXPECT_EQ(clicks, before + (c.holds ? 0 : 1)) << "the game beneath takes the tap";
  }
}

}  // namespace
