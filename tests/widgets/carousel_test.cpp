// The swipe row: one element per swipe however long, short swipes and swipes past either end
// move nothing, one finger only, no motion while switched off, and a drag never presses a button.
#include "widgets/carousel.h"

#include <cmath>

#include "engine/ui/button.h"
#include "widget_test.h"

namespace widgets_test {
namespace {

using engine::Vec2;

class CarouselTest : public WidgetTest {
 protected:
  // Three elements 100 wide: a step of 130 with the default spacing. The row spans the screen.
  Carousel& Build(int defaultSelection = 0, int count = 3) {
    engine::Node& root = engine.CreateRoot("Row");
    root.Layout().size = {540, 300};
    root.Layout().anchor = {0, 0};
    root.Layout().pivot = {0, 0};
    root.Layout().position = {0, 300};
    for (int i = 0; i < count; ++i) {
      engine::Node& element = root.CreateChild("Element" + std::to_string(i));
      element.Layout().size = {100, 200};
      auto& button = element.AddComponent<engine::Button>();
      button.AddClickAction([this, i] { pressed.push_back(i); });
      elements.push_back(&element);
    }
    auto& row = root.AddComponent<Carousel>();
    for (engine::Node* e : elements) row.Elements.emplace_back(e);
    row.DefaultSelection = defaultSelection;
    run.Frame();
    return row;
  }
  // A drag across the middle of the row, then time for it to come to rest.
  void Swipe(float dx) {
    run.Drag({270, 450}, {270 + dx, 450}, 6);
    run.Advance(1.0);
  }

