/*
 * Turns SDL events into touches, keys and text queued on the engine, plus pause changes and a quit
 * answer. Mouse and finger positions are first brought to window pixels, kept while held, and
 * mapped to design coordinates only as Touch queues them. The held mouse and finger records decide
 * what later moves and releases mean: without a matching record they are ignored.
 */
#include "platform/sdl/sdl_events.h"

#include <algorithm>
#include <climits>

namespace engine::sdl {

std::optional<KeyEvent> TranslateKey(const SDL_KeyboardEvent& key) {
  const SDL_Keycode code = key.keysym.sym;
  std::optional<KeyEvent> out;
  // Held keys repeat only where repeating is what a player wants: deleting and moving.
  bool repeats = false;
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:  // the phone's back button
      out = KeyEvent{Key::Escape};
      break;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: out = KeyEvent{Key::Enter}; break;
    case SDLK_BACKSPACE:
      out = KeyEvent{Key::Backspace};
      repeats = true;
      break;
    case SDLK_SPACE: out = KeyEvent{Key::Space}; break;
    case SDLK_LEFT:
      out = KeyEvent{Key::Left};
      repeats = true;
      break;
    case SDLK_RIGHT:
      out = KeyEvent{Key::Right};
      repeats = true;
      break;
    case SDLK_UP:
      out = KeyEvent{Key::Up};
      repeats = true;
      break;
    case SDLK_DOWN:
      out = KeyEvent{Key::Down};
      repeats = true;
      break;
    // Keypad digits count up from '1', so keypad 7 gives '1' + 6 = '7'. SDL places keypad 0 after
    // keypad 9, so it needs a case of its own.
    default:
      // SDL names letter keys by their lower-case character whatever the modifiers.
      if ((code >= SDLK_a && code <= SDLK_z) || (code >= SDLK_0 && code <= SDLK_9))
        out = KeyEvent{Key::Character, static_cast<char>(code)};
      else if (code >= SDLK_KP_1 && code <= SDLK_KP_9)
        out = KeyEvent{Key::Character, static_cast<char>('1' + (code - SDLK_KP_1))};
      else if (code == SDLK_KP_0)
        out = KeyEvent{Key::Character, '0'};
      break;
  }
  // A held Enter yields one event, while a held Backspace keeps yielding them.
  if (key.repeat && !repeats) return std::nullopt;
  return out;
}

Vec2 SdlEvents::MousePixels(int x, int y) const {
  return Vec2{static_cast<float>(x), static_cast<float>(y)} * pixelsPerPoint_;
}

// SDL gives finger positions as fractions of the window: (0.5, 0.25) in 1080 by 1920 pixels is
// (540, 480).
Vec2 SdlEvents::FingerPixels(const Engine& engine, float x, float y) const {
  return Vec2{x, y} * engine.GetScreen().window;
}

void SdlEvents::Touch(Engine& engine, int id, TouchPhase phase, Vec2 windowPixels) {
  engine.GetInput().QueueTouch(id, phase, engine.GetScreen().WindowToDesign(windowPixels));
}

// Clearing the records also silences the rest of each gesture: a finger still down sends moves and
// an up that no longer match anything, until a new down.
void SdlEvents::CancelAll(Engine& engine) {
  if (mouse_) Touch(engine, kMouseTouch, TouchPhase::Cancelled, *mouse_);
  mouse_.reset();
  for (const Finger& f : fingers_) Touch(engine, f.id, TouchPhase::Cancelled, f.position);
  fingers_.clear();
}

bool SdlEvents::Handle(const SDL_Event& event, Engine& engine) {
  switch (event.type) {
    case SDL_QUIT: return true;

    // SDL also reports fingers as a mouse (which == SDL_TOUCH_MOUSEID); those copies are
    // dropped, the finger events themselves are the touches.
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID &&
          !mouse_) {
        mouse_ = MousePixels(event.button.x, event.button.y);
        Touch(engine, kMouseTouch, TouchPhase::Began, *mouse_);
      }
      break;
    case SDL_MOUSEMOTION:
      // Movement counts only while the button is held, so hovering queues nothing.
      if (mouse_ && event.motion.which != SDL_TOUCH_MOUSEID) {
        mouse_ = MousePixels(event.motion.x, event.motion.y);
        Touch(engine, kMouseTouch, TouchPhase::Moved, *mouse_);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID &&
          mouse_) {
        Touch(engine, kMouseTouch, TouchPhase::Ended, MousePixels(event.button.x, event.button.y));
        mouse_.reset();
      }
      break;

    case SDL_FINGERDOWN: {
      const auto& t = event.tfinger;
      // A second down for a finger already held (a lost up) starts it afresh.
      std::erase_if(fingers_, [&](const Finger& f) {
        return f.device == t.touchId && f.finger == t.fingerId;
      });
      // The touch gets a fresh id because SDL may hand the same finger id out again. The wrap goes
      // to 1, not 0, which is the mouse's.
      const int id = nextFingerId_;
      nextFingerId_ = nextFingerId_ == INT_MAX ? 1 : nextFingerId_ + 1;
      fingers_.push_back({t.touchId, t.fingerId, id, FingerPixels(engine, t.x, t.y)});
      Touch(engine, id, TouchPhase::Began, fingers_.back().position);
      break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const auto& t = event.tfinger;
      auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) {
        return f.device == t.touchId && f.finger == t.fingerId;
      });
      if (it == fingers_.end()) break;
      it->position = FingerPixels(engine, t.x, t.y);
      if (event.type == SDL_FINGERMOTION) {
        Touch(engine, it->id, TouchPhase::Moved, it->position);
      } else {
        // Queued before the erase, which invalidates the iterator.
        Touch(engine, it->id, TouchPhase::Ended, it->position);
        fingers_.erase(it);
      }
      break;
    }

    case SDL_KEYDOWN:
      if (auto key = TranslateKey(event.key)) engine.GetInput().QueueKey(*key);
      break;
    // Text arrives apart from key presses, so typing a letter can queue both a Character key and
    // its text.
    case SDL_TEXTINPUT: engine.GetInput().QueueText(event.text.text); break;

    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        // Losing focus only drops the touches; pausing waits until the window is minimised or the
        // application goes to the background.
        case SDL_WINDOWEVENT_FOCUS_LOST: CancelAll(engine); break;
        case SDL_WINDOWEVENT_MINIMIZED:
          CancelAll(engine);
          engine.SetPaused(true);
          break;
        case SDL_WINDOWEVENT_RESTORED: engine.SetPaused(false); break;
        case SDL_WINDOWEVENT_CLOSE: return true;
        default: break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      CancelAll(engine);
      engine.SetPaused(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND: engine.SetPaused(false); break;
    case SDL_APP_TERMINATING: return true;
    default: break;
  }
  return false;
}

}  // namespace engine::sdl
