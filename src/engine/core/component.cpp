/*
 * Runs the lifecycle steps of a component behind flags, so that Node and Engine may ask for a step
 * repeatedly and its hook still runs only when due. Enabling wakes the component first and queues
 * its start with the engine, which later calls back into RunStart. Sequences and delayed calls are
 * handed to the current engine's scheduler under the component's life token; without an engine
 * they do nothing.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/node.h"

namespace engine {

Component::Component() = default;

Component::~Component() {
  life_.MarkDestroyed();
  if (engine_) engine_->Forget(*this);
}

void Component::OnFrame(float /*dt*/) {
  // An override that calls this base version gives up its own updates too.
  wantsFrame_ = false;
}

void Component::OnFixedStep(float /*dt*/) {
  wantsFixedStep_ = false;
}

bool Component::EnabledOnActiveNode() const {
  return enabled_ && node_ && !Destroyed() && node_->ActiveWithParents();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (enabled)
    RunEnableIfActive();
  else
    RunDisableIfEnabled();
}

void Component::RunWake() {
  if (woken_ || Destroyed()) return;
  woken_ = true;
  OnWake();
}

void Component::RunEnableIfActive() {
  if (!enabled_ || enableSent_ || Destroyed() || !node_ || !node_->Live() ||
      !node_->ActiveWithParents())
    return;
  RunWake();
  enableSent_ = true;
  OnEnabled();
  // A component disabled and enabled again before its start is queued twice; the second RunStart
  // finds started_ set and returns.
  if (!started_ && Engine::TryCurrent()) Engine::Current().QueueStart(*this);
}

void Component::RunDisableIfEnabled() {
  if (!enableSent_) return;
  enableSent_ = false;
  OnDisabled();
}

void Component::RunStart() {
  // Disabled since it was queued: the start is skipped, and the next enabling queues it again.
  if (started_ || !enableSent_ || Destroyed()) return;
  started_ = true;
  OnStart();
}

void Component::RunDestroy() {
  if (Destroyed()) return;
  RunDisableIfEnabled();
  if (woken_) OnDestroyed();
  // Marked last, so OnDisabled and OnDestroyed still see a component that is not destroyed.
  life_.MarkDestroyed();
}

SequenceHandle Component::StartSequence(Sequence sequence) {
  Engine* engine = Engine::TryCurrent();
  if (!engine || Destroyed()) return {};
  return engine->Sequences().Start(std::move(sequence), Life());
}

void Component::StopSequence(const SequenceHandle& handle) {
  if (Engine* engine = Engine::TryCurrent()) engine->Sequences().Stop(handle.State());
}

void Component::StopAllSequences() {
  const LifeToken* token = life_.MadeToken();
  if (!token) return;  // nothing was ever started under this component
  if (Engine* engine = Engine::TryCurrent()) engine->Sequences().StopOwnedBy(token);
}

void Component::CallLater(const std::string& name, double seconds, std::function<void()> fn) {
  if (Engine* engine = Engine::TryCurrent())
    engine->Sequences().CallLater(Life(), this, name, seconds, std::move(fn));
}

void Component::CancelCall(const std::string& name) {
  if (Engine* engine = Engine::TryCurrent()) engine->Sequences().CancelCall(this, name);
}

bool Component::IsCallPending(const std::string& name) const {
  Engine* engine = Engine::TryCurrent();
  return engine && engine->Sequences().IsCallPending(this, name);
}

}  // namespace engine
