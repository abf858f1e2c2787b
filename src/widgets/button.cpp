/*
 * Slides a button in and out by setting triggers on its node's animator, at once or through a
 * delayed call, and hides the image when a slide out is over. OnWake looks up the components the
 * other methods use; where one is missing, they do nothing or answer false. MoveIn and MoveOut
 * share triggerName and two named pending calls, which both cancel before they schedule anything
 * new. The animator's states come with the node or from InstallDefaultAnimations.
 */
#include "widgets/button.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/screen.h"
#include "model/player_preferences.h"

namespace VelScene {

namespace {
constexpr double kDelayedTriggerSeconds = 0.5;
constexpr double kHideAfterQuickOutSeconds = 0.5;
// The delayed slide starts at 0.5 s and lasts SwapSeconds, so a default one is over at 0.85 s,
// 0.15 s before the image goes.
constexpr double kHideAfterDelayedOutSeconds = 1.0;
// Only tells "at once" from "later": a delay of 2 s still waits kDelayedTriggerSeconds, not 2 s.
constexpr float kNoDelay = 0.01f;
const std::string kTriggerCall = "VelButton.Trigger";
const std::string kHideCall = "VelButton.Hide";
}  // namespace

void VelButton::OnWake() {
  engine::Node& node = GetNode();
  animator = node.GetComponent<engine::Animator>();
  image = node.GetComponent<engine::ImageView>();
  button = node.GetComponent<engine::Button>();
  if (button) {
    button->AddClickAction([self = engine::Ref<VelButton>(this)] {
      if (self) self->PlaySound();
    });
  }
}

void VelButton::PlaySound() const {
  if (audioSource && VelModel::VelPlayerPreferences::SoundEnabled()) audioSource->Play();
}

bool VelButton::Visible() const {
  return image && image->Enabled();
}

void VelButton::SetVisible(bool visible) {
  if (image) image->SetEnabled(visible);
}

bool VelButton::IsActive() const {
  return GetNode().ActiveFlag();
}

void VelButton::SetIsActive(bool active) {
  GetNode().SetActive(active);
}

bool VelButton::IsInteractable() const {
  return button && button->Interactable();
}

void VelButton::SetIsInteractable(bool interactable) {
  if (button) button->SetInteractable(interactable);
}

// Sends the name triggerName holds when the call runs, not when it was scheduled; a trigger left
// pending from an earlier move would therefore fire the new name at the wrong time.
void VelButton::FireTrigger() {
  if (animator) animator->SetTrigger(triggerName);
}

void VelButton::MoveIn(VelEdge edge, float delay) {
  if (!animator) return;
  // A hide still pending from a MoveOut would leave the button invisible once it is back.
  CancelCall(kHideCall);
  CancelCall(kTriggerCall);
  SetVisible(true);
  // Every edge but Right, so Top and Bottom too, slides by the left.
  triggerName = edge == VelEdge::Right ? "SwapInRight" : "SwapInLeft";
  if (delay < kNoDelay)
    FireTrigger();
  else
    CallLater(kTriggerCall, kDelayedTriggerSeconds, [this] { FireTrigger(); });
}

void VelButton::MoveOut(VelEdge edge, float delay) {
  if (!animator) return;
  CancelCall(kHideCall);
  CancelCall(kTriggerCall);
  triggerName = edge == VelEdge::Right ? "SwapOutRight" : "SwapOutLeft";
  const auto hide = [this] { SetVisible(false); };
  if (delay < kNoDelay) {
    FireTrigger();
    CallLater(kHideCall, kHideAfterQuickOutSeconds, hide);
  } else {
    CallLater(kTriggerCall, kDelayedTriggerSeconds, [this] { FireTrigger(); });
    CallLater(kHideCall, kHideAfterDelayedOutSeconds, hide);
  }
}

void VelButton::PlayAnimation(const std::string& name, float start) {
  if (!animator) return;
  if (start == 0.0f) {
    animator->Play(name, 0.0f);
    return;
  }
  // Play takes its start as a share of the state's length: 0.07 s into a 0.35 s slide is 0.2. A
  // length of zero or less gives no such share, hence the fallback.
  const float seconds = animator->StateDuration(name);
  if (seconds <= 0.0f) {
    engine::Log::Warning("Button '" + GetNode().Name() + "' does not know the length of state '" +
                         name + "'; playing it from its beginning");
    animator->Play(name, 0.0f);
    return;
  }
  animator->Play(name, start / seconds);
}

void VelButton::InstallDefaultAnimations() {
  engine::Node& node = GetNode();
  engine::Animator* anim = node.GetComponent<engine::Animator>();
  if (!anim) anim = &node.AddComponent<engine::Animator>();
  animator = anim;

  const engine::Vec2 rest = node.Layout().position;
  const engine::Vec2 away{engine::Screen::DesignSize().x + node.Layout().size.x, 0.0f};
  using engine::Ease;
  using engine::PositionTween;
  using engine::TweenState;
  anim->AddState(TweenState("Idle", 0.0f, {}));
  anim->AddState(
      TweenState("SwapInLeft", SwapSeconds, {PositionTween(rest - away, rest, Ease::OutQuad)}));
  anim->AddState(
      TweenState("SwapInRight", SwapSeconds, {PositionTween(rest + away, rest, Ease::OutQuad)}));
  anim->AddState(
      TweenState("SwapOutLeft", SwapSeconds, {PositionTween(rest, rest - away, Ease::InQuad)}));
  anim->AddState(
      TweenState("SwapOutRight", SwapSeconds, {PositionTween(rest, rest + away, Ease::InQuad)}));
  // Triggers share their states' names, so the text MoveIn and MoveOut put in triggerName leads to
  // the state.
  for (const char* name : {"SwapInLeft", "SwapInRight", "SwapOutLeft", "SwapOutRight"}) {
    anim->AddTrigger(name, name);
  }
  anim->SetDefaultState("Idle");
}

}  // namespace VelScene
