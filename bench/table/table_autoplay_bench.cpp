// The autoplay through the real table scene, 100,000 hands on one core. Target: at least
// 5,000 hands per second. The counter "hands_per_second" is the figure to read.
#include <benchmark/benchmark.h>

#include "table/autoplay/autoplay.h"

namespace {

void BM_Autoplay(benchmark::State& state) {
  table::AutoplayOptions options;
  options.hands = static_cast<int>(state.range(0));
  options.seed = 2024;
  options.minimumBet = 5;
  options.startingChips = 10'000'000;
  table::AutoplaySummary summary;
  for (auto _ : state) summary = table::RunAutoplay(options);
  state.counters["hands"] = summary.hands;
  state.counters["hands_per_second"] = summary.handsPerSecond;
  state.counters["frames_per_hand"] =
      summary.hands > 0 ? static_cast<double>(summary.frames) / summary.hands : 0.0;
  if (summary.hands != options.hands)
    state.SkipWithError("the autoplay stopped early");
  else if (summary.handsPerSecond < 5000)
    state.SkipWithError("below 5,000 hands per second");
}
BENCHMARK(BM_Autoplay)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
