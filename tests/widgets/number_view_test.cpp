// The counting number label: formats, whole steps that never pass the target, the jump on a
// hidden view, overlapping counts and a direct set that wins over a count in flight.
#include "widgets/number_view.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/text_view.h"
#include "widgets/widget_test.h"

using namespace engine;
using VelScene::VelNumberView;

namespace {

// Drives a number view and reads the result from its label's text and its Value. An animated set
// counts over game time as frames run, while a direct set writes the number at once and ends a
// running count. The fixture puts the label on a child node, so destroying the view's node takes
// both away.
class NumberViewTest : public widgets_test::WidgetTest {
 protected:
  NumberViewTest() {
    Node& node = engine.CreateRoot("Coins");
    label = &node.CreateChild("Label").AddComponent<TextView>();
    view = &node.AddComponent<VelNumberView>();
    view->Text = label;
  }
  // Runs frames for the given game time, recording every text the label shows.
  std::vector<std::string> Record(double seconds) {
    // Starts with the text shown before the first frame; after that only changes are added, so a
    // repeated number appears once.
    std::vector<std::string> shown{label->Text()};
    const double end = engine.GetClock().now + seconds;
    while (engine.GetClock().now < end) {
      run.Frame();
      if (label->Text() != shown.back()) shown.push_back(label->Text());
    }
    return shown;
  }

  TextView* label = nullptr;
  VelNumberView* view = nullptr;
};

TEST(NumberFormat, KnowsN0AndThePlainInteger) {
  using VelScene::FormatNumber;
  EXPECT_EQ(FormatNumber(1234567, "N0"), "1,234,567");
  EXPECT_EQ(FormatNumber(-5000, "N0"), "-5,000");
  EXPECT_EQ(FormatNumber(1234567, ""), "1234567");
  // The lowest 32-bit value has no positive counterpart in 32 bits, so formatting must not simply
  // negate it.
  EXPECT_EQ(FormatNumber(std::numeric_limits<std::int32_t>::min(), ""), "-2147483648");
  EXPECT_EQ(FormatNumber(5, "C2"), std::nullopt);
}

// The last case spans 4,294,967,295, more than a 32-bit difference can hold, and so catches
// overflow in the step arithmetic.
TEST_F(NumberViewTest, CountsInWholeStepsThatNeverPassTheTarget) {
  struct Case {
    std::int32_t from, to;
  };
  for (const Case c :
       {Case{0, 7}, Case{7, 0}, Case{-5, 5}, Case{1000, 993},
        Case{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}}) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    view->SetValue(c.from, false);
    run.Frame();
    view->SetValue(c.to, true);
    const std::vector<std::string> shown = Record(1.0);
    // A double holds each 32-bit integer exactly, so these comparisons lose nothing.
    const double lo = std::min(c.from, c.to), hi = std::max(c.from, c.to);
    double last = c.from;
    for (const std::string& text : shown) {
      std::size_t used = 0;
      const long long n = std::stoll(text, &used);
      ASSERT_EQ(used, text.size()) << text;  // a whole number, nothing after it
      EXPECT_GE(n, lo);
      EXPECT_LE(n, hi);
      // Equal neighbours are allowed; only a step away from the target fails.
      EXPECT_TRUE(c.to >= c.from ? n >= last : n <= last) << text;  // never turns back
      last = static_cast<double>(n);
    }
    EXPECT_EQ(shown.back(), std::to_string(c.to));
    EXPECT_EQ(view->Value(), c.to);
    // A jump would leave two texts at most, the start and the target.
    EXPECT_GT(shown.size(), 2u);  // it counted rather than jumped
  }
}

TEST_F(NumberViewTest, CountTakesTheAnimationDurationOnGameTime) {
  view->AnimationDuration = 0.5f;
  view->SetValue(100, true);
  EXPECT_EQ(label->Text(), "0");  // the first step shows where the count starts
  // Half of 0.5 seconds gives 50 of 100. The later checks fall at 0.45, still short of the target,
  // and at 0.55, past the end.
  run.Advance(0.25);
  EXPECT_EQ(view->Value(), 50);
  run.Advance(0.2);
  EXPECT_LT(view->Value(), 100);
  run.Advance(0.1);
  EXPECT_EQ(view->Value(), 100);
}

TEST_F(NumberViewTest, HiddenViewOrNoAnimationShowsTheNumberAtOnce) {
  view->FormatProvider = "N0";
  view->SetValue(1000, false);
  EXPECT_EQ(label->Text(), "1,000");
  view->GetNode().SetActive(false);
  // Asks for a count, but the inactive node makes it a jump: the text is checked without running a
  // frame.
  view->SetValue(25000, true);
  EXPECT_EQ(label->Text(), "25,000");
  EXPECT_EQ(view->Value(), 25000);
}

TEST_F(NumberViewTest, ZeroDurationJumpsToTheTarget) {
  view->AnimationDuration = 0.0f;
  view->SetValue(40, true);
  EXPECT_EQ(label->Text(), "40");
  // The frames show that no count was left running behind the jump.
  run.Frames(3);
  EXPECT_EQ(label->Text(), "40");
}

TEST_F(NumberViewTest, TheCountStartedLastEndsOnItsTarget) {
  view->SetValue(1000, true);
  run.Advance(0.1);
  // The first count is still on its way to 1000. If it went on, it could overwrite the 300.
  view->SetValue(300, true);
  run.Advance(1.0);
  EXPECT_EQ(label->Text(), "300");
  EXPECT_EQ(view->Value(), 300);
}

TEST_F(NumberViewTest, SettingANumberDirectlyEndsACountInFlight) {
  view->SetValue(1000, true);
  run.Advance(0.1);
  view->SetValue(5, false);
  run.Advance(1.0);
  EXPECT_EQ(label->Text(), "5");
  EXPECT_EQ(view->Value(), 5);
}

TEST_F(NumberViewTest, AwaitedByAnotherObjectItStopsWhenTheViewGoes) {
  class Caller : public Component {};
  Caller& caller = engine.CreateRoot("Caller").AddComponent<Caller>();
  bool resumed = false;
  // The sequence runs on the caller, so it outlives the view's node. View and flag are passed as
  // parameters, which the coroutine keeps; captures would die with the temporary lambda.
  caller.StartSequence([](VelNumberView& v, bool& done) -> Sequence {
    co_await v.UpdateValue(500);
    done = true;
  }(*view, resumed));
  run.Advance(0.1);
  view->GetNode().Destroy();
  run.Advance(1.0);  // the count must not touch the destroyed view
  // The wait must end when the view goes, or the caller would hang forever.
  EXPECT_TRUE(resumed);
}

TEST_F(NumberViewTest, MissingLabelOrUnknownFormat) {
  view->Text = nullptr;
  view->SetValue(9, false);
  EXPECT_EQ(view->Value(), 0);  // nothing at all without a label

  view->Text = label;
  view->FormatProvider = "C2";
  // Capturing starts before the first set with the unknown format, since the warning is expected
  // once for the two sets.
  LogCapture log;
  view->SetValue(1234, false);
  view->SetValue(4321, false);
  EXPECT_EQ(label->Text(), "4321");
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "Number view 'Coins' has an unknown format \"C2\"; showing plain digits"),
            1u);
}

}  // namespace
