// The committed shuffle of one hand (at most 2 µs at one deck), in the form the table uses
// (the shoe's storage reused) and in the verifier's (a new shoe each time), and the commitment.
#include <benchmark/benchmark.h>

#include "model/deck.h"
#include "model/fairness/committed_shoe.h"

namespace {

VelModel::VelHandSeeds Seeds() {
  VelModel::VelHandSeeds seeds;
  for (std::size_t i = 0; i < seeds.secret.size(); ++i)
    seeds.secret[i] = static_cast<std::uint8_t>(i * 31 + 5);
  seeds.playerSeed = "5f3c9a01d2e4b687";
  return seeds;
}

void BM_ShuffleInPlace(benchmark::State& state) {
  VelModel::VelHandSeeds seeds = Seeds();
  const std::vector<VelModel::VelCard> unshuffled =
      VelModel::VelDeck::UnshuffledShoe(static_cast<int>(state.range(0)));
  std::vector<VelModel::VelCard> shoe = unshuffled;
  for (auto _ : state) {
    std::copy(unshuffled.begin(), unshuffled.end(), shoe.begin());
    VelModel::ShuffleCommitted(seeds, shoe);
    benchmark::DoNotOptimize(shoe.data());
    ++seeds.handNumber;
  }
}
BENCHMARK(BM_ShuffleInPlace)->Arg(1)->Arg(8);

void BM_CommittedShoe(benchmark::State& state) {
  VelModel::VelHandSeeds seeds = Seeds();
  for (auto _ : state) {
    benchmark::DoNotOptimize(VelModel::CommittedShoe(seeds, static_cast<int>(state.range(0))));
    ++seeds.handNumber;
  }
}
BENCHMARK(BM_CommittedShoe)->Arg(1)->Arg(8);

void BM_Commitment(benchmark::State& state) {
  VelModel::VelSeed secret = Seeds().secret;
  for (auto _ : state) {
    benchmark::DoNotOptimize(VelModel::Commitment(secret));
    ++secret[0];
  }
}
BENCHMARK(BM_Commitment);

}  // namespace

BENCHMARK_MAIN();
