// The table's pacing knob: every deal, flight and pause the player only watches (a result
// banner, the dealer's breath before the next card, the cards sliding out) is multiplied by this
// factor. It follows the player's pace setting, taken when a hand is dealt (1 at NORMAL, 0.4 at
// FAST, 0 at INSTANT); a run may fix it instead: the autoplay at 1 or 0, a hand dealt again after
// a restart at 0, whatever the player's pace, so that its replay is the same at every pace.
#pragma once

#include <optional>

#include "engine/core/sequence.h"
#include "model/player_preferences.h"

namespace VelScene {

class TableTiming {
 public:
  static double Scale() { return fixed.value_or(pace); }
  static double Of(double seconds) { return seconds * Scale(); }

  // The player's pace, in force while no run has fixed the scale.
  static void UsePace(VelModel::VelTablePace value) {
    playerPace = value;
    pace = ScaleOf(value);
  }
  static double ScaleOf(VelModel::VelTablePace value) {
    switch (value) {
      case VelModel::VelTablePace::Normal: return 1.0;
      case VelModel::VelTablePace::Fast: return 0.4;
      case VelModel::VelTablePace::Instant: return 0.0;
    }
    return 1.0;
  }
  // The player chose INSTANT and nothing fixed the scale: a result is held on screen until the
  // player taps or a moment has passed, since it would otherwise vanish the frame it appears.
  static bool HoldsResults() { return !fixed && playerPace == VelModel::VelTablePace::Instant; }

  // A run that sets its own scale; nullopt hands it back to the player's pace.
  static void Fix(std::optional<double> value) {
    fixed = value ? std::optional<double>(*value < 0 ? 0 : *value) : std::nullopt;
  }
  static std::optional<double> Fixed() { return fixed; }

 private:
  static inline VelModel::VelTablePace playerPace = VelModel::VelTablePace::Normal;
  static inline double pace = 1.0;
  static inline std::optional<double> fixed;
};

// A pause of the table: seconds of game time scaled by TableTiming; no wait at all at scale 0.
struct Pause : engine::WaitSeconds {
  explicit Pause(double unscaledSeconds) : engine::WaitSeconds{TableTiming::Of(unscaledSeconds)} {}
  bool await_ready() const noexcept { return seconds <= 0; }
};

}  // namespace VelScene
