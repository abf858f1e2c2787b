// A horizontal swipe row: its elements sit side by side, the selected one centred and full size,
// the others smaller. A swipe moves the selection by exactly one element; the row then eases
// to its rest position.
#pragma once

#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/ui/button.h"

class Carousel : public engine::Component {
 public:
  // --- set by the scene ---
  // The elements, left to right; each is a child of the carousel's node, anchored at its centre.
  std::vector<engine::Ref<engine::Node>> Elements;
  float ScaleMin = 0.7f;
  float ScaleMax = 1.0f;
  engine::Vec2 Spacing{30.0f, 0.0f};  // only x is used
  int SwipeThreshold = 30;
  int DefaultSelection = 0;
  // How far a finger travels before the touch counts as a drag (which disarms the buttons).
  float DragThreshold = 10.0f;

  // The selected element's index.
  int Selection() const;
  // How far the last touch on the row moved; it keeps the length of a swipe until the next
  // touch begins on the row, so the tap that ends a swipe can be told from a press.
  float ScrollDelta() const;
  bool UserInteractionEnabled() const { return userInteractionEnabled; }
  void SetUserInteractionEnabled(bool enabled) { userInteractionEnabled = enabled; }

  // The drag handlers: while a drag that began on the row lasts, no element's button can be
  // pressed; afterwards each button gets its own interactable flag back.
  void OnDragBegin();
  void OnDragEnd();

  // Scroll position, for checks: the row is at rest when it equals -offset.
  float Position() const { return position; }
  float RestPosition() const { return -offset; }

 protected:
  void OnStart() override;
  void OnFrame(float dt) override;

 private:
  float Step(int index) const;
  float SumOfStepsBefore(int index) const;
  void SetSelectionState(int selected, bool towardNext);
  void EndSwipe(bool towardPrevious);
  void FollowTouch(const engine::TouchEvent& touch);
  void TrackDrag(const engine::TouchEvent& touch);
  bool IsOwnDescendant(const engine::Node* node) const;

  bool moveRight = false;
  bool processInput = false;
  float time = 0.0f;
  float position = 0.0f;
  float lastPosition = 0.0f;
  float offset = 0.0f;
  int currentSelection = 1;
  float inputPositionStart = 0.0f;
  float positionDelta = 0.0f;
  std::map<engine::Button*, std::pair<engine::Ref<engine::Button>, bool>> buttons;
  bool userInteractionEnabled = false;
  // The touch that began on the row and whether it has become a drag.
  int dragTouch = -1;
  bool dragging = false;
};
