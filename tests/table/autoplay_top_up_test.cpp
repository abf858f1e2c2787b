// The autoplay through many hands on a small balance that keeps running out, topped up each
// time by a rewarded video or a chip pack through the sandboxes: no chip is made or lost once
// the videos granted and the packs sold are counted in, and interstitials follow the hands at
// the remote interval.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "config/dispatcher.h"
#include "config/event_manager.h"
#include "config/remote_settings.h"
#include "engine/core/log.h"
#include "engine/services/remote_config.h"
#include "model/player_preferences.h"
#include "platform/sandbox/ad_network_sandbox.h"
#include "platform/sandbox/purchase_store_sandbox.h"
#include "platform/sandbox/remote_config_sandbox.h"
#include "services/ad_controller.h"
#include "services/purchase_controller.h"
#include "support/sandbox_services.h"
#include "table/autoplay/autoplay.h"
#include "table/hand/game_controller.h"
#include "table/top_up/game_over_controller.h"

namespace {

using VelController::VelAdController;
using VelController::VelGameController;
using VelController::VelPurchaseController;

// Counts the rewarded videos that closed, as the table hears of them.
struct ClosedVideos {
  int count = 0;
  void Closed() { ++count; }
};

// Tops the player up when the chips run out: a video watched to its end and a 10,000 pack, in
// turn, counted as the sandboxes grant them.
struct TopUps {
  engine::SandboxAdNetwork* network = nullptr;
  engine::SandboxPurchaseStore* store = nullptr;
  int limit = 0;
  int started = 0;
  long long granted = 0;  // chips the videos watched and the packs sold are worth
  ClosedVideos closed;
  int closedBefore = 0;
  bool waiting = false;
  std::chrono::steady_clock::time_point since;

  // The top-up under way has been handed over: the video closed, or the store has no purchase
  // open any more.
  bool Arrived() const {
    if (started % 2 == 1) return closed.count > closedBefore;
    return !store->SheetShowing() && store->OpenPurchases().empty();
  }

  bool operator()(VelGameController& game) {
    if (waiting) {
      // The sandboxes answer from their own threads, in wall time.
      std::this_thread::sleep_for(std::chrono::microseconds(100));
      if (Arrived()) waiting = false;
      return std::chrono::steady_clock::now() - since < std::chrono::seconds(5);
    }
    if (started == limit) return false;
    if (started % 2 == 0) {
      if (!VelAdController::Instance().IsRewardVideoAvailable()) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        return true;  // the next video is still loading
      }
      game.WatchVideo();
      network->CloseShowing(true);
      granted += VelModel::VelRemoteSettings::VideoAdReward();
    } else {
      game.BuyProduct(static_cast<int>(VelModel::VelStoreProduct::Chips10K));
      granted += 10000;
    }
    ++started;
    waiting = true;
    closedBefore = closed.count;
    since = std::chrono::steady_clock::now();
    return true;
  }
};

TEST(AutoplayTopUp, RewardsAndPurchasesAreCountedInAndNoChipIsMadeOrLost) {
  engine::Log::SetEchoToStandardError(false);
  const auto folder =
      std::filesystem::temp_directory_path() / ("orvanta_top_up_run_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);

  auto config = std::make_unique<engine::SandboxRemoteConfig>();
  config->RefreshFromJson(R"({"InterstitialAdInterval":4,"VideoAdReward":700})");
  engine::InstallRemoteConfig(std::move(config));
  VelModel::VelRemoteSettings::ResetForTests();
  VelModel::VelRemoteSettings::Configure();

  VelAdController& ads = VelAdController::Instance();
  ads.ForgetAdvertisements();
  TopUps topUps;
  topUps.network = &support::InstallQuickAdNetwork();
  topUps.limit = 8;
  topUps.store = &support::InstallTestStore(folder / "account.json");
  VelPurchaseController::Instance().ResetForTests();

  table::AutoplayOptions options;
  options.hands = 400;
  options.seed = 2024;
  options.minimumBet = 500;
  options.maximumBet = 50000;
  options.startingChips = 1200;
  long long handsReturned = 0;
  std::vector<int> handsBeforeInterstitial;
  options.onHand = [&](const table::AutoplayHand& h) {
    handsReturned += h.returned;
    // An interstitial shown after the last hand: note the hands since the one before, close it.
    if (topUps.network->Showing()) {
      handsBeforeInterstitial.push_back(VelModel::VelPlayerPreferences::GamesPlayedSinceLastAd());
      topUps.network->CloseShowing(false);
    }
  };
  bool configured = false;
  options.topUp = [&](VelGameController& game) {
    if (!configured) {
      // The table's scene is up: the store is configured and a video requested, as the menu does.
      configured = true;
      EventManager::StartListening(VelAdController::RewardVideoAdDidCloseEvent, &topUps.closed,
                                   &ClosedVideos::Closed);
      VelPurchaseController::Instance().Configure();
      ads.RequestRewardVideo();
    }
    if (!VelPurchaseController::Instance().IsConfigured()) return true;
    return topUps(game);
  };
  const table::AutoplaySummary s = table::RunAutoplay(options);
  engine::Log::SetEchoToStandardError(false);

  EXPECT_GE(topUps.started, 4);  // two videos and two packs at least
  EXPECT_GT(s.hands, topUps.limit);
  // Every chip the wallet holds came from the start, the table, a video or a pack.
  EXPECT_EQ(s.chipsStart + handsReturned - s.totalStaked + topUps.granted, s.walletEnd);
  // Top-ups go to the wallet, not through the seat: what the seat handed back is the hands' own.
  EXPECT_EQ(handsReturned, s.totalReturned);
  EXPECT_GE(s.lowestCash, 0);
  // Interstitials came every fourth hand since the last one (or a multiple, when none was ready).
  // (How many depends on how fast the network loads the next one, in wall time.)
  EXPECT_FALSE(handsBeforeInterstitial.empty());
  for (int hands : handsBeforeInterstitial) EXPECT_EQ(hands % 4, 0) << hands;

  ads.ForgetAdvertisements();
  engine::InstallAdNetwork(nullptr);
  VelPurchaseController::Instance().ResetForTests();
  engine::InstallPurchaseStore(nullptr);
  engine::InstallRemoteConfig(nullptr);
  VelModel::VelRemoteSettings::ResetForTests();
  std::filesystem::remove_all(folder);
}

}  // namespace
