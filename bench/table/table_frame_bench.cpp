// One frame of the table scene while a hand waits for the player's move, headless, and the draw
// list a window would get from the same table. Targets: a frame under 4 microseconds, the draw
// list under 40.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/services/memory_store.h"
#include "model/player_preferences.h"
#include "table/hand/game_controller.h"
#include "table/hand/game_state.h"
#include "table/hand/table_timing.h"
#include "table/scene/table_scene.h"

namespace {

using VelController::VelGameController;
using VelModel::VelGameState;

// A table whose first hand is dealt and waits for the player, its animations at rest.
class TableAtThePlayersTurn {
 public:
  TableAtThePlayersTurn() {
    engine::Log::SetEchoToStandardError(false);
    engine::Random::Seed(3);
    engine::InstallStore(std::make_unique<engine::MemoryStore>());
    VelModel::VelPlayerPreferences::SetAvailableCash(100000);
    VelScene::TableTiming::Fix(1.0);
    table::RegisterGamePlayScene(engine);
    table::UseTableSettings({});
    engine.LoadScene(table::kGamePlayScene);
    runner.Advance(1.0);
    if (auto* game = engine.FindFirst<VelGameController>()) game->DealCards();
    ready = runner.RunUntil(
        [] { return VelGameController::GameState() == VelGameState::WaitForPlayerInput; }, 10.0);
    runner.Advance(2.0);
  }

  engine::Engine engine;
  engine::HeadlessRunner runner{engine, 0.02};
  bool ready = false;
};

void BM_TableFrameDuringAHand(benchmark::State& state) {
  TableAtThePlayersTurn table;
  if (!table.ready) state.SkipWithError("the hand did not reach the player's turn");
  for (auto _ : state) table.runner.Frame();
  if (VelGameController::GameState() != VelGameState::WaitForPlayerInput)
    state.SkipWithError("the hand moved on while measured");
}
BENCHMARK(BM_TableFrameDuringAHand)->Unit(benchmark::kMicrosecond);

void BM_TableDrawList(benchmark::State& state) {
  TableAtThePlayersTurn table;
  if (!table.ready) state.SkipWithError("the hand did not reach the player's turn");
  engine::DrawList list;  // reused frame to frame, as the engine does
  for (auto _ : state) {
    table.engine.BuildDrawList(list);
    benchmark::DoNotOptimize(list.size());
  }
  state.counters["items"] = static_cast<double>(list.size());
}
BENCHMARK(BM_TableDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
