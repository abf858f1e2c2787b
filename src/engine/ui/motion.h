// Whether things move across the screen or only fade: a player who asks for reduced motion (the
// system's own setting, or the game's) gets cards and chips that fade in where they land instead
// of flying there, panels and pops that are simply there, and nothing that pulses or loops.
#pragma once

namespace engine {

class Motion {
 public:
  // What the player's system asks for (a browser's prefers-reduced-motion); set by the platform.
  static bool SystemPrefersReduced() { return systemReduced; }
  static void SetSystemPrefersReduced(bool reduced) { systemReduced = reduced; }

  // In force now; the game sets it from the player's choice (which defaults to the system's).
  static bool Reduced() { return reduced; }
  static void SetReduced(bool on) { reduced = on; }

 private:
  static inline bool systemReduced = false;
  static inline bool reduced = false;
};

}  // namespace engine
