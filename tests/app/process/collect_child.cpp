// A game process for the free-chips crash test: the real table scene on a durable store, with a
// player out of chips whose free chips are due.
//
//   collect_child FOLDER before   taps COLLECT and dies the moment the game first writes that
//                                 the chips are no longer due, before that write is stored
//   collect_child FOLDER after    the same, but dies just after that write is stored
//   collect_child FOLDER look     prints whether the free chips are still due and the wallet
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/services/key_value_store.h"
#include "engine/ui/button.h"
#include "killing_store.h"
#include "model/date_time.h"
#include "model/player_preferences.h"
#include "model/player_wallet.h"
#include "platform/sqlite/sqlite_store.h"
#include "table/hand/game_controller.h"
#include "table/scene/table_scene.h"
#include "table/top_up/game_over_controller.h"

namespace {

using process_test::KillingStore;
using VelModel::VelPlayerPreferences;

// The write that says whether the free chips are due.
KillingStore::Write DueRecord(std::string_view key, std::string_view /*value*/) {
  return key == "gameover" ? KillingStore::Write::Counted : KillingStore::Write::Ignored;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: collect_child FOLDER before|after|look\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const std::string mode = argv[2];
  engine::Log::SetEchoToStandardError(false);
  auto sqlite = engine::SqliteStore::Open(folder / "preferences.db");
  if (mode == "look") {
    engine::InstallStore(std::move(sqlite));
    std::printf("due %d chips %d\n", VelPlayerPreferences::IsGameOver() ? 1 : 0,
                VelPlayerPreferences::AvailableCash());
    return 0;
  }
  auto owned = std::make_unique<KillingStore>(
      std::move(sqlite), DueRecord, 1,
      mode == "after" ? KillingStore::When::AfterStored : KillingStore::When::BeforeStored);
  KillingStore& store = *owned;
  engine::InstallStore(std::move(owned));

  // Out of chips two minutes ago: the free chips can be collected now.
  VelPlayerPreferences::SetAvailableCash(0);
  VelPlayerPreferences::PlayerDidEmptyWallet();
  engine::Store().SetString("rewardtime",
                            std::to_string(VelModel::VelDateTime::Now().AddSeconds(-1).ToBinary()));

  engine::Engine engine;
  engine::HeadlessRunner runner(engine);
  table::BuildGamePlayScene(engine);
  runner.Frames(5);
  auto* game = engine.FindFirst<VelController::VelGameController>();
  if (!game || !game->GameOverController) return 3;
  game->DisplayGameOverScreen();
  runner.Frames(2);
  VelScene::VelButton* collect = game->GameOverController->ButtonCollect.Get();
  auto* click = collect ? collect->GetNode().GetComponent<engine::Button>() : nullptr;
  if (!click || !collect->IsInteractable()) return 4;
  store.armed = true;
  click->Click();
  std::printf("not killed\n");
  return 5;
}
