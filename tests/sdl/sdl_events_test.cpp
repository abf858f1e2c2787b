/*
 * Hand-built SDL events go into SdlEvents without any SDL window, and the tests check what the
 * engine makes of them. Feed hands each event to Handle, which must answer false for everything
 * except a quit; Frame then runs one engine frame and copies the touches Input reports after it.
 * The order matters: events fed between two frames are judged by what the second frame shows, and
 * some endings appear a frame later still. Named keys are tested apart from this path, by calling
 * TranslateKey directly.
 */
#include "platform/sdl/sdl_events.h"

#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"

namespace engine::sdl {
namespace {

// SDL_Event is a union, so the type decides whether the motion or the button member is filled;
// writing both would overwrite one with the other.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x, e.motion.y = y, e.motion.which = which;
  } else {
    e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y, e.button.which = which;
  }
  return e;
}

// Finger positions are fractions of the window, not points: with a design space of 540 x 960,
// (0.5, 0.25) becomes (270, 240). The device id is fixed, so fingers differ by `finger` alone.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 7, e.tfinger.fingerId = finger, e.tfinger.x = x, e.tfinger.y = y;
  return e;
}

SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

SDL_Event KeyDown(SDL_Keycode code, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

struct Seen {
  int id;
  TouchPhase phase;
  Vec2 position;
};

class SdlEventsTest : public ::testing::Test {
 protected:
  // A high-density window: 540 x 960 points drawn as 1080 x 1920 pixels, so one point is one
  // design unit.
  SdlEventsTest() {
    engine_.GetScreen().window = {1080, 1920};
    // Mouse positions arrive in points and are doubled to pixels before the screen maps them:
    // (100, 200) becomes pixel (200, 400) and then design (100, 200) again. Without the factor the
    // expected positions would be halved.
    events_.SetPixelsPerPoint({2, 2});
  }
  void Feed(std::initializer_list<SDL_Event> list) {
    // A true answer means the program should end, so a quit event cannot go through here.
    for (const SDL_Event& e : list) EXPECT_FALSE(events_.Handle(e, engine_));
  }
  std::vector<Seen> Frame() {
    engine_.RunFrame(1 / 60.0f);
    std::vector<Seen> seen;
    for (const TouchEvent& t : Input::Touches()) seen.push_back({t.id, t.phase, t.position});
    return seen;
  }
  Engine engine_;
  SdlEvents events_;
};

void ExpectTouches(const std::vector<Seen>& seen, const std::vector<Seen>& expected) {
  // Stops this helper on a size mismatch, so that expected[i] below stays in range.
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].id, expected[i].id);
    EXPECT_EQ(seen[i].phase, expected[i].phase);
    EXPECT_NEAR(seen[i].position.x, expected[i].position.x, 0.01f);
    EXPECT_NEAR(seen[i].position.y, expected[i].position.y, 0.01f);
  }
}

TEST_F(SdlEventsTest, MouseAndFingersBecomeTouchesInDesignCoordinates) {
  // Ids are given as touches begin: the mouse has 0, finger 42 gets 1 and finger 43 gets 2. Finger
  // 99 never came down, so its lift must leave no trace.
  Feed({Mouse(SDL_MOUSEMOTION, 5, 5),  // no button held: no touch
        Mouse(SDL_MOUSEBUTTONDOWN, 100, 200), Mouse(SDL_MOUSEMOTION, 110, 220),
        // SDL's mouse copy of a finger is not a second touch.
        Mouse(SDL_MOUSEBUTTONDOWN, 300, 300, SDL_TOUCH_MOUSEID),
        Finger(SDL_FINGERDOWN, 42, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 43, 0.1f, 0.1f),
        Finger(SDL_FINGERMOTION, 42, 0.5f, 0.5f), Finger(SDL_FINGERUP, 42, 0.75f, 0.5f),
        Mouse(SDL_MOUSEBUTTONUP, 120, 230), Finger(SDL_FINGERUP, 99, 0, 0)});
  ExpectTouches(Frame(), {{0, TouchPhase::Began, {100, 200}},
                          {0, TouchPhase::Moved, {110, 220}},
                          {1, TouchPhase::Began, {270, 240}},
                          {2, TouchPhase::Began, {54, 96}},
                          {1, TouchPhase::Moved, {270, 480}}});
  // Lifted in the frame they came down in: the game sees them lifted in the next one.
  ExpectTouches(Frame(), {{1, TouchPhase::Ended, {405, 480}}, {0, TouchPhase::Ended, {120, 230}}});
  EXPECT_EQ(events_.HeldTouches(), 1u);  // finger 43
}

