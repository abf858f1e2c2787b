// The main-thread work queue of the game: code on any thread hands it an action or a sequence,
// and the dispatcher runs it during the next frame on the main thread.
#pragma once

#include <atomic>
#include <functional>

#include "config/action_queue.h"
#include "engine/core/component.h"
#include "engine/core/sequence.h"

namespace VelUtilities {

// Lives on a node named "Dispatcher" that survives scene changes, for the rest of the process.
// Initialise (or the first Instance) must run on the main thread; afterwards Instance and the
// Perform operations may be used from any thread. The queue is drained in the dispatcher's own
// per-frame update, apart from the engine's main-thread queue.
class VelDispatcher : public engine::Component {
 public:
  // Creates the dispatcher when there is none. Main thread; needs a current engine (without one
  // it logs "Dispatcher needs a running engine" and creates nothing).
  static void Initialise();
  // The dispatcher, created on first use; nullptr only when it cannot be created.
  static VelDispatcher* Instance();
  static bool IsAvailable();

  // Queues the action for the next frame's drain. Any thread; an empty action is ignored.
  void PerformActionOnMainThread(std::function<void()> action);
  // Queues the start of the sequence on the dispatcher's node, so it outlives scene changes.
  // Any thread; an empty sequence is ignored.
  void PerformCoroutineOnMainThread(engine::Sequence sequence);

  std::size_t PendingActions() const { return actionQueue.Pending(); }

 protected:
  void OnWake() override;
  void OnEnabled() override;
  void OnFrame(float dt) override;
  void OnDestroyed() override;

 private:
  config::ActionQueue actionQueue;
  inline static std::atomic<VelDispatcher*> instance{nullptr};
};

}  // namespace VelUtilities
