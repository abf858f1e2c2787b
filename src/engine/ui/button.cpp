/*
 * Turns touches into clicks: OnTouch follows a press from start to end, and Click tells the
 * observers, then runs the actions if click handling is on.
 */
#include "engine/ui/button.h"

#include "engine/core/input.h"
#include "engine/core/node.h"

namespace engine {

void Button::Click() {
  if (!interactable_ || !EnabledOnActiveNode()) return;
  // Copies: an action may change the button's actions or destroy the button.
  const auto observers = observers_;
  for (const auto& o : observers) o();
  if (!handlesClicks_) return;
  const auto actions = actions_;
  for (const auto& a : actions) a();
}

void Button::OnTouch(const TouchEvent& touch) {
  switch (touch.phase) {
    case TouchPhase::Began: pressed_ = interactable_; break;
    case TouchPhase::Moved: break;
    case TouchPhase::Ended: {
      const bool wasPressed = pressed_;
      // Cleared before Click, so an action that asks Pressed() gets false.
      pressed_ = false;
      const Node& node = GetNode();
      // Tested in the node's own space, so a scaled or turned button still matches its touch area.
      const Vec2 p = node.LocalToScreen().Inverse().Apply(touch.position);
      if (wasPressed && TouchArea(node.Layout().size).Contains(p)) Click();
      break;
    }
    case TouchPhase::Cancelled: pressed_ = false; break;
  }
}

}  // namespace engine
