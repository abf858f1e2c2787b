// One headless frame of a scene of 500 objects, each with an image, a text and a running
// sequence. Target: under 50 microseconds a frame on one core.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text_view.h"

using namespace engine;

namespace {

class Spinner : public Component {};

Sequence Spin(Node* node) {
  for (;;) {
    node->Layout().rotation += 1.0f;
    co_await NextFrame{};
  }
}

void BM_HeadlessFrame500Objects(benchmark::State& state) {
  Engine engine;
  Node& root = engine.CreateRoot("root");
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    Node& n = root.CreateChild("object" + std::to_string(i));
    n.Layout().position = {static_cast<float>(i % 20) * 20, static_cast<float>(i / 20) * 30};
    n.AddComponent<ImageView>("Cards/Cards_closed");
    n.AddComponent<TextView>(std::to_string(i), 18);
    n.AddComponent<Spinner>().StartSequence(Spin(&n));
  }
  engine.RunFrame(1.0f / 60);
  for (auto _ : state) engine.RunFrame(1.0f / 60);
  state.counters["sequences"] = static_cast<double>(engine.Sequences().RunningCount());
}
BENCHMARK(BM_HeadlessFrame500Objects)->Arg(500)->Unit(benchmark::kMicrosecond);

// The same scene with its draw list built each frame, as a window backend does: into the list of
// a frame before, whose storage it reuses.
void BM_DrawList500Objects(benchmark::State& state) {
  Engine engine;
  Node& root = engine.CreateRoot("root");
  for (int i = 0; i < 500; ++i) {
    Node& n = root.CreateChild("object");
    n.AddComponent<ImageView>("Cards/Cards_closed");
    n.AddComponent<TextView>(std::to_string(i), 18);
  }
  DrawList list;
  for (auto _ : state) {
    engine.BuildDrawList(list);
    benchmark::DoNotOptimize(list.size());
  }
}
BENCHMARK(BM_DrawList500Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
