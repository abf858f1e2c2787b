/*
 * Moves a content node within the viewport, which is this view's own node, by rewriting the
 * content's layout position. Touch moves during a drag become deltas for ScrollBy. Both scrolling
 * methods turn the anchored position into a top-left offset, limit it, turn it back and then
 * report it through onScrolled; without content they do nothing.
 */
#include "engine/scroll_view.h"

#include <algorithm>

#include "engine/input.h"

namespace engine {

namespace {
// Content top-left offsets allowed so that the viewport stays covered.
float Clamp(float offset, float content, float viewport) {
  // Content 300 long in a viewport of 100 may go down to -200. Shorter content gets 0 for both
  // bounds, so it stays at the start.
  const float lowest = std::min(0.0f, viewport - content);
  return std::clamp(offset, lowest, 0.0f);
}
}  // namespace

void ScrollView::ScrollBy(Vec2 delta) {
  Node* content = content_.Get();
  if (!content) return;
  Box& box = content->Layout();
  const Vec2 viewport = GetNode().Layout().size;
  // Work on the content's top-left corner relative to the viewport's top-left.
  Vec2 topLeft = box.anchor * viewport + box.position - box.pivot * box.size;
  if (horizontal_) topLeft.x = Clamp(topLeft.x + delta.x, box.size.x, viewport.x);
  if (vertical_) topLeft.y = Clamp(topLeft.y + delta.y, box.size.y, viewport.y);
  box.position = topLeft + box.pivot * box.size - box.anchor * viewport;
  if (onScrolled) onScrolled(box.position);
}

void ScrollView::SetVerticalPosition(float position) {
  Node* content = content_.Get();
  if (!content) return;
  Box& box = content->Layout();
  const Vec2 viewport = GetNode().Layout().size;
  Vec2 topLeft = box.anchor * viewport + box.position - box.pivot * box.size;
  const float lowest = std::min(0.0f, viewport.y - box.size.y);
  // Position 1 shows the top (offset 0), position 0 the bottom (offset lowest).
  topLeft.y = lowest * (1.0f - std::clamp(position, 0.0f, 1.0f));
  box.position = topLeft + box.pivot * box.size - box.anchor * viewport;
  if (onScrolled) onScrolled(box.position);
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
