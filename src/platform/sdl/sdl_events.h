// Turns SDL events into the engine's input: the left mouse button and fingers into touches in
// design coordinates, keys, typed text, and the application's trips to the background.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "engine/core/engine.h"

namespace engine::sdl {

// The engine's key for an SDL key press; nothing for keys the game does not use, and for
// auto-repeats of keys that must act once per press.
std::optional<KeyEvent> TranslateKey(const SDL_KeyboardEvent& key);

class SdlEvents {
 public:
  // Touch id of the left mouse button; fingers get ids from 1 up.
  static constexpr int kMouseTouch = 0;

  // Window pixels per unit of SDL's mouse coordinates (above 1 on high-density displays).
  void SetPixelsPerPoint(Vec2 ratio) { pixelsPerPoint_ = ratio; }

  // Feeds one event to the engine's input (using its current screen mapping); true when the
  // event asks the application to quit.
  bool Handle(const SDL_Event& event, Engine& engine);

  std::size_t HeldTouches() const { return fingers_.size() + (mouse_ ? 1 : 0); }

 private:
  struct Finger {
    SDL_TouchID device;
    SDL_FingerID finger;
    int id;
    Vec2 position;  // window pixels
  };
  void Touch(Engine& engine, int id, TouchPhase phase, Vec2 windowPixels);
  // Every held touch ends as cancelled, where it last was.
  void CancelAll(Engine& engine);
  Vec2 MousePixels(int x, int y) const;
  Vec2 FingerPixels(const Engine& engine, float x, float y) const;

  Vec2 pixelsPerPoint_{1, 1};
  std::optional<Vec2> mouse_;  // the held left button, window pixels
  std::vector<Finger> fingers_;
  int nextFingerId_ = 1;
};

}  // namespace engine::sdl
