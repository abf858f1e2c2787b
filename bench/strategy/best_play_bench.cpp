// The best-play engine: building a table's memo (at most 150 ms), and the values of one
// position at the table, from a prepared memo and from a cold one (at most 1 ms).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <vector>

#include "model/best_play.h"

namespace {

using VelModel::BestPlay;
using VelModel::BestPlayPosition;
using VelModel::VelCard;
using VelModel::VelCardSuit;

VelCard C(int rank) {
  return VelCard(VelCardSuit::Clubs, rank);
}

// Decisions as the table shows them: openings, a hand after hits, a pair, insurance, and both
// hands of a split.
std::vector<BestPlayPosition> Positions() {
  std::vector<BestPlayPosition> all;
  auto add = [&](std::vector<VelCard> hand, int up, auto change) {
    BestPlayPosition p;
    p.hand = std::move(hand);
    p.dealerUp = C(up);
    p.stake = 100;
    p.canDouble = true;
    change(p);
    all.push_back(p);
  };
  auto none = [](BestPlayPosition&) {};
  add({C(10), C(2)}, 10, none);
  add({C(9), C(7)}, 7, none);
  add({C(1), C(6)}, 5, none);
  add({C(2), C(3), C(4), C(2)}, 6, none);
  add({C(8), C(8)}, 9, [](BestPlayPosition& p) { p.canSplit = true; });
  add({C(10), C(6)}, 1, [](BestPlayPosition& p) { p.insuranceOffered = true; });
  add({C(8), C(3)}, 10, [](BestPlayPosition& p) {
    p.split = true;
    p.playingFirstSplitHand = true;
    p.otherHand = {C(8), C(10)};
  });
  add({C(8), C(9)}, 10, [](BestPlayPosition& p) {
    p.split = true;
    p.otherHand = {C(8), C(2), C(10)};
    p.canDouble = false;
  });
  return all;
}

// Heap bytes in use, mapped blocks included.
double HeapBytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

// Also the memory a table's memo holds once built (at most 16 MB: the hint at the table keeps
// one).
void BM_PrepareTable(benchmark::State& state) {
  double held = 0;
  for (auto _ : state) {
    const double before = HeapBytes();
    BestPlay engine(static_cast<int>(state.range(0)));
    engine.Prepare();
    held = HeapBytes() - before;
    benchmark::DoNotOptimize(engine.MemoSize());
  }
  state.SetLabel("decks");
  state.counters["memo_MB"] = held / 1e6;
}
BENCHMARK(BM_PrepareTable)->Arg(1)->Arg(2)->Arg(6)->Arg(8)->Unit(benchmark::kMillisecond);

// One position, the table's memo built at its start.
void BM_PositionPrepared(benchmark::State& state) {
  BestPlay engine(static_cast<int>(state.range(0)));
  engine.Prepare();
  const auto positions = Positions();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine.Evaluate(positions[i]));
    i = (i + 1) % positions.size();
  }
}
BENCHMARK(BM_PositionPrepared)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

// One position with nothing valued before it (the worst a first question can cost).
void BM_PositionCold(benchmark::State& state) {
  const auto positions = Positions();
  std::size_t i = 0;
  for (auto _ : state) {
    BestPlay engine(static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(engine.Evaluate(positions[i]));
    i = (i + 1) % positions.size();
  }
}
BENCHMARK(BM_PositionCold)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
