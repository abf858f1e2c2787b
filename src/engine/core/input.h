// Touch and key input for one frame. Backends queue raw events; the frame loop turns them into
// touches in design coordinates, delivers them to the touched element and keeps them for polling.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Component;

enum class TouchPhase { Began, Moved, Ended, Cancelled };
const char* TouchPhaseName(TouchPhase phase);

struct TouchEvent {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;       // design coordinates
  Vec2 delta;          // movement since the last event of this touch
  Vec2 startPosition;  // where the touch began
};

enum class Key { Escape, Enter, Backspace, Space, Left, Right, Up, Down, Character };

struct KeyEvent {
  Key key = Key::Escape;
  char character = 0;  // for Key::Character: the lower-case letter or digit
};

class Input {
 public:
  // Backends, from any point before the frame runs (main thread).
  void QueueTouch(int id, TouchPhase phase, Vec2 designPosition);
  void QueueKey(KeyEvent key);
  void QueueText(const std::string& utf8);

  // Game code: what happened this frame. Nothing while an active root holds the input
  // (Node::HoldInput): the scenes under it hear no keys and see no touches.
  static const std::vector<TouchEvent>& Touches();
  static bool KeyDown(Key key);
  static bool CharacterDown(char c);
  static bool EscapePressed() { return KeyDown(Key::Escape); }
  static const std::string& TextEntered();
  // A root holds the input this frame.
  static bool Held();
  // The key as pressed, for the root that holds the input.
  static bool HeldKeyDown(Key key);
  // The element a touch began on (the one that receives it), or nullptr.
  static Component* TouchTarget(int id);
  // The fingers on the screen this frame: those that moved, came down or were lifted, and
  // those resting where they were (which have no event this frame).
  static int FingersOnScreen();

 private:
  friend class Engine;
  void BeginFrame();  // moves the queued events into this frame's lists
  bool AnyKey(Key key) const;
  struct Pending {
    int id;
    TouchPhase phase;
    Vec2 position;
  };
  struct Tracked {
    int id;
    Vec2 start;
    Vec2 last;
    Ref<Component> target;
  };
  std::vector<Pending> queuedTouches_;
  std::vector<KeyEvent> queuedKeys_;
  std::string queuedText_;
  std::vector<TouchEvent> touches_;
  std::vector<KeyEvent> keys_;
  std::string text_;
  std::vector<Tracked> tracked_;
  bool held_ = false;
};

}  // namespace engine
