/*
 * Each helper turns one player action or stretch of game time into whole engine frames, all run
 * through Frame(), so queued input is consumed before the call returns. Touch ids rise by one per
 * gesture and are not reused.
 */
#include "engine/core/headless_runner.h"

namespace engine {

HeadlessRunner::HeadlessRunner(Engine& engine, double frameSeconds)
    : engine_(engine), frameSeconds_(frameSeconds) {}

void HeadlessRunner::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

void HeadlessRunner::Advance(double seconds) {
  // The small slack keeps rounding in the summed clock from costing an extra frame.
  const double end = engine_.GetClock().now + seconds - 1e-9;
  while (engine_.GetClock().now < end) Frame();
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& condition, double limitSeconds) {
  const double end = engine_.GetClock().now + limitSeconds;
  // The condition is tested before the limit, so one that comes true in the last frame still
  // counts.
  while (!condition()) {
    if (engine_.GetClock().now >= end) return false;
    Frame();
  }
  return true;
}

void HeadlessRunner::Tap(Vec2 point) {
  const int id = nextTouchId_++;
  engine_.GetInput().QueueTouch(id, TouchPhase::Began, point);
  Frame();
  engine_.GetInput().QueueTouch(id, TouchPhase::Ended, point);
  Frame();
}

void HeadlessRunner::Drag(Vec2 from, Vec2 to, int steps) {
  const int id = nextTouchId_++;
  engine_.GetInput().QueueTouch(id, TouchPhase::Began, from);
  Frame();
  // With 8 steps the finger moves by eighths, and the last move lands on the end point, so the
  // lift adds no movement.
  for (int i = 1; i <= steps; ++i) {
    engine_.GetInput().QueueTouch(id, TouchPhase::Moved,
                                  Lerp(from, to, static_cast<float>(i) / steps));
    Frame();
  }
  engine_.GetInput().QueueTouch(id, TouchPhase::Ended, to);
  Frame();
}

void HeadlessRunner::PressKey(KeyEvent key) {
  engine_.GetInput().QueueKey(key);
  Frame();
}

}  // namespace engine
