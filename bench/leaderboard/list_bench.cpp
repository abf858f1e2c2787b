// The lists that walk many records, on 129,000 records shaped like the game's, straight on
// the SQLite store (no HTTP): a filter value no record holds and a page far past the end,
// each with its total counted as a list of a query not seen before does, a deep page within
// the records, and the lobby list for comparison. The file is in TMPDIR (default /tmp).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "server/sqlite_storage.h"

namespace {

constexpr int kRecords = 129000;

const std::filesystem::path kDir =
    std::filesystem::temp_directory_path() / ("orvanta_list_bench_" + std::to_string(::getpid()));

// The seeded store, and its folder removed at exit.
struct Seeded {
  std::unique_ptr<server::SqliteStorage> storage;
  ~Seeded() {
    storage.reset();
    std::filesystem::remove_all(kDir);
  }
};

server::SqliteStorage& Store() {
  static Seeded seeded{[] {
    const auto& dir = kDir;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string error;
    auto s = server::SqliteStorage::Open(dir / "scores.sqlite", false, error);
    if (!s) std::abort();
    std::mutex m;
    std::condition_variable cv;
    int done = 0;
    for (int i = 0; i < kRecords; ++i) {
      server::SaveCommand c;
      c.game = "orvanta";
      c.table = "main";
      c.playerid = "player" + std::to_string(i);
      c.playername = "Player " + std::to_string(i);
      c.points = (i * 7919LL) % 1000003;
      const std::string online = i % 5 ? "true" : "false";
      c.fieldKeys = {{"online", online},
                     {"level", std::to_string(i % 50)},
                     {"country", "c" + std::to_string(i % 40)},
                     {"avatar", "a" + std::to_string(i % 12)},
                     {"version", "1.2"},
                     {"stats", "md5:" + std::to_string(i * 2654435761ULL)}};
      c.fieldsJson = "{\"online\":" + online + ",\"level\":" + std::to_string(i % 50) +
                     ",\"stats\":\"" + std::string(300, 'x') + "\"}";
      c.savedAt = 1766000000 + i;
      s->SaveAsync(std::move(c), [&](std::optional<std::int64_t>) {
        std::lock_guard lock(m);
        ++done;
        cv.notify_one();
      });
    }
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return done == kRecords; });
    return s;
  }()};
  return *seeded.storage;
}

server::ListQuery Query(std::vector<server::FieldKey> fields, std::int64_t page,
                        std::int64_t perpage) {
  server::ListQuery q;
  q.game = "orvanta";
  q.table = "main";
  q.highest = true;
  q.fields = std::move(fields);
  q.page = page;
  q.perpage = perpage;
  return q;
}

void Run(benchmark::State& state, const server::ListQuery& query, bool countTotal) {
  auto& storage = Store();
  for (auto _ : state) benchmark::DoNotOptimize(storage.List(query, countTotal));
}

void UnseenFilterWithCount(benchmark::State& state) {
  Run(state, Query({{"online", "maybe"}}, 1, 20), true);
}
void PastTheEndWithCount(benchmark::State& state) {
  Run(state, Query({}, 100000, 20), true);
}
void FilteredPastTheEndWithCount(benchmark::State& state) {
  Run(state, Query({{"online", "true"}}, 100000, 20), true);
}
void FilteredDeepPage(benchmark::State& state) {
  Run(state, Query({{"online", "true"}}, 5000, 20), false);  // 100,000 records in
}
void LobbyList(benchmark::State& state) {
  Run(state, Query({{"online", "true"}}, 1, 100), false);
}

BENCHMARK(UnseenFilterWithCount)->Unit(benchmark::kMillisecond);
BENCHMARK(PastTheEndWithCount)->Unit(benchmark::kMillisecond);
BENCHMARK(FilteredPastTheEndWithCount)->Unit(benchmark::kMillisecond);
BENCHMARK(FilteredDeepPage)->Unit(benchmark::kMillisecond);
BENCHMARK(LobbyList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
