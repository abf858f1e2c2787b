#include "engine/core/scheduler.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "engine/core/block_pool.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Frames advance time in steps that do not add up exactly; a wait due within this is due now.
constexpr double kTimeSlack = 1e-7;
}  // namespace

// --- Sequence (the coroutine type) ----------------------------------------------------------

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();  // never started
}

void Sequence::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Sequence stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("Sequence stopped by an exception");
  }
}

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (!p.state) return std::noop_coroutine();
  p.state->done = true;
  std::coroutine_handle<> parent = p.state->parent;
  p.state->parent = {};
  const bool ownerAlive = p.owner && p.owner->alive;
  if (parent && ownerAlive) {
    auto typed = Handle::from_address(parent.address());
    typed.promise().wait = WaitKind::None;
    typed.promise().waitingOn.reset();
    return parent;  // a nested sequence ends: its parent carries on right away
  }
  return std::noop_coroutine();
}

bool Sequence::NestedAwaiter::await_suspend(Handle parent) {
  Scheduler* scheduler = parent.promise().scheduler;
  if (!scheduler) {
    child.destroy();
    return false;
  }
  scheduler->StartNested(child, parent);
  // The child may already have finished and resumed nothing: carry on without suspending, unless
  // it destroyed the owner on its way; the parent then stays suspended and the next pass ends it.
  const Sequence::promise_type& p = parent.promise();
  const bool childDone = p.wait == WaitKind::Sequence && p.waitingOn && p.waitingOn->done;
  return !(childDone && p.owner && p.owner->alive);
}

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = WaitKind::Seconds;
  const double now = p.scheduler ? p.scheduler->GetClock().now : 0.0;
  p.until = now + seconds;
  p.frame = p.scheduler ? p.scheduler->GetClock().frame : 0;
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = WaitKind::NextFrame;
  p.frame = p.scheduler ? p.scheduler->GetClock().frame : 0;
}

// --- Scheduler --------------------------------------------------------------------------------

Scheduler::~Scheduler() {
  for (auto& state : running_)
    if (state->handle) {
      state->handle.destroy();
      state->handle = {};
      state->done = true;
    }
}

void Scheduler::Register(const std::shared_ptr<SequenceState>& state) {
  running_.push_back(state);
}

SequenceHandle Scheduler::Start(Sequence sequence, std::shared_ptr<const LifeToken> owner) {
  Sequence::Handle h = sequence.Release();
  if (!h) return {};
  auto state = std::allocate_shared<SequenceState>(PoolAllocator<SequenceState>());
  state->handle = h;
  h.promise().state = state;
  h.promise().scheduler = this;
  h.promise().owner = std::move(owner);
  Register(state);
  Resume(*state);
  return SequenceHandle(state);
}

void Scheduler::StartNested(Sequence::Handle child, Sequence::Handle parent) {
  auto state = std::allocate_shared<SequenceState>(PoolAllocator<SequenceState>());
  state->handle = child;
  state->parent = parent;
  child.promise().state = state;
  child.promise().scheduler = this;
  child.promise().owner = parent.promise().owner;
  parent.promise().wait = WaitKind::Sequence;
  parent.promise().waitingOn = state;
  Register(state);
  Resume(*state);
}

void Scheduler::Resume(SequenceState& state) {
  Sequence::Handle h = state.handle;
  if (!h) return;
  auto& p = h.promise();
  // A parent can end inside its nested child's resume; its frame is then done, not suspended.
  if (h.done() || !p.owner || !p.owner->alive) {
    Finish(state);
    return;
  }
  p.wait = WaitKind::None;
  p.condition = nullptr;
  h.resume();
  if (h.done()) Finish(state);
}

void Scheduler::Finish(SequenceState& state) {
  if (!state.handle) return;
  Sequence::Handle h = state.handle;
  state.handle = {};
  state.done = true;
  state.parent = {};
  // A nested child of this one is stopped with it; a sequence awaited by handle carries on.
  auto child = h.promise().waitingOn;
  h.destroy();
  if (child && child->handle && child->parent) {
    child->parent = {};
    Finish(*child);
  }
}

