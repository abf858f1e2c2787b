/*
 * Events pile up in the queues until BeginFrame turns them into the frame's lists, which then stay
 * unchanged for polling until the next BeginFrame. The static queries read the current engine's
 * input and answer empty, false, null or zero when there is none. Those meant for scenes go
 * through OpenInput, which also hides everything while the input is held; the others look past the
 * hold.
 */
#include "engine/core/input.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

const char* TouchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Cancelled: return "Cancelled";
  }
  return "?";
}

void Input::QueueTouch(int id, TouchPhase phase, Vec2 designPosition) {
  queuedTouches_.push_back({id, phase, designPosition});
}

void Input::QueueKey(KeyEvent key) {
  queuedKeys_.push_back(key);
}

void Input::QueueText(const std::string& utf8) {
  queuedText_ += utf8;
}

void Input::BeginFrame() {
  touches_.clear();
  // A touch lifted in the frame it came down in is lifted in the next one, so that every
  // element sees it down for a frame before it goes, as with a finger (a quick click, say).
  std::vector<Pending> later;
  std::vector<int> begunNow;
  for (const Pending& p : queuedTouches_) {
    const bool ending = p.phase == TouchPhase::Ended || p.phase == TouchPhase::Cancelled;
    // Once one event of a touch is put off, the later ones of that touch are too, which keeps
    // their order. Began, Ended, Began of id 1 queued together give Began in this frame, then
    // Ended and Began in the next.
    if (std::any_of(later.begin(), later.end(), [&](const Pending& l) { return l.id == p.id; }) ||
        (ending && std::find(begunNow.begin(), begunNow.end(), p.id) != begunNow.end())) {
      later.push_back(p);
      continue;
    }
    if (p.phase == TouchPhase::Began) begunNow.push_back(p.id);
    TouchEvent e;
    e.id = p.id;
    e.phase = p.phase;
    e.position = p.position;
    auto it = std::find_if(tracked_.begin(), tracked_.end(), [&](auto& t) { return t.id == p.id; });
    // A new touch, or one not tracked, starts at its own position with no movement. A tracked one
    // measures its delta from the last position, which moves along with each event: x going 10,
    // 14, 20 gives 4, then 6.
    if (p.phase == TouchPhase::Began || it == tracked_.end()) {
      e.startPosition = p.position;
    } else {
      e.startPosition = it->start;
      e.delta = p.position - it->last;
      it->last = p.position;
    }
    touches_.push_back(e);
  }
  // Replaces the queue with only the events put off, which come before anything queued for the
  // next frame.
  queuedTouches_ = std::move(later);
  // Swapping and then clearing drops the previous frame's keys while both lists keep their
  // storage.
  keys_.swap(queuedKeys_);
  queuedKeys_.clear();
  text_.swap(queuedText_);
  queuedText_.clear();
}

namespace {
const Input* CurrentInput() {
  Engine* e = Engine::TryCurrent();
  return e ? &e->GetInput() : nullptr;
}

// The frame's input as the scenes see it: none while a root holds it.
const Input* OpenInput() {
  const Input* in = CurrentInput();
  return in && !Input::Held() ? in : nullptr;
}
}  // namespace

bool Input::AnyKey(Key key) const {
  return std::any_of(keys_.begin(), keys_.end(), [&](const KeyEvent& k) { return k.key == key; });
}

const std::vector<TouchEvent>& Input::Touches() {
  // The result is a reference, so the empty answer needs an object that outlives the call.
  static const std::vector<TouchEvent> none;
  const Input* in = OpenInput();
  return in ? in->touches_ : none;
}

bool Input::KeyDown(Key key) {
  const Input* in = OpenInput();
  return in && in->AnyKey(key);
}

bool Input::CharacterDown(char c) {
  const Input* in = OpenInput();
  return in && std::any_of(in->keys_.begin(), in->keys_.end(), [&](const KeyEvent& k) {
           return k.key == Key::Character && k.character == c;
         });
}

const std::string& Input::TextEntered() {
  static const std::string none;
  const Input* in = OpenInput();
  return in ? in->text_ : none;
}

bool Input::Held() {
  const Input* in = CurrentInput();
  return in && in->held_;
}

bool Input::HeldKeyDown(Key key) {
  const Input* in = CurrentInput();
  // Answers only during a hold, the reverse of KeyDown, so a key press never reaches both sides.
  return in && in->held_ && in->AnyKey(key);
}

Component* Input::TouchTarget(int id) {
  const Input* in = CurrentInput();
  if (!in) return nullptr;
  for (const Tracked& t : in->tracked_)
    if (t.id == id) return t.target.Get();
  return nullptr;
}

int Input::FingersOnScreen() {
  const Input* in = CurrentInput();
  if (!in) return 0;
  // Ids are gathered without duplicates: finger 1 resting and finger 2 lifted this frame count as
  // 2.
  std::vector<int> ids;
  for (const Tracked& t : in->tracked_) ids.push_back(t.id);
  for (const TouchEvent& e : in->touches_)  // lifted this frame: no longer tracked
    if (std::find(ids.begin(), ids.end(), e.id) == ids.end()) ids.push_back(e.id);
  return static_cast<int>(ids.size());
}

}  // namespace engine
