// A game process for the conservation run: one visit of a player on a durable store, as the
// game plays it. The menu first (its level-up reward collected when one is shown), then hands at a
// table through the autoplay; whenever the chips run out the player gets more in turn by a
// rewarded video, a chip pack and the free chips of the out-of-chips screen.
//
//   economy_child FOLDER SEED KILL HANDS   plays HANDS hands; with KILL > 0 the process dies by
//                                          SIGKILL just after the KILL-th write of its first hand
//                                          (its stake, the deal, a command, an insurance paid)
//                                          is stored. An ending visit prints what its table took
//                                          (but the bet it left prepared) and gave back: "staked
//                                          S returned R hands H".
//   economy_child FOLDER look              prints "owned O level L owed N": the chips the player
//                                          owns (the wallet and a bet never dealt) and the level
//
// Every chip that comes from outside the table is written to FOLDER/ledger.txt, one line each,
// as the harness counts it (not as the game credits it): "video 500", "pack 10000", "free 1500",
// "level L CHIPS" (the rewards of the levels up to L the panel showed).
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "config/event_manager.h"
#include "config/remote_settings.h"
#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/services/key_value_store.h"
#include "killing_store.h"
#include "menu/main_menu_controller.h"
#include "menu/menu_scene.h"
#include "menu/table_list.h"
#include "model/date_time.h"
#include "model/player_preferences.h"
#include "model/player_wallet.h"
#include "platform/sqlite/sqlite_store.h"
#include "services/ad_controller.h"
#include "services/purchase_controller.h"
#include "support/sandbox_services.h"
#include "table/autoplay/autoplay.h"
#include "table/hand/game_controller.h"
#include "table/hand/hand_journal.h"
#include "table/scene/table_scene.h"
#include "table/top_up/game_over_controller.h"

namespace {

using process_test::KillingStore;
using VelController::VelAdController;
using VelController::VelGameController;
using VelController::VelPurchaseController;
using VelModel::VelPlayerPreferences;

constexpr int kPackChips = 10000;  // Chips10K
constexpr int kMinimumBet = 1000;

// The writes of a hand in play count; the write that closes a settled hand spoils the count of
// its batch (a hand settled is no hand to die in: its figures would be lost with the process).
KillingStore::Write HandWrite(std::string_view key, std::string_view value) {
  if (key != "tablehand") return KillingStore::Write::Ignored;
  return value.empty() ? KillingStore::Write::Spoils : KillingStore::Write::Counted;
}

// The harness's own book of chips from outside the table, kept on the disk line by line.
class Ledger {
 public:
  explicit Ledger(std::filesystem::path file) : file(std::move(file)) {
    std::ifstream in(this->file);
    std::string kind;
    int level = 0, chips = 0;
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      words >> kind;
      if (kind == "level" && words >> level >> chips) levelPaid = level;
      if (kind == "video" || kind == "pack" || kind == "free") ++topUps;
    }
  }
  void Write(const std::string& line) {
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const std::string text = line + "\n";
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
        fsync(fd) != 0)
      std::abort();
    close(fd);
    if (line.rfind("level", 0) != 0) ++topUps;
  }
  int levelPaid = 1;  // the highest level whose reward the book holds
  int topUps = 0;

 private:
  std::filesystem::path file;
};

struct ClosedVideos {
  int count = 0;
  void Closed() { ++count; }
};

// Chips when they run out: a video, a pack, the free chips, in turn. Answers true while the
// top-up under way is still on its way.
class TopUps {
 public:
  TopUps(Ledger& ledger, engine::SandboxAdNetwork& network, engine::SandboxPurchaseStore& store)
      : ledger(ledger), network(network), store(store) {}

  bool operator()(VelGameController& game) {
    VelAdController& ads = VelAdController::Instance();
    if (!started) {
      started = true;
      EventManager::StartListening(VelAdController::RewardVideoAdDidCloseEvent, &closed,
                                   &ClosedVideos::Closed);
      VelPurchaseController::Instance().Configure();
      ads.RequestRewardVideo();
    }
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(100));  // the sandboxes' threads
    if (!VelPurchaseController::Instance().IsConfigured()) return true;
    // One top-up at a time. Each is in the book from the moment it is granted: the table asks
    // no more once the chips are back, and it writes nothing of a hand before they are.
    if (waiting == Waiting::Video && closed.count == closedBefore) return true;
    if (waiting == Waiting::Pack && (store.SheetShowing() || !store.OpenPurchases().empty()))
      return true;
    waiting = Waiting::None;
    giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const int turn = ledger.topUps % 3;
    if (turn == 2 && VelPlayerPreferences::IsGameOver() && game.GameOverController) {
      // The wait for the free chips is over (as if two minutes had passed): collect them.
      engine::Store().SetString(
          "rewardtime", std::to_string(VelModel::VelDateTime::Now().AddSeconds(-1).ToBinary()));
      game.DisplayGameOverScreen();
      game.GameOverController->UpdateStatistics();  // also when the screen was open already
      ledger.Write("free " + std::to_string(VelPlayerPreferences::CashReward()));
      game.GameOverController->CollectReward();
      if (VelPlayerPreferences::IsGameOver()) {
        std::fprintf(stderr, "COLLECT left the free chips due\n");
        std::exit(8);
      }
      return true;
    }
    if (turn == 1) {
      ledger.Write("pack " + std::to_string(kPackChips));
      game.BuyProduct(static_cast<int>(VelModel::VelStoreProduct::Chips10K));
      waiting = Waiting::Pack;
      return true;
    }
    if (!ads.IsRewardVideoAvailable()) return true;  // the next one is still loading
    closedBefore = closed.count;
    game.WatchVideo();
    ledger.Write("video " + std::to_string(VelModel::VelRemoteSettings::VideoAdReward()));
    network.CloseShowing(true);
    waiting = Waiting::Video;
    return true;
  }

 private:
  enum class Waiting { None, Video, Pack };
  Ledger& ledger;
  engine::SandboxAdNetwork& network;
  engine::SandboxPurchaseStore& store;
  ClosedVideos closed;
  int closedBefore = 0;
  bool started = false;
  Waiting waiting = Waiting::None;
  std::chrono::steady_clock::time_point giveUp =
      std::chrono::steady_clock::now() + std::chrono::seconds(30);
};

