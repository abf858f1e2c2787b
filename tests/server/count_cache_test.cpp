// The list totals kept for a while: one count per query however many ask at once, and
// expired totals counted again without holding up the lists that find them.
#include "server/count_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace {

using server::CountCache;

server::ListQuery Lobby() {
  server::ListQuery q;
  q.game = "orvanta";
  q.table = "highscores";
  q.fields = {{"online", "1"}};
  return q;
}

TEST(CountCache, OnlyTheFirstOfManyCountsAndTheOthersGetItsTotal) {
  CountCache cache(std::chrono::seconds(10));
  const auto first = cache.Find(Lobby(), CountCache::Clock::now());
  ASSERT_TRUE(first.count);
  EXPECT_FALSE(first.total);

  std::atomic<int> toldToCount{0};
  std::vector<std::future<std::optional<std::int64_t>>> others;
  for (int i = 0; i < 6; ++i) {
    others.push_back(std::async(std::launch::async, [&] {
      const auto lookup = cache.Find(Lobby(), CountCache::Clock::now());
      if (lookup.count) ++toldToCount;
      return lookup.total;
    }));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // they wait for the count
  cache.Store(Lobby(), 42, CountCache::Clock::now());
  for (auto& other : others) EXPECT_EQ(other.get(), 42);
  EXPECT_EQ(toldToCount.load(), 0);
}

TEST(CountCache, AnExpiredTotalIsCountedAgainBehindTheLists) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> counts{0};
  CountCache cache(std::chrono::milliseconds(20), [&](const server::ListQuery&) {
    released.wait();  // a slow count
    return server::Expected<std::int64_t>(100 + ++counts);
  });
  const auto stored = CountCache::Clock::now();
  ASSERT_TRUE(cache.Find(Lobby(), stored).count);
  cache.Store(Lobby(), 7, stored);

  const auto later = stored + std::chrono::milliseconds(40);  // past the lifetime
  for (int i = 0; i < 3; ++i) {  // expired: still answered at once, with the old total
    const auto lookup = cache.Find(Lobby(), later);
    EXPECT_FALSE(lookup.count);
    EXPECT_EQ(lookup.total, 7);
  }
  release.set_value();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::optional<std::int64_t> total;
  while ((total = cache.Find(Lobby(), later).total) == 7 &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_GE(total.value_or(0), 101);
  EXPECT_GE(counts.load(), 1);
}

}  // namespace
