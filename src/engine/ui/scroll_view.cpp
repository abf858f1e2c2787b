/*
 * Moves a content node under its viewport, by a drag or to a requested position. Both paths go
 * through MoveTopLeft, which turns the layout into a top-left offset, lets the caller change it,
 * converts it back and then calls onScrolled.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>

#include "engine/core/input.h"

namespace engine {

namespace {
// The lowest top-left offset that still keeps the viewport covered (0 when the content fits).
float Lowest(float content, float viewport) {
  // Content of 300 in a viewport of 200 gives -100; content of 150 gives 0.
  return std::min(0.0f, viewport - content);
}
}  // namespace

template <class Move>
void ScrollView::MoveTopLeft(Move move) {
  Node* content = content_.Get();
  if (!content) return;
  Box& box = content->Layout();
  const Vec2 viewport = GetNode().Layout().size;
  // Work on the content's top-left corner relative to the viewport's top-left.
  Vec2 topLeft = box.anchor * viewport + box.position - box.pivot * box.size;
  move(topLeft, Vec2{Lowest(box.size.x, viewport.x), Lowest(box.size.y, viewport.y)});
  // The inverse of the conversion above, so anchor and pivot keep their values.
  box.position = topLeft + box.pivot * box.size - box.anchor * viewport;
  if (onScrolled) onScrolled(box.position);
}

void ScrollView::ScrollBy(Vec2 delta) {
  MoveTopLeft([&](Vec2& topLeft, Vec2 lowest) {
    if (horizontal_) topLeft.x = std::clamp(topLeft.x + delta.x, lowest.x, 0.0f);
    if (vertical_) topLeft.y = std::clamp(topLeft.y + delta.y, lowest.y, 0.0f);
  });
}

void ScrollView::SetVerticalPosition(float position) {
  MoveTopLeft([&](Vec2& topLeft, Vec2 lowest) {
    // With a lowest offset of -100, position 1 gives 0 and position 0.25 gives -75.
    topLeft.y = lowest.y * (1.0f - std::clamp(position, 0.0f, 1.0f));
  });
}

void ScrollView::OnTouch(const TouchEvent& touch) {
  switch (touch.phase) {
    case TouchPhase::Began: dragging_ = true; break;
    case TouchPhase::Moved:
      if (dragging_) ScrollBy(touch.delta);
      break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled: dragging_ = false; break;
  }
}

}  // namespace engine
