// Moves an interface element's anchored position to a target over a short time, frame by
// frame; flying cards and chips use it.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/sequence.h"

namespace VelScene {

class VelAnimator : public engine::Component {
 public:
  // Seconds a move takes (0.2 by default); zero or less puts the element on the target at once,
  // and the caller carries on without waiting a frame.
  float AnimationDuration() const { return duration; }
  void SetAnimationDuration(float seconds) { duration = seconds; }

  // Moves the node's anchored position (design pixels) to the target; the caller runs or awaits
  // it and it ends once the element is there. With reduced motion (engine/ui/motion.h) the
  // element is put there at once and fades in over the move's time instead. A move started while another runs waits one
  // frame, then takes over; the earlier one ends together with it.
  engine::Sequence Transit(engine::Vec2 target);
  // Ends every running move where the element is, at the move's next step.
  void StopAnimation() { animating = false; }

  bool Animating() const { return animating; }

 private:
  engine::Sequence FadeIn(std::uint64_t move);

  double startTime = 0.0;  // game time, which the engine keeps in double
  bool animating = false;
  engine::Vec2 source;
  engine::Vec2 destination;
  float duration = 0.2f;
  // Numbers the moves, so that only the latest one drives the element and ends the move.
  std::uint64_t moves = 0;
  std::optional<float> fadeTo;  // the opacity a fade in progress ends at
};

}  // namespace VelScene
