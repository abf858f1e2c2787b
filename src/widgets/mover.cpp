#include "widgets/mover.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/node.h"
#include "engine/ui/motion.h"

namespace VelScene {

engine::Sequence VelAnimator::Transit(engine::Vec2 target) {
  // The caller owns this sequence, so it may outlive the element: check after every wait.
  const auto life = Life();
  if (animating) {
    co_await engine::NextFrame{};
    if (!life->alive) co_return;
  }
  const std::uint64_t move = ++moves;
  if (duration <= 0.0f) {
    // Nothing to watch: the element is there now and the caller carries on in this frame.
    GetNode().Layout().position = target;
    animating = false;
    co_return;
  }
  animating = true;
  startTime = engine::Time::Now();
  source = GetNode().Layout().position;
  destination = target;
  if (engine::Motion::Reduced()) {
    // No flight: the element is put where it lands and fades in there over the same time.
    co_await FadeIn(move);
    co_return;
  }
  const double speed = 1.0 / duration;
  double t = 0.0;
  while (animating && t < 1.0) {
    if (move != moves) {
      // A later move drives the element now; this one ends when that one does. The awaiter is
      // a named object: g++ 12 duplicates a temporary one here and destroys its condition twice.
      engine::WaitUntil takenOver{[this, life] { return !life->alive || !animating; }};
      co_await takenOver;
      co_return;
    }
    t = (engine::Time::Now() - startTime) * speed;
    GetNode().Layout().position =
        engine::Lerp(source, destination, static_cast<float>(std::min(t, 1.0)));
    co_await engine::NextFrame{};
    if (!life->alive) co_return;
  }
  if (move == moves) animating = false;
}

engine::Sequence VelAnimator::FadeIn(std::uint64_t move) {
  const auto life = Life();
  engine::Node& node = GetNode();
  // A move taken over mid-fade leaves the element as opaque as it was before.
  const float opacity = fadeTo.value_or(node.Alpha());
  fadeTo = opacity;
  node.Layout().position = destination;
  const double speed = 1.0 / duration;
  double t = 0.0;
  while (animating && t < 1.0 && move == moves) {
    t = (engine::Time::Now() - startTime) * speed;
    node.SetAlpha(opacity * static_cast<float>(std::min(t, 1.0)));
    co_await engine::NextFrame{};
    if (!life->alive) co_return;
  }
  if (move != moves) co_return;
  node.SetAlpha(opacity);
  fadeTo.reset();
  animating = false;
}

}  // namespace VelScene
