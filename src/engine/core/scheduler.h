// Runs the resumable sequences and the named delayed calls of one engine, against its clock.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/ref.h"
#include "engine/core/sequence.h"

namespace engine {

class Scheduler {
 public:
  explicit Scheduler(const Clock& clock) : clock_(clock) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  const Clock& GetClock() const { return clock_; }

  // Runs the sequence at once up to its first wait; it stops when the owner's token dies.
  SequenceHandle Start(Sequence sequence, std::shared_ptr<const LifeToken> owner);
  // Registers a nested sequence awaited by parent and runs it to its first wait.
  void StartNested(Sequence::Handle child, Sequence::Handle parent);
  void Stop(const std::shared_ptr<SequenceState>& state);
  void StopOwnedBy(const LifeToken* owner);

  // Resumes every sequence whose wait is over (seconds, next frame, condition, sequence).
  void RunPass();
  // Resumes the sequences waiting for the end of the frame.
  void RunEndOfFrame();
  std::size_t RunningCount() const;

  void CallLater(std::shared_ptr<const LifeToken> owner, const void* key, const std::string& name,
                 double seconds, std::function<void()> fn);
  void CancelCall(const void* key, const std::string& name);
  bool IsCallPending(const void* key, const std::string& name) const;
  void RunDueCalls();

 private:
  void Register(const std::shared_ptr<SequenceState>& state);
  void Resume(SequenceState& state);
  bool Ready(const Sequence::promise_type& p) const;
  void Finish(SequenceState& state);
  void Compact();

  const Clock& clock_;
  std::vector<std::shared_ptr<SequenceState>> running_;
  bool inPass_ = false;

  struct Call {
    std::shared_ptr<const LifeToken> owner;
    const void* key;
    std::string name;
    double due;
    long long frame;
    std::function<void()> fn;
  };
  std::vector<Call> calls_;
};

}  // namespace engine