  std::vector<engine::Node*> elements;
  std::vector<int> pressed;
};

TEST_F(CarouselTest, SwipesMoveExactlyOneElementAndShortOnesEaseBack) {
  Carousel& row = Build();
  struct Case {
    float dx;
    int selection;
  };
  // Threshold 30: shorter swipes stay; longer ones move one element whatever their length.
  for (const Case& c : {Case{-20, 0}, Case{-35, 1}, Case{-400, 2}, Case{-200, 2}, Case{25, 2},
                        Case{300, 1}, Case{40, 0}, Case{200, 0}}) {
    Swipe(c.dx);
    EXPECT_EQ(row.Selection(), c.selection) << "swipe " << c.dx;
    EXPECT_NEAR(row.Position(), row.RestPosition(), 1.0f) << "swipe " << c.dx;
    EXPECT_NEAR(row.RestPosition(), -130.0f * static_cast<float>(c.selection), 0.01f);
  }
  // The selected element sits at the rest position, full size; the others at the small scale.
  EXPECT_NEAR(elements[0]->Layout().scale.x, row.ScaleMax, 0.01f);
  EXPECT_NEAR(elements[1]->Layout().scale.x, row.ScaleMin, 0.01f);
  EXPECT_TRUE(pressed.empty());
}

TEST_F(CarouselTest, ADefaultSelectionPastTheEndStartsOnTheLastElement) {
  Carousel& row = Build(7);
  EXPECT_EQ(row.Selection(), 2);
  EXPECT_NEAR(row.RestPosition(), -260.0f, 0.01f);
  EXPECT_NEAR(elements[2]->Layout().scale.x, row.ScaleMax, 0.01f);
}

TEST_F(CarouselTest, TwoFingersAndASwitchedOffRowMoveNothing) {
  Carousel& row = Build(1);
  auto& input = engine.GetInput();
  input.QueueTouch(1, engine::TouchPhase::Began, {300, 450});
  input.QueueTouch(2, engine::TouchPhase::Began, {200, 450});
  run.Frame();
  for (int step = 1; step <= 5; ++step) {
    input.QueueTouch(1, engine::TouchPhase::Moved,
                     {300.0f - 40.0f * static_cast<float>(step), 450});
    input.QueueTouch(2, engine::TouchPhase::Moved,
                     {200.0f - 40.0f * static_cast<float>(step), 450});
    run.Frame();
  }
  input.QueueTouch(1, engine::TouchPhase::Ended, {100, 450});
  input.QueueTouch(2, engine::TouchPhase::Ended, {0, 450});
  run.Advance(1.0);
  EXPECT_EQ(row.Selection(), 1);

  // A second finger swiping while the first rests on the row, without events of its own.
  input.QueueTouch(1, engine::TouchPhase::Began, {100, 450});
  run.Frame();
  input.QueueTouch(2, engine::TouchPhase::Began, {300, 450});
  run.Frame();
  for (int step = 1; step <= 5; ++step) {
    input.QueueTouch(2, engine::TouchPhase::Moved,
                     {300.0f - 40.0f * static_cast<float>(step), 450});
    run.Frame();
  }
  input.QueueTouch(2, engine::TouchPhase::Ended, {100, 450});
  run.Frame();
  input.QueueTouch(1, engine::TouchPhase::Ended, {100, 450});
  run.Advance(1.0);
  EXPECT_EQ(row.Selection(), 1);

  row.SetUserInteractionEnabled(false);
  const float before = elements[0]->Layout().position.x;
  elements[0]->Layout().scale = {0.5f, 0.5f};
  Swipe(-200);
  EXPECT_EQ(row.Selection(), 1);
  EXPECT_EQ(elements[0]->Layout().position.x, before);
  EXPECT_EQ(elements[0]->Layout().scale.x, 0.5f);

  row.SetUserInteractionEnabled(true);
  Swipe(-200);
  EXPECT_EQ(row.Selection(), 2);
}

TEST_F(CarouselTest, ADragNeverPressesAButtonAndItsLengthStaysUntilTheNextTouch) {
  Carousel& row = Build();
  elements[0]->GetComponent<engine::Button>()->SetInteractable(true);
  elements[1]->GetComponent<engine::Button>()->SetInteractable(false);

  // A drag that starts and ends on the selected element presses nothing.
  run.Drag({270, 450}, {330, 450}, 6);
  run.Frame();
  EXPECT_TRUE(pressed.empty());
  // Afterwards every button has its own flag back.
  EXPECT_TRUE(elements[0]->GetComponent<engine::Button>()->Interactable());
  EXPECT_FALSE(elements[1]->GetComponent<engine::Button>()->Interactable());

  // The delta stops growing once the swipe is recognised, past the threshold.
  Swipe(-120);
  const float swiped = row.ScrollDelta();
  EXPECT_GT(swiped, 30.0f);
  run.Advance(1.0);
  EXPECT_EQ(row.ScrollDelta(), swiped);
  // A tap begins a new touch on the row: the delta is cleared and the button is pressed.
  elements[1]->GetComponent<engine::Button>()->SetInteractable(true);
  run.Tap({270, 450});
  EXPECT_EQ(row.ScrollDelta(), 0.0f);
  EXPECT_EQ(pressed, std::vector<int>{1});

  // So does a click quicker than a frame, straight after another swipe.
  Swipe(-120);
  ASSERT_GT(row.ScrollDelta(), 30.0f);
  pressed.clear();
  auto& input = engine.GetInput();
  input.QueueTouch(9, engine::TouchPhase::Began, {270, 450});
  input.QueueTouch(9, engine::TouchPhase::Ended, {270, 450});
  run.Frame();
  EXPECT_EQ(row.ScrollDelta(), 0.0f);
  run.Frame();
  EXPECT_EQ(pressed, std::vector<int>{2});
}

TEST_F(CarouselTest, AFingerWhoseFirstMoveComesInTheFrameItTouchedStillSwipes) {
  Carousel& row = Build();
  auto& input = engine.GetInput();
  input.QueueTouch(3, engine::TouchPhase::Began, {300, 450});
  input.QueueTouch(3, engine::TouchPhase::Moved, {260, 450});
  run.Frame();
  input.QueueTouch(3, engine::TouchPhase::Moved, {200, 450});
  run.Frame();
  input.QueueTouch(3, engine::TouchPhase::Ended, {200, 450});
  run.Advance(1.0);
  EXPECT_EQ(row.Selection(), 1);
}

}  // namespace
}  // namespace widgets_test
