/*
 * Passes work from other threads to one component, which drains it every frame. The static pointer
 * decides which dispatcher counts: OnWake claims it, OnEnabled removes a component that does not
 * hold it, and OnDestroyed gives it up.
 */
#include "config/dispatcher.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/node.h"

namespace VelUtilities {

void VelDispatcher::Initialise() {
  if (instance.load() != nullptr) return;
  engine::Engine* engine = engine::Engine::TryCurrent();
  if (!engine) {
    engine::Log::Error("Dispatcher needs a running engine");
    return;
  }
  engine::Node& node = engine->CreateRoot("Dispatcher");
  node.KeepAcrossScenes();
  VelDispatcher& dispatcher = node.AddComponent<VelDispatcher>();
  instance.store(&dispatcher);
}

VelDispatcher* VelDispatcher::Instance() {
  if (VelDispatcher* existing = instance.load()) return existing;
  Initialise();
  // Still null when Initialise found no engine, so callers must check.
  return instance.load();
}

bool VelDispatcher::IsAvailable() {
  return instance.load() != nullptr;
}

void VelDispatcher::PerformActionOnMainThread(std::function<void()> action) {
  actionQueue.Push(std::move(action));
}

void VelDispatcher::PerformCoroutineOnMainThread(engine::Sequence sequence) {
  const engine::Sequence::Handle handle = sequence.Release();
  if (!handle) return;
  // Sequences move but do not copy, and queued actions must copy: share the one coroutine.
  auto shared = std::make_shared<engine::Sequence>(handle);
  actionQueue.Push([this, shared] { StartSequence(std::move(*shared)); });
}

void VelDispatcher::OnWake() {
  VelDispatcher* none = nullptr;
  // Succeeds only while the pointer is null, so a second dispatcher cannot displace the first.
  instance.compare_exchange_strong(none, this);
}

void VelDispatcher::OnEnabled() {
  // Only the first dispatcher stays; one added later (by a scene, say) removes itself.
  if (instance.load() != this) GetNode().DestroyComponent(*this);
}

void VelDispatcher::OnFrame(float /*dt*/) {
  actionQueue.Drain();
}

void VelDispatcher::OnDestroyed() {
  VelDispatcher* self = this;
  // Clears the pointer only if it names this object; a duplicate removing itself leaves the first
  // one reachable.
  instance.compare_exchange_strong(self, nullptr);
}

}  // namespace VelUtilities