// The menu as the player sees it on coming back: a level-up panel is collected.
void VisitTheMenu(Ledger& ledger) {
  engine::Engine engine;
  engine::HeadlessRunner runner(engine);
  table::RegisterGamePlayScene(engine);
  menu::RegisterMainMenuScene(engine,
                              VelModel::ParseTableList(VelModel::ShippedTableListText()).tables);
  engine.LoadScene(menu::kMainMenuScene);
  runner.Frames(3);
  auto* menu = engine.FindFirst<VelController::VelMainMenuController>();
  if (!menu || !menu->LevelProgressPanel || !menu->LevelProgressPanel->ActiveWithParents()) return;
  const int level = VelPlayerPreferences::PlayerLevel();
  const int chips = (level - ledger.levelPaid) * VelModel::VelRemoteSettings::LevelProgressReward();
  menu->CollectLevelProgressReward();
  ledger.Write("level " + std::to_string(level) + " " + std::to_string(chips));
  runner.Frames(2);
}

int Look() {
  const int wallet = VelPlayerPreferences::AvailableCash();
  const auto hand = VelController::VelHandJournal::Stored();
  const int undealt = hand && !hand->dealt ? hand->stake : 0;
  std::printf("owned %d level %d owed %d\n", wallet + undealt, VelPlayerPreferences::PlayerLevel(),
              VelPlayerPreferences::LevelRewardsOwed());
  return hand && hand->dealt ? 6 : 0;  // a dealt hand left over would be no end of the run
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: economy_child FOLDER SEED KILL HANDS | FOLDER look\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  engine::Log::SetEchoToStandardError(false);
  auto sqlite = engine::SqliteStore::Open(folder / "preferences.db");
  if (argc == 3) {
    engine::InstallStore(std::move(sqlite));
    return Look();
  }
  const int seed = std::stoi(argv[2]);
  auto owned = std::make_unique<KillingStore>(std::move(sqlite), HandWrite, std::stoi(argv[3]),
                                              KillingStore::When::AfterStored);
  KillingStore& store = *owned;
  engine::InstallStore(std::move(owned));
  VelController::VelHandJournal::ReturnUndealtStake();  // as the game does when it starts
  VelPlayerPreferences::SetDisplayLogin(false);
  VelModel::VelRemoteSettings::Configure();
  engine::SandboxPurchaseStore& shop = support::InstallTestStore(folder / "store_account.json");
  engine::SandboxAdNetwork& network = support::InstallQuickAdNetwork();
  Ledger ledger(folder / "ledger.txt");

  VisitTheMenu(ledger);

  TopUps topUps(ledger, network, shop);
  table::AutoplayOptions options;
  options.hands = std::stoi(argv[4]);
  options.seed = static_cast<std::uint64_t>(seed);
  options.minimumBet = kMinimumBet;
  options.maximumBet = 50000;
  options.ownRecord = true;
  options.onTableOpened = [&] { store.armed = true; };
  options.onHand = [&](const table::AutoplayHand&) { store.armed = false; };
  options.topUp = [&](VelGameController& game) { return topUps(game); };
  const table::AutoplaySummary s = table::RunAutoplay(options);
  engine::MainThread().Drain();
  // The bet prepared for the next hand is no stake lost: it goes back at the next start.
  const long long preparedBet = s.chipsEnd - s.walletEnd;
  std::printf("staked %lld returned %lld hands %d\n", s.totalStaked - preparedBet, s.totalReturned,
              s.hands);
  VelAdController::Instance().ForgetAdvertisements();
  engine::InstallAdNetwork(nullptr);
  engine::InstallPurchaseStore(nullptr);
  return s.stopReason.empty() ? 0 : 7;
}
