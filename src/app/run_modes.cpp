#include "app/run_modes.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay_jobs.h"
#include "app/autoplay_progress.h"
#include "app/autoplay_shards.h"
#include "app/demo_scene.h"
#include "app/history_commands.h"
#include "app/online_autoplay.h"
#include "app/options.h"
#include "app/platform_services.h"
#include "app/store_notice.h"
#include "app/table_start.h"
#include "art/menu_art.h"
#include "art/table_art.h"
#include "config/remote_settings.h"
#include "engine/core/app_info.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/io/durable_file.h"
#include "engine/services/http.h"
#include "engine/services/key_value_store.h"
#include "menu/menu_scene.h"
#include "menu/table_list.h"
#include "menu/theme.h"
#include "model/best_play_chart.h"
#include "online/leaderboard_client.h"
#include "online/leaderboard_settings.h"
#include "online/statistics.h"
#include "platform/backend.h"
#include "platform/build_choice.h"
#include "platform/remote_config/remote_config_http.h"
#include "table/autoplay/autoplay.h"
#include "table/hand/game_controller.h"
#include "table/hand/hand_journal.h"
#include "table/scene/table_scene.h"
#include "widgets/upright_notice.h"

namespace app {

namespace {

// The exit code of a game started while another one plays on the same record.
constexpr int kRecordInUse = 3;
// Stopped by Ctrl-C, as shells report a process ended by it.
constexpr int kInterruptedStatus = 130;

// One game at a time on the record. False, with the reason on standard error (and, for a game
// in a window, in a window of its own), when another game holds it.
bool LockPlayerRecord(const std::filesystem::path& file, bool window = false) {
  std::string why;
  if (engine::build::LockPlayerRecord(file, why)) return true;
  std::fprintf(stderr, "orvanta: %s\n", why.c_str());
  if (window && !why.empty()) {
    why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
    engine::build::ExplainInAWindow("Orvanta is already open", why + ".");
  }
  return false;
}

// At the end of a run: the writes still waiting are tried once more, and when they cannot be
// stored the player is told what the record keeps. False then.
bool FinalStore() {
  if (engine::RetryStoreWrites()) return true;
  const std::string text = "the player's record could not be written (" +
                           engine::Store().LastFailure() +
                           "): it keeps the game as it was when writes began to fail, and a hand "
                           "left on the table is finished at the next start";
  engine::Log::Error(text);
  std::fprintf(stderr, "orvanta: %s\n", text.c_str());
  return false;
}

std::filesystem::path StoreFile() {
  return engine::AppInfo::PersistentFolder() / "preferences.db";
}

// The autoplay of the command line.
table::AutoplayOptions AutoplayOf(const Options& options) {
  table::AutoplayOptions autoplay;
  autoplay.hands = *options.autoplay;
  if (options.bestStrategy) autoplay.strategy = table::AutoplayStrategy::Best;
  autoplay.seed = options.seed ? options.seed : std::optional(engine::Random::SeedFromEntropy());
  autoplay.city = static_cast<VelModel::VelCity>(options.city);
  autoplay.minimumBet = options.minimumBet;
  autoplay.maximumBet = options.maximumBet;
  autoplay.decks = options.decks;
  autoplay.startingChips = options.chips
                               ? *options.chips
                               : table::DefaultStartingChips(autoplay.hands, options.minimumBet);
  return autoplay;
}

// Plays with Ctrl-C raising the run's stop flag and, on a terminal, the progress line of the
// hands of this process (`hands` of them).
table::AutoplaySummary PlayWatched(
    table::AutoplayOptions autoplay, long long hands, std::atomic<bool>& interrupted,
    const std::function<table::AutoplaySummary(const table::AutoplayOptions&)>& play) {
  std::atomic<long long> handsDone{0};
  autoplay.interrupted = &interrupted;
  autoplay.handsDone = &handsDone;
  app::RaiseFlagOnInterrupt(interrupted);
  std::optional<app::AutoplayProgress> progress;
  progress.emplace(hands, std::vector<const std::atomic<long long>*>{&handsDone});
  table::AutoplaySummary summary = play(autoplay);
  progress.reset();
  app::EndOnInterrupt();
  return summary;
}

}  // namespace

int PrintStrategyTable(const Options& options) {
  VelModel::BestPlay best(options.decks);
  std::fputs(
      VelModel::FormatBestPlayChart(VelModel::MakeBestPlayChart(best), options.decks).c_str(),
      stdout);
  return 0;
}

int RunAutoplayOverJobs(const Options& options) {
  table::AutoplayOptions autoplay = AutoplayOf(options);
  // Each process has a flag of its own at this address, raised by its own Ctrl-C.
  static std::atomic<bool> interrupted{false};
  autoplay.interrupted = &interrupted;
  app::RaiseFlagOnInterrupt(interrupted);
  const app::AutoplayJobsResult result =
      app::RunAutoplayJobs(autoplay, options.jobs, options.chips);
  app::EndOnInterrupt();
  std::fputs(table::FormatAutoplaySummary(result.summary, autoplay).c_str(), stdout);
  if (!result.summary.stopReason.empty())
    std::fprintf(stderr, "orvanta: the autoplay stopped: %s\n", result.summary.stopReason.c_str());
  if (interrupted) return kInterruptedStatus;
  return result.failed == 0 && result.summary.hands > 0 && result.summary.stopReason.empty() ? 0
                                                                                             : 1;
}

int RunAutoplayHere(const Options& options) {
  table::AutoplayOptions autoplay = AutoplayOf(options);
  static std::atomic<bool> interrupted{false};
  const std::filesystem::path storeFile = StoreFile();
  std::optional<app::OnlineAutoplay> online;
  if (options.asPlayer) {
    autoplay.ownRecord = true;
    autoplay.skipPauses = false;  // the player's pace, on the virtual clock
    if (!LockPlayerRecord(storeFile)) return kRecordInUse;
    engine::InstallStore(engine::build::OpenPlayerStore(storeFile));
    VelController::VelHandJournal::ReturnUndealtStake();
    // The built-in tuning values, the level thresholds among them, as the menu would set up.
    VelModel::VelRemoteSettings::Configure();
    // The player's record goes to the leaderboard as the game's would; a seeded deal never.
    const online::LeaderboardSettings leaderboard = online::LoadLeaderboardSettings();
    if (!options.seed && !leaderboard.baseUrl.empty()) {
      engine::InstallHttp(engine::build::MakeHttpClient(leaderboard.caFile));
      online.emplace(autoplay);
    }
  }
  const table::AutoplaySummary summary =
      PlayWatched(autoplay, autoplay.hands, interrupted, table::RunAutoplay);
  std::fputs(table::FormatAutoplaySummary(summary, autoplay).c_str(), stdout);
  // The bet prepared for a next hand goes back to the wallet, as when a player leaves.
  if (options.asPlayer) VelController::VelHandJournal::ReturnUndealtStake();
  const bool stored = !options.asPlayer || FinalStore();
  const std::string unsaved = online ? online->Finish() : "";
  engine::InstallHttp(nullptr);
  if (online && unsaved.empty())
    std::printf("  leaderboard      the record is saved at the service\n");
  if (!unsaved.empty()) std::fprintf(stderr, "orvanta: %s\n", unsaved.c_str());
  if (!summary.stopReason.empty())
    std::fprintf(stderr, "orvanta: the autoplay stopped after %d hand%s: %s\n", summary.hands,
                 summary.hands == 1 ? "" : "s", summary.stopReason.c_str());
  if (interrupted) return kInterruptedStatus;
  return summary.stopReason.empty() && unsaved.empty() && stored ? 0 : 1;
}

int RunAutoplayShard(const Options& options) {
  const table::AutoplayOptions autoplay = AutoplayOf(options);
  const app::Shard shard{options.shard->first, options.shard->second};
  const std::string file =
      !options.shardFile.empty()
          ? options.shardFile
          : "shard-" + std::to_string(shard.index) + "-of-" + std::to_string(shard.count) + ".txt";
  static std::atomic<bool> interrupted{false};
  const table::AutoplaySummary counts =
      PlayWatched(autoplay, table::JobHands(autoplay.hands, shard.count, shard.index - 1),
                  interrupted, [&](const table::AutoplayOptions& own) {
                    return app::RunAutoplayShare(own, shard.count, shard.index - 1, options.chips);
                  });
  // An interrupted share is written too: the merge then says the run stopped, and where.
  if (!engine::WriteFileDurably(file, app::ShardFileText(autoplay, shard, counts))) {
    std::fprintf(stderr, "orvanta: the shard's counts could not be written to %s\n", file.c_str());
    return 1;
  }
  std::printf("shard %d of %d: %d hands, counts in %s\n", shard.index, shard.count, counts.hands,
              file.c_str());
  if (!counts.stopReason.empty())
    std::fprintf(stderr, "orvanta: the autoplay stopped: %s\n", counts.stopReason.c_str());
  if (interrupted) return kInterruptedStatus;
  return counts.stopReason.empty() ? 0 : 1;
}

int MergeAutoplayShards(const Options& options) {
  std::vector<std::string> texts;
  for (const std::string& file : options.merge) {
    std::optional<std::string> text = engine::ReadWholeFile(file);
    if (!text) {
      std::fprintf(stderr, "orvanta: cannot read the shard file %s\n", file.c_str());
      return 1;
    }
    texts.push_back(std::move(*text));
  }
  const app::MergedShards merged = app::MergeShardFiles(texts);
  if (!merged.error.empty()) {
    std::fprintf(stderr, "orvanta: --merge: %s\n", merged.error.c_str());
    return 1;
  }
  std::fputs(table::FormatAutoplaySummary(merged.summary, merged.run).c_str(), stdout);
  if (!merged.summary.stopReason.empty())
    std::fprintf(stderr, "orvanta: the autoplay stopped: %s\n", merged.summary.stopReason.c_str());
  return merged.summary.stopReason.empty() ? 0 : 1;
}

int RunHistoryCommand(const Options& options) {
  const std::filesystem::path storeFile = StoreFile();
  if (!LockPlayerRecord(storeFile)) return kRecordInUse;
  engine::InstallStore(engine::build::OpenPlayerStore(storeFile));
  std::string out;
  const int status = options.verifyHistory ? app::VerifyHandHistory(out)
                                           : app::PrintHandHistory(*options.history, out);
  std::fputs(out.c_str(), stdout);
  return status;
}

int RunGame(const Options& options) {
  const std::filesystem::path storeFile = StoreFile();
  // In the browser the folder lives in the page's memory and is gone at the next reload, so a
  // log file there would only grow for as long as the page is open: the console is its log.
  if (engine::AppInfo::PlatformName() != "Web")
    engine::Log::OpenFile(engine::AppInfo::PersistentFolder() / "orvanta.log");
  if (options.seed)
    engine::Random::Seed(*options.seed);
  else
    engine::Random::SeedFromEntropy();

  if (!LockPlayerRecord(storeFile, !options.headless)) return kRecordInUse;
  bool storeInMemory = false;
  engine::InstallStore(engine::build::OpenPlayerStore(storeFile, &storeInMemory));
  // A bet the last run left on the table without dealing it goes back to the wallet.
  VelController::VelHandJournal::ReturnUndealtStake();
  const online::LeaderboardSettings leaderboard = online::LoadLeaderboardSettings();
  // The client takes the settings read here, so that they are read (and warned about) once.
  online::LeaderboardClient::Initialize(leaderboard.publicKey, leaderboard.privateKey,
                                        leaderboard.baseUrl);
  engine::InstallHttp(engine::build::MakeHttpClient(leaderboard.caFile));

  auto ownedEngine = std::make_unique<engine::Engine>();
  engine::Engine& engine = *ownedEngine;
  app::InstallPlatformServices(engine, leaderboard, !options.headless);
  // Our service also serves the tuning values; without a URL the built-in defaults hold.
  if (!leaderboard.baseUrl.empty())
    engine::InstallHttpRemoteConfig(engine, leaderboard.baseUrl, leaderboard.publicKey);
  app::demo::RegisterDemoScene(engine);
  art::RegisterTableArt();
  art::RegisterMenuArt();
  table::RegisterGamePlayScene(engine);
  const std::filesystem::path tables = options.tables
                                           ? std::filesystem::path(*options.tables)
                                           : engine::AppInfo::PersistentFolder() / "tables.json";
  menu::RegisterMainMenuScene(engine, VelModel::LoadTableList(tables));
  if (options.table) PrepareTable(options);
  app::ShowStoreNotice(engine, engine::build::RecordPlace(storeFile.parent_path()), storeInMemory);
  VelScene::ShowUprightNotice(engine);
  // The statistics are loaded when the game starts, not at the first hand's report.
  VelModel::VelStatistics::Instance();
  // A felt of the command line becomes the player's choice, as if picked in the settings.
  if (options.theme)
    if (VelModel::VelTheme* themes = VelModel::VelTheme::Instance())
      themes->SelectThemeAt(*options.theme);

  std::unique_ptr<engine::Backend> backend;
  if (!options.headless) backend = engine::build::MakeWindowBackend();
  if (!backend) {
    if (!options.headless)
      engine::Log::Warning("No window backend in this build; running headless");
    backend = engine::MakeHeadlessBackend();
  }

  engine.LoadScene(options.demo ? app::demo::kSceneName
                                : (options.table ? table::kGamePlayScene : menu::kMainMenuScene));
  engine::RunOptions run;
  run.frames = options.frames;
  run.screenshot = options.screenshot;
  if (!options.headless && engine::build::HandOverWindowRun(ownedEngine, backend, run)) return 0;
  const int status = backend->Run(engine, run);
  FinalStore();
  app::RemovePlatformServices();  // their threads stop before the engine goes
  engine::InstallHttp(nullptr);   // stop transfers before the engine and the queue go
  return status;
}

}  // namespace app
