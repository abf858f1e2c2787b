// Guarded references: a handle to a node or component that reads empty when it was never set or
// when its target has been destroyed. Every "wired in the scene" reference of the game uses it.
#pragma once

#include <memory>

#include "engine/core/block_pool.h"

namespace engine {

// Shared by an object and every reference to it; the object marks it dead when destroyed.
struct LifeToken {
  bool alive = true;
};

// The life of a node or component as its references see it. The token is made the first time
// someone holds a reference, so that objects nobody refers to cost no allocation.
class Lifetime {
 public:
  bool Destroyed() const { return destroyed_; }
  std::shared_ptr<const LifeToken> Token() const {
    if (!token_) {
      token_ = std::allocate_shared<LifeToken>(PoolAllocator<LifeToken>());
      token_->alive = !destroyed_;
    }
    return token_;
  }
  // The token if one was ever made, else null.
  const LifeToken* MadeToken() const { return token_.get(); }
  void MarkDestroyed() {
    destroyed_ = true;
    if (token_) token_->alive = false;
  }

 private:
  mutable std::shared_ptr<LifeToken> token_;
  bool destroyed_ = false;  // what the token says, kept here because every frame reads it
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): reads like a null pointer
  Ref(T* target) : target_(target), token_(target ? target->Life() : nullptr) {}  // NOLINT

  template <class U>
  Ref(const Ref<U>& other)
      : target_(other.Get()), token_(other.Get() ? other.Get()->Life() : nullptr) {}  // NOLINT

  T* Get() const { return (token_ && token_->alive) ? target_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  void Reset() {
    target_ = nullptr;
    token_.reset();
  }

 private:
  T* target_ = nullptr;
  std::shared_ptr<const LifeToken> token_;
};

}  // namespace engine
