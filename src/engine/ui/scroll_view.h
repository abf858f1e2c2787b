// A scroll view: dragging inside it moves its content node along the allowed axes, kept so that
// the content never leaves a gap at either end.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/node.h"

namespace engine {

class ScrollView : public Component {
 public:
  void SetContent(Node* content) { content_ = content; }
  Node* Content() const { return content_.Get(); }
  void SetAxes(bool horizontal, bool vertical) {
    horizontal_ = horizontal;
    vertical_ = vertical;
  }
  bool Dragging() const { return dragging_; }
  // Moves the content by a drag of this many design pixels.
  void ScrollBy(Vec2 delta);
  // Scrolls vertically to a position from 1 (the content's top at the view's top) to 0 (its
  // bottom at the view's bottom), whatever the content's anchor and pivot. Content no taller
  // than the view rests at the top.
  void SetVerticalPosition(float position);

  std::function<void(Vec2 contentPosition)> onScrolled;

  bool WantsTouches() const override { return true; }
  void OnTouch(const TouchEvent& touch) override;

 private:
  // Lets `move` change the content's top-left corner (relative to the view's), given the lowest
  // corner that keeps the view covered, and places the content there.
  template <class Move>
  void MoveTopLeft(Move move);

  Ref<Node> content_;
  bool horizontal_ = false;
  bool vertical_ = true;
  bool dragging_ = false;
};

}  // namespace engine
