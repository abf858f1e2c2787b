// The autoplay through the real table scene, 100,000 hands on one core. Targets: at least
// 100,000 hands per second and at most 60 heap allocations a hand. The counters
// "hands_per_second" and "allocations_per_hand" are the figures to read; the allocations are
// those of the long run less those of a short one, so the table's start-up does not count.
#include <benchmark/benchmark.h>

#include "support/allocation_counter.h"
#include "table/autoplay/autoplay.h"

namespace {

constexpr int kShortRun = 1000;

table::AutoplaySummary Play(int hands) {
  table::AutoplayOptions options;
  options.hands = hands;
  options.seed = 2024;
  options.minimumBet = 5;
  options.startingChips = 10'000'000;
  return table::RunAutoplay(options);
}

void BM_Autoplay(benchmark::State& state) {
  const int hands = static_cast<int>(state.range(0));
  table::AutoplaySummary summary;
  double allocationsPerHand = 0.0;
  for (auto _ : state) {
    const std::uint64_t before = bench::AllocationCount();
    Play(kShortRun);
    const std::uint64_t afterShort = bench::AllocationCount();
    summary = Play(hands);
    const std::uint64_t afterLong = bench::AllocationCount();
    allocationsPerHand =
        (static_cast<double>(afterLong - afterShort) - static_cast<double>(afterShort - before)) /
        (hands - kShortRun);
  }
  state.counters["hands"] = summary.hands;
  state.counters["hands_per_second"] = summary.handsPerSecond;
  state.counters["allocations_per_hand"] = allocationsPerHand;
  state.counters["frames_per_hand"] =
      summary.hands > 0 ? static_cast<double>(summary.frames) / summary.hands : 0.0;
  if (summary.hands != hands)
    state.SkipWithError("the autoplay stopped early");
  else if (summary.handsPerSecond < 5000)
    state.SkipWithError("below 5,000 hands per second");
}
BENCHMARK(BM_Autoplay)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
