// A game process for the purchase crash test: the real table scene on a durable store, buying
// from the sandbox store.
//
//   purchase_child FOLDER pay      pays for a chip pack whose delivery is held back, says "paid"
//                                  once the payment is on the store's books, then keeps running
//                                  until it is killed
//   purchase_child FOLDER resume   starts the store again, runs until no purchase is open, and
//                                  prints what is still open and the chips the player owns
//   purchase_child FOLDER buy      buys a chip pack delivered at once, plays on a while and
//                                  prints what is open and the chips as resume does
//   purchase_child FOLDER noads    buys the ad removal and restores purchases, then prints
//                                  whether ads are off, the experience, whether the table's
//                                  button still sells it, and the store's last refusal
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/services/key_value_store.h"
#include "model/player_preferences.h"
#include "model/player_wallet.h"
#include "platform/sandbox/purchase_store_sandbox.h"
#include "platform/sqlite/sqlite_store.h"
#include "services/purchase_controller.h"
#include "table/hand/game_controller.h"
#include "table/hand/hand_journal.h"
#include "table/hand/player_controller.h"
#include "table/scene/table_scene.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: purchase_child FOLDER pay|resume|buy|noads\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const bool pay = std::string(argv[2]) == "pay";
  const bool noAds = std::string(argv[2]) == "noads";
  const bool buy = std::string(argv[2]) == "buy";
  engine::Log::SetEchoToStandardError(false);
  engine::InstallStore(engine::SqliteStore::Open(folder / "preferences.db"));
  VelController::VelHandJournal::ReturnUndealtStake();  // as the game does when it starts

  engine::SandboxStoreOptions options;
  options.catalogueFile = ORVANTA_DATA_DIR "/store_catalogue.json";
  options.accountFile = folder / "store_account.json";
  options.initializeSeconds = 0;
  options.deliverySeconds = pay ? 3600 : 0;  // paid, then the game dies before it hears of it
  options.scripted = true;
  auto owned = std::make_unique<engine::SandboxPurchaseStore>(options);
  engine::SandboxPurchaseStore& store = *owned;
  engine::InstallPurchaseStore(std::move(owned));

  engine::Engine engine;
  engine::HeadlessRunner runner(engine);
  table::BuildGamePlayScene(engine);
  VelController::VelPurchaseController& purchases =
      VelController::VelPurchaseController::Instance();
  purchases.Configure();
  for (int i = 0; i < 600 && !purchases.IsConfigured(); ++i) runner.Frame();
  if (!purchases.IsConfigured()) return 3;

  if (noAds) {
    auto* game = engine.FindFirst<VelController::VelGameController>();
    if (!game) return 5;
    runner.Frames(2);  // the table has started
    const bool offered = game->ButtonNoAds && game->ButtonNoAds->IsInteractable();
    // The store answers from its own thread, in wall time.
    auto frames = [&](int count) {
      for (int i = 0; i < count; ++i) {
        runner.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    };
    purchases.BuyProduct(static_cast<int>(VelModel::VelStoreProduct::RemoveAllAds));
    frames(100);
    const std::string refusal = game->StoreNotice ? game->StoreNotice->Text() : "";
    store.RestoreTransactions([](bool) {});
    frames(100);
    std::printf("offered %d adsoff %d xp %d refused \"%s\"\n", offered ? 1 : 0,
                VelModel::VelPlayerPreferences::AdsDisabled() ? 1 : 0,
                VelModel::VelPlayerPreferences::PlayerXP(), refusal.c_str());
    engine::InstallPurchaseStore(nullptr);
    return 0;
  }

  if (pay) {
    purchases.BuyProduct(static_cast<int>(VelModel::VelStoreProduct::Chips25K));
    for (int i = 0; i < 600 && store.OpenPurchases().empty(); ++i) runner.Frame();
    if (store.OpenPurchases().empty()) return 4;
    std::printf("paid\n");
    std::fflush(stdout);
    for (;;) {
      runner.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  if (buy) {
    purchases.BuyProduct(static_cast<int>(VelModel::VelStoreProduct::Chips25K));
    for (int i = 0; i < 200; ++i) {
      runner.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  for (int i = 0; i < 600 && !buy && !store.OpenPurchases().empty(); ++i) runner.Frame();
  runner.Frames(5);
  // The chips the player owns: the wallet and the bet the table prepared from it.
  auto* game = engine.FindFirst<VelController::VelGameController>();
  const int bet = game && game->PlayerController ? game->PlayerController->Bet() : 0;
  std::printf("open %zu chips %d\n", store.OpenPurchases().size(),
              VelModel::VelPlayerWallet::Standard().Cash() + bet);
  engine::InstallPurchaseStore(nullptr);
  return 0;
}
