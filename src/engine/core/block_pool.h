// Recycled small blocks for what sequences are made of (coroutine frames and their shared
// states): a hand starts and ends dozens of sequences, and the blocks one hand gives back are
// the ones the next hand takes, instead of a trip through the general allocator each time.
#pragma once

#include <cstddef>
#include <new>

namespace engine {

class BlockPool {
 public:
  // A block of at least the given size; blocks above the largest size class come from the
  // general allocator. Each thread keeps its own blocks.
  static void* Take(std::size_t bytes);
  // Gives back a block taken with the same size (from any thread).
  static void Give(void* block, std::size_t bytes) noexcept;
};

// An allocator over the pool, for std::allocate_shared.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)
  T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Take(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { BlockPool::Give(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace engine
