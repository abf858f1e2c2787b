#include "platform/web/web_input.h"

#include <emscripten.h>

#include <utility>

namespace engine::web {

namespace {

Engine* receiver = nullptr;
std::function<void()> canvasLost;
bool idling = false;
// Display refreshes per frame while idle: 15 frames a second, so waits in seconds still end and
// things start to move again.
constexpr int kIdleRefreshes = 4;

// Input answers as quickly when idle as at any other time.
void Wake() {
  SetIdle(false);
}

}  // namespace

void ReceiveInput(Engine* engine) {
  receiver = engine;
}

void WhenCanvasMayBeLost(std::function<void()> lost) {
  canvasLost = std::move(lost);
}

void SetIdle(bool idle) {
  if (idle == idling) return;
  idling = idle;
  emscripten_set_main_loop_timing(EM_TIMING_RAF, idle ? kIdleRefreshes : 1);
}

}  // namespace engine::web

extern "C" {

// A pointer (a finger, the mouse, a pen) at canvas pixels x, y. Phases: 0 began, 1 moved,
// 2 ended, 3 cancelled.
EMSCRIPTEN_KEEPALIVE void orvanta_web_pointer(int id, int phase, float x, float y) {
  using engine::TouchPhase;
  engine::Engine* engine = engine::web::receiver;
  if (!engine || phase < 0 || phase > 3) return;
  engine::web::Wake();
  static constexpr TouchPhase kPhases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended,
                                           TouchPhase::Cancelled};
  engine->GetInput().QueueTouch(id, kPhases[phase], engine->GetScreen().WindowToDesign({x, y}));
}

// A key: 0 Escape, 1 Enter, 2 Backspace, 3 Space, 4-7 arrows left, right, up, down, 8 a letter
// or digit (character, lower case).
EMSCRIPTEN_KEEPALIVE void orvanta_web_key(int key, int character) {
  using engine::Key;
  engine::Engine* engine = engine::web::receiver;
  if (!engine || key < 0 || key > 8) return;
  engine::web::Wake();
  static constexpr Key kKeys[] = {Key::Escape, Key::Enter, Key::Backspace, Key::Space,    Key::Left,
                                  Key::Right,  Key::Up,    Key::Down,      Key::Character};
  engine->GetInput().QueueKey({kKeys[key], static_cast<char>(character)});
}

EMSCRIPTEN_KEEPALIVE void orvanta_web_text(const char* utf8) {
  if (!engine::web::receiver || !utf8) return;
  engine::web::Wake();
  engine::web::receiver->GetInput().QueueText(utf8);
}

// The page was hidden (another tab, the phone locked) or shown again.
EMSCRIPTEN_KEEPALIVE void orvanta_web_visibility(int hidden) {
  if (!engine::web::receiver) return;
  engine::web::Wake();
  engine::web::receiver->SetPaused(hidden != 0);
  // A page in the background may lose its canvas's contents.
  engine::web::receiver->RequestRedraw();
  if (engine::web::canvasLost) engine::web::canvasLost();
}
}
