// The main-thread queue: posts from many threads run on the main thread, in posting order.
#include "engine/core/main_thread.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"

using namespace engine;

TEST(MainThreadQueue, WorkerPostsRunInOrderOnTheMainThreadDuringAFrame) {
  Engine engine;
  HeadlessRunner run(engine);
  const auto mainId = std::this_thread::get_id();
  constexpr int kThreads = 8, kEach = 500;
  std::vector<std::vector<int>> seen(kThreads);
  bool offMain = false;
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i)
        MainThread().Post([&, t, i] {
          offMain |= std::this_thread::get_id() != mainId;
          seen[t].push_back(i);
        });
    });
  for (auto& w : workers) w.join();
  run.Frame();
  EXPECT_FALSE(offMain);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kEach));
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i);
  }
  // What an action posts runs in the same drain, after what was already queued.
  std::vector<int> order;
  MainThread().Post([&] {
    order.push_back(1);
    MainThread().Post([&] { order.push_back(3); });
  });
  MainThread().Post([&] { order.push_back(2); });
  run.Frame();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(MainThread().Pending(), 0u);
}
