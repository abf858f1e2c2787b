/*
 * Lets table code await or query a node's VelAnimator without knowing that component.
 */
#include "table/scene/card_and_chip_flight.h"

#include "widgets/mover.h"

namespace VelScene {

// The node is held by Ref and checked before use, since it may be gone when the sequence starts.
// Without a mover the sequence ends without waiting.
engine::Sequence FlyTo(engine::Ref<engine::Node> object, engine::Vec2 target) {
  if (!object) co_return;
  auto* mover = object->GetComponent<VelAnimator>();
  if (!mover) {
    object->Layout().position = target;
    co_return;
  }
  co_await mover->Transit(target);
}

bool HasMover(const engine::Node& object) {
  return object.GetComponent<VelAnimator>() != nullptr;
}

bool IsFlying(const engine::Node& object) {
  const auto* mover = object.GetComponent<VelAnimator>();
  return mover && mover->Animating();
}

void SetFlightDuration(engine::Node& object, float seconds) {
  if (auto* mover = object.GetComponent<VelAnimator>()) mover->SetAnimationDuration(seconds);
}

}  // namespace VelScene
