/*
 * Builds a callback from an owner with a name, a component with a name, or a plain function, and
 * compares two of them. Identity is stored apart from the call, because std::function offers no
 * equality between two callables.
 */
#include "config/event_callback.h"

namespace config {

EventCallback::EventCallback(const void* owner, std::string operation, std::function<void()> call)
    : owner_(owner),
      operation_(std::make_shared<OperationOf<std::string>>(std::move(operation))),
      call_(std::move(call)) {}

EventCallback::EventCallback(const engine::Component* owner, std::string operation,
                             std::function<void()> call)
    : owner_(CompleteObject(owner)),
      operation_(std::make_shared<OperationOf<std::string>>(std::move(operation))),
      life_(owner ? owner->Life() : nullptr) {
  // An empty call leaves call_ empty; wrapping it would make operator bool true with nothing to
  // run.
  if (owner && call)
    call_ = [target = engine::Ref<const engine::Component>(owner), call = std::move(call)] {
      if (target) call();
    };
}

EventCallback::EventCallback(void (*function)())
    : operation_(std::make_shared<OperationOf<void (*)()>>(function)) {
  if (function) call_ = function;
}

bool EventCallback::SameAs(const EventCallback& other) const {
  if (owner_ != other.owner_) return false;
  // Two callbacks without an operation are equal; one with and one without are not.
  if (!operation_ || !other.operation_) return !operation_ && !other.operation_;
  return operation_->Equals(*other.operation_);
}

}  // namespace config
