#include "engine/core/block_pool.h"

#include <array>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ORVANTA_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ORVANTA_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ORVANTA_POISON(p, n) ((void)(p), (void)(n))
#define ORVANTA_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

namespace {
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 32;  // blocks up to 2 KiB
// Blocks kept per class at most: what a burst gives back beyond that goes to the allocator.
constexpr int kKeptPerClass = 256;

struct FreeBlock {
  FreeBlock* next;
};

std::size_t ClassOf(std::size_t bytes) {
  return (bytes + kGrain - 1) / kGrain;  // 1 .. kClasses for pooled sizes
}

// Set once this thread's lists are gone (at its exit): later gifts go to the allocator.
thread_local bool t_listsGone = false;

struct Lists {
  std::array<FreeBlock*, kClasses + 1> head{};
  std::array<int, kClasses + 1> count{};
  ~Lists() {
    for (std::size_t c = 1; c <= kClasses; ++c)
      while (FreeBlock* b = head[c]) {
        ORVANTA_UNPOISON(b, c * kGrain);
        head[c] = b->next;
        ::operator delete(b);
      }
    t_listsGone = true;
  }
};

Lists* ThreadLists() {
  if (t_listsGone) return nullptr;
  thread_local Lists lists;
  return &lists;
}
}  // namespace

void* BlockPool::Take(std::size_t bytes) {
  const std::size_t c = ClassOf(bytes);
  if (c == 0 || c > kClasses) return ::operator new(bytes);
  Lists* lists = ThreadLists();
  FreeBlock* b = lists ? lists->head[c] : nullptr;
  if (!b) return ::operator new(c* kGrain);
  ORVANTA_UNPOISON(b, c * kGrain);
  lists->head[c] = b->next;
  --lists->count[c];
  return b;
}

void BlockPool::Give(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  const std::size_t c = ClassOf(bytes);
  if (c == 0 || c > kClasses) {
    ::operator delete(block);
    return;
  }
  Lists* lists = ThreadLists();
  if (!lists || lists->count[c] >= kKeptPerClass) {
    ::operator delete(block);
    return;
  }
  auto* b = static_cast<FreeBlock*>(block);
  b->next = lists->head[c];
  lists->head[c] = b;
  ++lists->count[c];
  ORVANTA_POISON(b, c * kGrain);
}

}  // namespace engine
