// The table's pacing knob: every pause the player only watches (a result banner, the dealer's
// breath before the next card, the cards sliding out) is multiplied by this factor. The game
// runs at 1; the autoplay sets 0 so that waits a player would only sit through are skipped,
// while every step of the hand still runs through the scene.
#pragma once

#include "engine/core/sequence.h"

namespace VelScene {

class TableTiming {
 public:
  static double Scale() { return scale; }
  static void SetScale(double value) { scale = value < 0 ? 0 : value; }
  static double Of(double seconds) { return seconds * scale; }

 private:
  static inline double scale = 1.0;
};

// A pause of the table: seconds of game time scaled by TableTiming; no wait at all at scale 0.
struct Pause : engine::WaitSeconds {
  explicit Pause(double unscaledSeconds) : engine::WaitSeconds{TableTiming::Of(unscaledSeconds)} {}
  bool await_ready() const noexcept { return seconds <= 0; }
};

}  // namespace VelScene
