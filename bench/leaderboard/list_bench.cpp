// The lists that walk many records, on 129,000 records shaped like the game's, straight on
// the store (no HTTP): filter values no record holds and values few records hold (of an
// indexed field, "online" and "badge", and of one not indexed), pages far
// past the end and deep within the matches, each with its total counted as a list of a query
// not seen before does, the background count, and the lobby list for comparison. SQLite's
// file is in TMPDIR (default /tmp); with ORVANTA_TEST_PG_URL set (tests/server/with_postgres.sh
// sets it) the same lists run on PostgreSQL instead.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "server/postgres_storage.h"
#include "server/sqlite_storage.h"

namespace {

constexpr int kRecords = 129000;

const std::filesystem::path kDir =
    std::filesystem::temp_directory_path() / ("orvanta_list_bench_" + std::to_string(::getpid()));
const std::vector<std::string> kIndexed = {"online", "badge"};
// A game of its own on PostgreSQL, so that a database used before does not add records.
const std::string kGame = "bench-" + std::to_string(::getpid());

server::SaveCommand Record(int i) {
  server::SaveCommand c;
  c.game = kGame;
  c.table = "main";
  c.playerid = "player" + std::to_string(i);
  c.playername = "Player " + std::to_string(i);
  c.source = "orvanta";
  c.points = (i * 7919LL) % 1000003;
  const std::string online = i % 5 ? "1" : "0";
  c.fieldKeys = {{"online", online},
                 {"level", std::to_string(i % 50)},
                 {"country", "c" + std::to_string(i % 40)},
                 {"avatar", "a" + std::to_string(i % 12)},
                 {"version", "1.2"},
                 {"stats", "md5:" + std::to_string(i * 2654435761ULL)}};
  // Twenty records carry a badge and a club: values held, but rarely; the badge is indexed.
  if (i % 6450 == 0) {
    c.fieldKeys.emplace_back("badge", "gold");
    c.fieldKeys.emplace_back("club", "gold");
  }
  c.fieldsJson = "{\"online\":" + online + ",\"level\":" + std::to_string(i % 50) +
                 ",\"stats\":\"" + std::string(300, 'x') + "\"}";
  c.savedAt = 1766000000 + i;
  return c;
}

// The seeded store, and its folder removed at exit.
struct Seeded {
  std::unique_ptr<server::Storage> storage;
  ~Seeded() {
    storage.reset();
    std::filesystem::remove_all(kDir);
  }
};

std::unique_ptr<server::Storage> OpenStore() {
  server::Expected<std::unique_ptr<server::Storage>> opened = server::Failure{};
  const char* url = std::getenv("ORVANTA_TEST_PG_URL");
  if (url && *url) {
    opened = server::PostgresStorage::Open(url, 16, kIndexed);
  } else {
    std::filesystem::remove_all(kDir);
    std::filesystem::create_directories(kDir);
    opened = server::SqliteStorage::Open(kDir / "scores.sqlite", false, kIndexed);
  }
  if (!opened) {
    std::fprintf(stderr, "%s\n", opened.failure().text.c_str());
    std::abort();
  }
  std::unique_ptr<server::Storage> s = std::move(*opened);
  // Sixteen savers at once: PostgreSQL saves on the caller's thread, SQLite groups them.
  std::atomic<int> next{0};
  std::vector<std::thread> savers;
  for (int t = 0; t < 16; ++t) {
    savers.emplace_back([&] {
      for (int i; (i = next++) < kRecords;)
        if (!s->Save(Record(i))) std::abort();
    });
  }
  for (auto& t : savers) t.join();
  return s;
}

server::Storage& Store() {
  static Seeded seeded{OpenStore()};
  return *seeded.storage;
}

server::ListQuery Query(std::vector<server::FieldKey> fields, std::int64_t page,
                        std::int64_t perpage, bool highest = true) {
  server::ListQuery q;
  q.game = kGame;
  q.table = "main";
  q.highest = highest;
  q.fields = std::move(fields);
  q.page = page;
  q.perpage = perpage;
  return q;
}

// As the game asks: its source and the players online.
server::ListQuery Lobby(std::int64_t page, std::int64_t perpage) {
  server::ListQuery q = Query({{"online", "1"}}, page, perpage);
  q.source = "orvanta";
  return q;
}

void Run(benchmark::State& state, const server::ListQuery& query, bool countTotal) {
  auto& storage = Store();
  for (auto _ : state) {
    const auto list = storage.List(query, countTotal);
    if (!list) state.SkipWithError("the list failed");
    benchmark::DoNotOptimize(list);
  }
}

void UnseenFilterWithCount(benchmark::State& state) {
  Run(state, Query({{"online", "maybe"}}, 1, 20), true);
}
void RareFilterWithCount(benchmark::State& state) {
  Run(state, Query({{"badge", "gold"}}, 1, 20), true);
}
void UnindexedRareFilterWithCount(benchmark::State& state) {
  Run(state, Query({{"club", "gold"}}, 1, 20), true);
}
void PastTheEndWithCount(benchmark::State& state) {
  Run(state, Query({}, 100000, 20), true);
}
void FilteredPastTheEndWithCount(benchmark::State& state) {
  Run(state, Query({{"online", "1"}}, 100000, 20), true);
}
void FilteredDeepPage(benchmark::State& state) {
  Run(state, Query({{"online", "1"}}, 5000, 20), false);  // 100,000 records in
}
void FilteredDeepPageLowestFirst(benchmark::State& state) {
  Run(state, Query({{"online", "1"}}, 5000, 20, false), false);
}
void LobbyDeepPage(benchmark::State& state) {
  Run(state, Lobby(5000, 20), false);
}
void LobbyList(benchmark::State& state) {
  Run(state, Lobby(1, 100), false);
}
void LobbyListWithCount(benchmark::State& state) {
  Run(state, Lobby(1, 100), true);
}
void LobbyCount(benchmark::State& state) {
  auto& storage = Store();
  for (auto _ : state) benchmark::DoNotOptimize(storage.Count(Lobby(1, 100)));
}

BENCHMARK(UnseenFilterWithCount)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RareFilterWithCount)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(UnindexedRareFilterWithCount)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PastTheEndWithCount)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FilteredPastTheEndWithCount)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FilteredDeepPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FilteredDeepPageLowestFirst)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LobbyDeepPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LobbyList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LobbyListWithCount)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LobbyCount)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