void Scheduler::Stop(const std::shared_ptr<SequenceState>& state) {
  if (!state || !state->handle) return;
  // Stopping a nested child lets its parent carry on from the next pass, as after an end.
  if (state->parent) {
    auto parent = Sequence::Handle::from_address(state->parent.address());
    state->parent = {};
    parent.promise().waitingOn = state;  // done below: the parent's wait is over
  }
  Finish(*state);
  if (!inPass_) Compact();
}

void Scheduler::StopOwnedBy(const LifeToken* owner) {
  for (auto& state : running_)
    if (state->handle && state->handle.promise().owner.get() == owner) Finish(*state);
  if (!inPass_) Compact();
}

bool Scheduler::Ready(const Sequence::promise_type& p) const {
  switch (p.wait) {
    case WaitKind::None: return true;
    case WaitKind::Seconds: return clock_.frame > p.frame && clock_.now + kTimeSlack >= p.until;
    case WaitKind::NextFrame: return clock_.frame > p.frame;
    case WaitKind::Condition: return !p.condition || p.condition();
    case WaitKind::Sequence: return !p.waitingOn || p.waitingOn->done;
    case WaitKind::EndOfFrame: return false;
  }
  return false;
}

void Scheduler::RunPass() {
  inPass_ = true;
  const std::size_t count = running_.size();  // sequences started during the pass wait a frame
  // running_ keeps every state alive through the pass (it is compacted only after it), so a
  // plain pointer is enough even when a resumed sequence starts another and the vector grows.
  for (std::size_t i = 0; i < count; ++i) {
    SequenceState* state = running_[i].get();
    if (!state->handle) continue;
    auto& p = state->handle.promise();
    if (state->handle.done() || !p.owner || !p.owner->alive) {
      Finish(*state);
      continue;
    }
    // Nested children resume their parent themselves when they end.
    if (p.wait == WaitKind::Sequence && p.waitingOn && !p.waitingOn->done) continue;
    if (Ready(p)) Resume(*state);
  }
  inPass_ = false;
  Compact();
}

void Scheduler::RunEndOfFrame() {
  inPass_ = true;
  const std::size_t count = running_.size();
  for (std::size_t i = 0; i < count; ++i) {
    SequenceState* state = running_[i].get();
    if (state->handle && state->handle.promise().wait == WaitKind::EndOfFrame) Resume(*state);
  }
  inPass_ = false;
  Compact();
}

void Scheduler::Compact() {
  std::erase_if(running_, [](const auto& s) { return !s->handle; });
}

std::size_t Scheduler::RunningCount() const {
  return static_cast<std::size_t>(
      std::count_if(running_.begin(), running_.end(), [](const auto& s) { return s->handle; }));
}

void Scheduler::CallLater(std::shared_ptr<const LifeToken> owner, const void* key,
                          const std::string& name, double seconds, std::function<void()> fn) {
  calls_.push_back(
      {std::move(owner), key, name, clock_.now + seconds, clock_.frame, std::move(fn)});
}

void Scheduler::CancelCall(const void* key, const std::string& name) {
  std::erase_if(calls_, [&](const Call& c) { return c.key == key && c.name == name; });
}

bool Scheduler::IsCallPending(const void* key, const std::string& name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return c.key == key && c.name == name && c.owner && c.owner->alive;
  });
}

void Scheduler::RunDueCalls() {
  std::erase_if(calls_, [](const Call& c) { return !c.owner || !c.owner->alive; });
  std::vector<Call> due;
  for (auto it = calls_.begin(); it != calls_.end();) {
    if (clock_.frame > it->frame && clock_.now + kTimeSlack >= it->due) {
      due.push_back(std::move(*it));
      it = calls_.erase(it);
    } else {
      ++it;
    }
  }
  std::stable_sort(due.begin(), due.end(),
                   [](const Call& a, const Call& b) { return a.due < b.due; });
  for (Call& call : due)
    if (call.owner && call.owner->alive) call.fn();
}

}  // namespace engine
