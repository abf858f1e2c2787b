// Drives an engine on a virtual clock, as fast as the CPU allows: tests and simulations advance
// game time explicitly and act as a player would (taps, drags, keys).
#pragma once

#include <functional>

#include "engine/core/engine.h"

namespace engine {

class HeadlessRunner {
 public:
  explicit HeadlessRunner(Engine& engine, double frameSeconds = 1.0 / 60.0);

  Engine& GetEngine() { return engine_; }
  void Frame() { engine_.RunFrame(static_cast<float>(frameSeconds_)); }
  void Frames(int count);
  // Runs whole frames until at least this much game time has passed.
  void Advance(double seconds);
  // Runs frames until the condition holds (checked before each frame) or the limit of game time
  // passes; true when the condition held.
  bool RunUntil(const std::function<bool()>& condition, double limitSeconds);

  // A finger down and up at a design point, a frame apart (the button's click runs in the second).
  void Tap(Vec2 point);
  void Drag(Vec2 from, Vec2 to, int steps = 8);
  void PressKey(KeyEvent key);

 private:
  Engine& engine_;
  double frameSeconds_;
  int nextTouchId_ = 1;
};

}  // namespace engine
