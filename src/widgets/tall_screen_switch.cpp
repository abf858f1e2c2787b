/*
 * Waking reads the screen size once and either fires the tall trigger or switches the animator
 * off; a later change of size is not followed.
 */
#include "widgets/tall_screen_switch.h"

#include "engine/core/node.h"
#include "engine/core/screen.h"

namespace VelScene {

void VelCanvas::OnWake() {
  animator = GetNode().GetComponent<engine::Animator>();
  // Without an animator the reference stays empty, and EnableAnimator and DisableAnimator do
  // nothing.
  if (!animator) return;
  const int width = engine::Screen::Width();
  const int height = engine::Screen::Height();
  // Whole-number ratio on purpose: 1080 x 2159 still counts as a regular screen. A screen with
  // no width yet cannot be tall.
  const bool tall = width > 0 && height / width >= 2;
  if (tall)
    animator->SetTrigger(trigger + "Tall");
  else
    animator->SetEnabled(false);
}

void VelCanvas::EnableAnimator() {
  if (animator) animator->SetEnabled(true);
}

void VelCanvas::DisableAnimator() {
  if (animator) animator->SetEnabled(false);
}

void VelCanvas::InstallDefaultAnimations(engine::Vec2 tallOffset) {
  engine::Node& node = GetNode();
  engine::Animator* anim = node.GetComponent<engine::Animator>();
  if (!anim) anim = &node.AddComponent<engine::Animator>();
  animator = anim;
  // The resting position is captured now, so place the node first; the tween would carry it back
  // to this spot.
  const engine::Vec2 rest = node.Layout().position;
  // OnWake builds the same name from `trigger`; changing the prefix in between would fire a
  // trigger that was never added.
  const std::string name = trigger + "Tall";
  anim->AddState(engine::TweenState(
      name, TallSeconds, {engine::PositionTween(rest, rest + tallOffset, engine::Ease::OutQuad)}));
  anim->AddTrigger(name, name);
}

}  // namespace VelScene
