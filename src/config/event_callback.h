// A listener of the event bus: a parameterless call that carries its identity, the owner object
// and the operation, so that an equal callback built later names the same listener.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace config {

// Identity is (owner, operation). The operation is one of
//   - a member function of the owner:       EventCallback::Member(this, &Menu::OnRewarded)
//   - a name the owner picks for a lambda:  EventCallback(this, "OnRewarded", [this] { ... })
//   - a free or static function (no owner): EventCallback(&ReloadLevels)
// Polymorphic owners (components, controllers) are compared as complete objects, so a pointer
// to any base of the same object matches; other owners are compared as the pointer given.
// When the owner is a component the call is skipped once the component has been destroyed, so a
// listener that missed its unsubscribe can never run on a dead object.
class EventCallback {
 public:
  EventCallback() = default;
  EventCallback(const void* owner, std::string operation, std::function<void()> call);
  EventCallback(const engine::Component* owner, std::string operation, std::function<void()> call);
  explicit EventCallback(void (*function)());

  template <class T>
  static EventCallback Member(T* owner, void (T::*method)());

  // False for a callback with nothing to call (a null function, owner or method).
  explicit operator bool() const { return static_cast<bool>(call_); }
  void operator()() const {
    if (call_) call_();
  }
  bool SameAs(const EventCallback& other) const;
  // The owner is a component that has been destroyed: the callback will never run again.
  bool Expired() const { return life_ && !life_->alive; }

 private:
  struct Operation {
    virtual ~Operation() = default;
    virtual bool Equals(const Operation& other) const = 0;
  };
  template <class Key>
  struct OperationOf final : Operation {
    explicit OperationOf(Key k) : key(std::move(k)) {}
    bool Equals(const Operation& other) const override {
      const auto* same = dynamic_cast<const OperationOf*>(&other);
      return same && same->key == key;
    }
    Key key;
  };

  EventCallback(const void* owner, std::shared_ptr<const Operation> operation,
                std::function<void()> call, std::shared_ptr<const engine::LifeToken> life = nullptr)
      : owner_(owner),
        operation_(std::move(operation)),
        call_(std::move(call)),
        life_(std::move(life)) {}

  template <class T>
  static const void* CompleteObject(T* p) {
    if constexpr (std::is_polymorphic_v<T>)
      return dynamic_cast<const void*>(p);
    else
      return static_cast<const void*>(p);
  }

  const void* owner_ = nullptr;
  std::shared_ptr<const Operation> operation_;
  std::function<void()> call_;
  std::shared_ptr<const engine::LifeToken> life_;  // a component owner's
};

template <class T>
EventCallback EventCallback::Member(T* owner, void (T::*method)()) {
  if (!owner || !method) return {};
  std::function<void()> call;
  std::shared_ptr<const engine::LifeToken> life;
  if constexpr (std::is_base_of_v<engine::Component, T>) {
    call = [target = engine::Ref<T>(owner), method] {
      if (T* alive = target.Get()) (alive->*method)();
    };
    life = owner->Life();
  } else {
    call = [owner, method] { (owner->*method)(); };
  }
  return EventCallback(CompleteObject(owner), std::make_shared<OperationOf<void (T::*)()>>(method),
                       std::move(call), std::move(life));
}

}  // namespace config
