/*
 * Moves a row of elements with the finger and selects the neighbour once a swipe passes
 * SwipeThreshold. OnStart lays the row out and enables it; from then on OnFrame eases position
 * toward -offset, applies the touches, ends a swipe and places and scales the elements, in that
 * order. EndSwipe updates offset and sets time to zero, which starts the next ease. TrackDrag
 * works apart from this and only switches the elements' buttons off and back.
 */
#include "widgets/carousel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/input.h"

using engine::TouchEvent;
using engine::TouchPhase;

namespace {
constexpr float kEaseSeconds = 0.333f;
}  // namespace

// currentSelection is one above the index after a move toward the next element:
// SetSelectionState(2, true) stores 3 and this gives 2.
int Carousel::Selection() const {
  return std::max(0, currentSelection - (moveRight ? 1 : 0));
}

float Carousel::ScrollDelta() const {
  return std::fabs(positionDelta);
}

// Distance from one element to the next, by unscaled width: with elements 200 wide and 30 of
// spacing, element 2 sits at 460. A missing element still takes up its spacing.
float Carousel::Step(int index) const {
  const engine::Node* element = Elements[static_cast<std::size_t>(index)].Get();
  return (element ? element->Layout().size.x : 0.0f) + Spacing.x;
}

float Carousel::SumOfStepsBefore(int index) const {
  float sum = 0.0f;
  for (int i = 0; i < index; ++i) sum += Step(i);
  return sum;
}

void Carousel::SetSelectionState(int selected, bool towardNext) {
  moveRight = towardNext;
  currentSelection = selected + (towardNext ? 1 : 0);
}

void Carousel::OnStart() {
  const int count = static_cast<int>(Elements.size());
  // An empty row makes this -1, which the loops below skip and the last line of OnStart raises to
  // 0.
  DefaultSelection = std::min(DefaultSelection, count - 1);

  buttons.clear();
  for (const auto& element : Elements)
    if (element)
      if (auto* button = element->FindInSubtree<engine::Button>())
        buttons[button] = {engine::Ref<engine::Button>(button), true};

  for (int i = 0; i < DefaultSelection; ++i) {
    position -= Step(i);
    offset += Step(i);
  }
  float sum = 0.0f;
  for (int i = 0; i < count; ++i) {
    if (engine::Node* element = Elements[static_cast<std::size_t>(i)].Get()) {
      element->Layout().position.x = sum;
      const float scale = i == DefaultSelection ? ScaleMax : ScaleMin;
      element->Layout().scale = {scale, scale};
    }
    sum += Step(i);
  }
  userInteractionEnabled = true;
  lastPosition = position;
  SetSelectionState(std::max(DefaultSelection, 0), false);
}

bool Carousel::IsOwnDescendant(const engine::Node* node) const {
  for (; node; node = node->Parent())
    if (node == &GetNode()) return true;
  return false;
}

void Carousel::OnFrame(float dt) {
  // The engine's drag notifications: they follow touches whatever the row's own state.
  const auto& touches = engine::Input::Touches();
  for (const TouchEvent& t : touches)
    if (t.id == dragTouch || (t.phase == TouchPhase::Began && dragTouch < 0)) TrackDrag(t);

  if (!userInteractionEnabled) {
    processInput = false;
    return;
  }
  // One finger only: with none or several on the screen the frame has no input, also when the
  // other finger rests without an event this frame. A quick tap puts its finger down and lifts
  // it within one frame: those are one finger's events, taken in order, so that the tap still
  // begins a new touch (and clears the last swipe's length).
  const bool oneFinger = !touches.empty() && engine::Input::FingersOnScreen() == 1;

  time += dt;
  if (time < kEaseSeconds) {
    // The share of the gap closed per frame grows with time: 30% at 0.1 s, nearly all of it just
    // before 0.333 s.
    lastPosition = lastPosition + (-offset - lastPosition) * std::min(3.0f * time, 1.0f);
    position = lastPosition;
  }

  if (oneFinger)
    for (const TouchEvent& touch : touches) FollowTouch(touch);

  // The swipe ends as soon as the finger is past the threshold, at 31 units for 30, without
  // waiting for it to lift. Clearing processInput makes the later moves of that touch count for
  // nothing, so one swipe moves one element.
  if (std::fabs(positionDelta) > static_cast<float>(SwipeThreshold) && processInput) {
    processInput = false;
    lastPosition = position;
    EndSwipe(positionDelta > 0);
  }

  const float blend = std::min(5.0f * dt, 1.0f);
  const int selected = Selection();
  float sum = 0.0f;
  for (int i = 0; i < static_cast<int>(Elements.size()); ++i) {
    if (engine::Node* element = Elements[static_cast<std::size_t>(i)].Get()) {
      element->Layout().position.x = sum + position;
      const float target = i == selected ? ScaleMax : ScaleMin;
      engine::Vec2& scale = element->Layout().scale;
      scale.x += (target - scale.x) * blend;
      scale.y += (target - scale.y) * blend;
    }
    sum += Step(i);
  }
}