TEST_F(SdlEventsTest, LosingFocusCancelsHeldTouchesWhereTheyWere) {
  Feed({Mouse(SDL_MOUSEBUTTONDOWN, 100, 200), Mouse(SDL_MOUSEMOTION, 150, 250),
        Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)});
  // Uses up the Began and Moved phases, so that the next frame holds nothing but the
  // cancellations.
  Frame();
  Feed({Window(SDL_WINDOWEVENT_FOCUS_LOST),
        // What arrives after the cancel belongs to no touch any more.
        Mouse(SDL_MOUSEMOTION, 160, 260), Mouse(SDL_MOUSEBUTTONUP, 160, 260),
        Finger(SDL_FINGERUP, 1, 0.5f, 0.5f)});
  // The mouse is cancelled at its last position before the focus went, (150, 250), and not at the
  // later (160, 260).
  ExpectTouches(Frame(),
                {{0, TouchPhase::Cancelled, {150, 250}}, {1, TouchPhase::Cancelled, {270, 480}}});
  EXPECT_EQ(events_.HeldTouches(), 0u);
}

TEST_F(SdlEventsTest, MinimisingAndBackgroundPauseTheEngineWithTheirCounterparts) {
  Feed({Window(SDL_WINDOWEVENT_MINIMIZED)});
  EXPECT_TRUE(engine_.Paused());
  Feed({Window(SDL_WINDOWEVENT_RESTORED)});
  EXPECT_FALSE(engine_.Paused());
  SDL_Event app{};
  app.type = SDL_APP_WILLENTERBACKGROUND;
  Feed({app});
  EXPECT_TRUE(engine_.Paused());
  app.type = SDL_APP_DIDENTERFOREGROUND;
  Feed({app});
  EXPECT_FALSE(engine_.Paused());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Handled directly, because here the answer must be true.
  EXPECT_TRUE(events_.Handle(quit, engine_));
}

TEST_F(SdlEventsTest, KeysAndTypedText) {
  struct KeyCase {
    SDL_Keycode code;
    bool repeat;
    std::optional<KeyEvent> expected;
  };
  // Auto-repeat is dropped for Escape but passed on for Backspace and Left, where holding the key
  // is useful. Keypad digits give the same characters as the main row, and keys without a meaning
  // here give no event.
  const KeyCase cases[] = {
      {SDLK_ESCAPE, false, KeyEvent{Key::Escape}},
      {SDLK_AC_BACK, false, KeyEvent{Key::Escape}},
      {SDLK_ESCAPE, true, std::nullopt},  // holding back must not close panel after panel
      {SDLK_RETURN, false, KeyEvent{Key::Enter}},
      {SDLK_KP_ENTER, false, KeyEvent{Key::Enter}},
      {SDLK_BACKSPACE, true, KeyEvent{Key::Backspace}},
      {SDLK_SPACE, false, KeyEvent{Key::Space}},
      {SDLK_LEFT, true, KeyEvent{Key::Left}},
      {SDLK_DOWN, false, KeyEvent{Key::Down}},
      {SDLK_q, false, KeyEvent{Key::Character, 'q'}},
      {SDLK_7, false, KeyEvent{Key::Character, '7'}},
      {SDLK_KP_0, false, KeyEvent{Key::Character, '0'}},
      {SDLK_KP_9, false, KeyEvent{Key::Character, '9'}},
      {SDLK_F1, false, std::nullopt},
      {SDLK_LSHIFT, false, std::nullopt},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.code));
    const auto got = TranslateKey(KeyDown(c.code, c.repeat).key);
    // Ends the test when one side is empty and the other is not, so past the check below both
    // optionals hold a value.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (!got) continue;
    EXPECT_EQ(got->key, c.expected->key);
    EXPECT_EQ(got->character, c.expected->character);
  }

  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // Two-byte UTF-8 letters around a plain t, five bytes in all, show that typed text passes
  // through whole and is not cut into single bytes.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "\xC3\xA9t\xC3\xA9");
  // The key press and the typed text share one frame but are reported apart: 'a' can only come
  // from the key, as the text does not contain it.
  Feed({KeyDown(SDLK_a), text});
  Frame();
  EXPECT_TRUE(Input::CharacterDown('a'));
  EXPECT_EQ(Input::TextEntered(), "\xC3\xA9t\xC3\xA9");
}

}  // namespace
}  // namespace engine::sdl
