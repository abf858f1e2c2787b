// Resumable sequences: C++20 coroutines that wait on game time, frames, the end of a frame, a
// condition or another sequence. The engine's scheduler holds a running sequence; the component
// that started it owns it, and once that component is destroyed (with its node, say) the
// sequence is never resumed again. A nested sequence runs under its parent's owner.
//
// Why components write their sequences as static functions of `Self self` (a Ref to the
// component) rather than as member coroutines: a member coroutine keeps a raw `this` in its
// frame, which no test can read, and `this` is not always the owner (below).
//
// The guard rule. The scheduler resumes a sequence only while its owner is alive: after every
// wait, after a nested sequence it awaits (also one that ends at once), and never once the owner
// has gone. So a sequence never tests its own owner after a `co_await`. It tests, with the Ref it
// holds (`if (seat)`, `if (!panel) co_return`):
// - every other object it uses after a wait: a seat, a panel, another component, and `self`
//   wherever `self` is not the owner (a seat's sequence that the table's sequence awaits runs
//   under the table, so the seat may have gone);
// - its owner after a call in the same step that may destroy it (a scene load, a command that
//   closes the owner's panel), before touching it again.
// A Ref reads empty as soon as its target is destroyed, so a missed test is a skipped step rather
// than a use after free, as long as the test is there.
#pragma once

#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>

#include "engine/core/block_pool.h"

namespace engine {

class Scheduler;
struct SequenceState;

// What a suspended sequence is waiting for.
enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, Condition, Sequence };

class Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0.0;   // Seconds: game time to resume at
    long long frame = 0;  // NextFrame: frame number the wait was made in
    std::function<bool()> condition;
    std::shared_ptr<SequenceState> waitingOn;  // Sequence: the one awaited
    std::shared_ptr<SequenceState> state;      // this sequence's shared state
    Scheduler* scheduler = nullptr;
    std::shared_ptr<const struct LifeToken> owner;

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // Frames come from the pool: a hand runs dozens of sequences.
    static void* operator new(std::size_t bytes) { return BlockPool::Take(bytes); }
    static void operator delete(void* frame, std::size_t bytes) noexcept {
      BlockPool::Give(frame, bytes);
    }
  };

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Sequence& operator=(Sequence&& other) noexcept;
  ~Sequence();

  // Awaiting a sequence runs it under the same owner and resumes when it ends.
  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  NestedAwaiter operator co_await() && { return NestedAwaiter{Release()}; }

  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

// Shared between a running sequence, its handles and whoever waits on it.
struct SequenceState {
  bool done = false;
  Sequence::Handle handle;         // empty once finished or stopped
  std::coroutine_handle<> parent;  // a nested parent resumed directly when this one ends
};

// Lets the starter stop a sequence or wait for it; reads as done once it ends or is stopped.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(std::shared_ptr<SequenceState> state) : state_(std::move(state)) {}
  bool Done() const { return !state_ || state_->done; }
  bool Running() const { return !Done(); }
  const std::shared_ptr<SequenceState>& State() const { return state_; }

  struct Awaiter {
    std::shared_ptr<SequenceState> state;
    bool await_ready() const noexcept { return !state || state->done; }
    void await_suspend(Sequence::Handle h) noexcept {
      h.promise().wait = WaitKind::Sequence;
      h.promise().waitingOn = state;
    }
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const { return Awaiter{state_}; }

 private:
  std::shared_ptr<SequenceState> state_;
};

// --- the waits -------------------------------------------------------------------------------

// Resumes once the given seconds of game time have passed (zero or less: next frame).
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes in the sequence pass of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes at the end of the current frame, after every update and before rendering.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept { h.promise().wait = WaitKind::EndOfFrame; }
  void await_resume() const noexcept {}
};

// Resumes in the first sequence pass where the condition holds (checked once per frame).
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Sequence::Handle h) {
    h.promise().wait = WaitKind::Condition;
    h.promise().condition = std::move(condition);
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
