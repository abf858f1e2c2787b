// Game time: the clock the frame loop advances, read by sequences, delayed calls and animators.
#pragma once

namespace engine {

struct Clock {
  static constexpr double kFixedStep = 1.0 / 50.0;  // fixed steps per second: 50

  double now = 0.0;     // seconds of game time since the engine started
  float delta = 0.0f;   // length of the current frame
  long long frame = 0;  // number of the current frame, from 1
};

// The running engine's clock (a zero clock when none runs).
class Time {
 public:
  static double Now();             // seconds of game time
  static float FrameLength();      // seconds the current frame advances the clock
  static long long FrameNumber();  // the current frame, from 1
  static constexpr double FixedStep() { return Clock::kFixedStep; }
};

}  // namespace engine