void Carousel::FollowTouch(const TouchEvent& touch) {
  const float x = touch.position.x;
  switch (touch.phase) {
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
      // Too short for a swipe: offset is unchanged, so the ease takes the row back to where it
      // rested.
      if (std::fabs(positionDelta) < static_cast<float>(SwipeThreshold)) time = 0.0f;
      // Stays set when a move past the threshold and the lift arrive in one frame, so that OnFrame
      // can still end the swipe.
      if (processInput)
        processInput = std::fabs(positionDelta) > static_cast<float>(SwipeThreshold);
      break;
    case TouchPhase::Moved:
      if (processInput) {
        positionDelta = x - inputPositionStart;
        position = lastPosition + positionDelta;
      }
      break;
    case TouchPhase::Began: {
      const engine::Component* target = engine::Input::TouchTarget(touch.id);
      if (GetNode().Contains(touch.position) && target && IsOwnDescendant(&target->GetNode())) {
        processInput = true;
        inputPositionStart = x;
        positionDelta = 0.0f;
      }
      break;
    }
  }
}

void Carousel::EndSwipe(bool towardPrevious) {
  lastPosition = position;
  time = 0.0f;
  int selected = Selection();
  if (towardPrevious) {
    if (selected == 0) {
      offset = 0.0f;
      return;
    }
    SetSelectionState(selected - 1, false);
  } else {
    // At the last element the same index is selected again and the row eases back; the max below
    // covers an empty row, where the size less one is -1.
    selected = std::min(selected + 1, static_cast<int>(Elements.size()) - 1);
    SetSelectionState(std::max(selected, 0), true);
  }
  offset = SumOfStepsBefore(Selection());
}

void Carousel::TrackDrag(const TouchEvent& touch) {
  switch (touch.phase) {
    case TouchPhase::Began: {
      const engine::Component* target = engine::Input::TouchTarget(touch.id);
      if (target && IsOwnDescendant(&target->GetNode())) dragTouch = touch.id;
      break;
    }
    case TouchPhase::Moved: {
      // Both axes count: 6 across and 8 down make 10, which reaches the default DragThreshold, so
      // a vertical drag disarms the buttons as well.
      const engine::Vec2 moved = touch.position - touch.startPosition;
      if (!dragging && std::hypot(moved.x, moved.y) >= DragThreshold) {
        dragging = true;
        OnDragBegin();
      }
      break;
    }
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
      if (dragging) OnDragEnd();
      dragging = false;
      dragTouch = -1;
      break;
  }
}

// Each flag is saved before it is cleared. A second call without OnDragEnd between would save
// false and leave the buttons off; the dragging flag keeps TrackDrag from making one.
void Carousel::OnDragBegin() {
  for (auto& [key, entry] : buttons)
    if (engine::Button* button = entry.first.Get()) {
      entry.second = button->Interactable();
      button->SetInteractable(false);
    }
}

void Carousel::OnDragEnd() {
  for (auto& [key, entry] : buttons)
    if (engine::Button* button = entry.first.Get()) button->SetInteractable(entry.second);
}
