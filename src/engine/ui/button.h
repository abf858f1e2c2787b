// A button: a touch that begins and ends on it is a click, which runs its click actions while
// it is interactable and its click handling is on.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/touch_size.h"

namespace engine {

class Button : public Component {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  // Switched off by widgets that take clicks over (an animated button while it moves).
  bool HandlesClicks() const { return handlesClicks_; }
  void SetHandlesClicks(bool on) { handlesClicks_ = on; }
  bool Pressed() const { return pressed_; }

  void AddClickAction(std::function<void()> action) { actions_.push_back(std::move(action)); }
  void ClearClickActions() { actions_.clear(); }
  // Listeners told of every click on the button, even with click handling off.
  void AddClickObserver(std::function<void()> observer) {
    observers_.push_back(std::move(observer));
  }
  // Clicks as a tap would: nothing happens when it is not interactable.
  void Click();

  // A hit area larger than what is drawn, where the control is small (see kMinimumTouchSize).
  void SetMinimumTouchSize(Vec2 size) { minimumTouch_ = size; }
  Vec2 MinimumTouchSize() const { return minimumTouch_; }

  bool WantsTouches() const override { return true; }
  ClipRect TouchArea(Vec2 size) const override { return GrownToAtLeast(size, minimumTouch_); }
  void OnTouch(const TouchEvent& touch) override;

 private:
  Vec2 minimumTouch_ = kMinimumTouchSize;
  bool interactable_ = true;
  bool handlesClicks_ = true;
  bool pressed_ = false;
  std::vector<std::function<void()>> actions_;
  std::vector<std::function<void()>> observers_;
};

}  // namespace engine
