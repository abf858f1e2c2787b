// The sequences' block pool: blocks come back to the size they were given for, are whole and
// apart from each other, and a block given on another thread is not lost.
#include "engine/core/block_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>
#include <vector>

using engine::BlockPool;

namespace {

TEST(BlockPool, BlocksAreReusedForTheirSizeAndNeverShared) {
  struct Case {
    const char* what;
    std::size_t bytes;
  };
  const Case cases[] = {{"tiny", 1},
                        {"a state", 40},
                        {"a frame", 300},
                        {"the largest pooled", 2048},
                        {"beyond the pool", 5000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<void*> taken;
    for (int i = 0; i < 8; ++i) {
      void* b = BlockPool::Take(c.bytes);
      std::memset(b, i, c.bytes);  // the whole size is usable
      taken.push_back(b);
    }
    EXPECT_EQ(std::set<void*>(taken.begin(), taken.end()).size(), taken.size());
    for (void* b : taken) BlockPool::Give(b, c.bytes);
    std::vector<void*> again;
    for (int i = 0; i < 8; ++i) again.push_back(BlockPool::Take(c.bytes));
    if (c.bytes <= 2048) {
      EXPECT_EQ(std::set<void*>(again.begin(), again.end()),
                std::set<void*>(taken.begin(), taken.end()));
    }
    for (void* b : again) BlockPool::Give(b, c.bytes);
  }
}

TEST(BlockPool, ABlockTakenOnOneThreadCanBeGivenOnAnother) {
  void* block = BlockPool::Take(200);
  std::thread other([block] {
    BlockPool::Give(block, 200);
    void* mine = BlockPool::Take(200);
    EXPECT_EQ(mine, block) << "kept by the thread it was given on";
    BlockPool::Give(mine, 200);
  });
  other.join();
  void* next = BlockPool::Take(200);
  std::memset(next, 0, 200);
  BlockPool::Give(next, 200);
}

}  // namespace
