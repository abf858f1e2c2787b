// A game process for the free-chips crash test: the real table scene on a durable store, with a
// player out of chips whose free chips are due.
//
//   collect_child FOLDER before   taps COLLECT and dies the moment the game first writes that
//                                 the chips are no longer due, before that write is stored
//   collect_child FOLDER after    the same, but dies just after that write is stored
//   collect_child FOLDER look     prints whether the free chips are still due and the wallet
#include <signal.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/services/key_value_store.h"
#include "engine/ui/button.h"
#include "model/date_time.h"
#include "model/player_preferences.h"
#include "model/player_wallet.h"
#include "platform/sqlite/sqlite_store.h"
#include "table/hand/game_controller.h"
#include "table/scene/table_scene.h"
#include "table/top_up/game_over_controller.h"

namespace {

using VelModel::VelPlayerPreferences;

constexpr std::string_view kDueKey = "gameover";

// The durable store, with a kill at the first write of the key that says the free chips are
// due: before it reaches the store, or once the write holding it (its whole batch) is stored.
class KillingStore final : public engine::KeyValueStore {
 public:
  KillingStore(std::unique_ptr<engine::KeyValueStore> inner, bool afterStored)
      : inner(std::move(inner)), afterStored(afterStored) {}

  bool armed = false;

  std::int32_t GetInt(std::string_view key, std::int32_t value) const override {
    return inner->GetInt(key, value);
  }
  std::string GetString(std::string_view key, std::string_view value) const override {
    return inner->GetString(key, value);
  }
  bool HasKey(std::string_view key) const override { return inner->HasKey(key); }
  bool SetInt(std::string_view key, std::int32_t value) override {
    Watch(key);
    const bool stored = inner->SetInt(key, value);
    Stored();
    return stored;
  }
  bool SetString(std::string_view key, std::string_view value) override {
    Watch(key);
    const bool stored = inner->SetString(key, value);
    Stored();
    return stored;
  }
  bool DeleteKey(std::string_view key) override {
    Watch(key);
    const bool stored = inner->DeleteKey(key);
    Stored();
    return stored;
  }
  bool DeleteAll() override { return inner->DeleteAll(); }
  void BeginBatch() override {
    ++depth;
    inner->BeginBatch();
  }
  bool EndBatch() override {
    const bool stored = inner->EndBatch();
    --depth;
    Stored();
    return stored;
  }

 private:
  void Watch(std::string_view key) {
    if (!armed || key != kDueKey) return;
    if (!afterStored) raise(SIGKILL);
    dueWritten = true;
  }
  // A write outside any batch, or the end of the outermost batch, is on the disk now.
  void Stored() {
    if (dueWritten && depth == 0) raise(SIGKILL);
  }

  std::unique_ptr<engine::KeyValueStore> inner;
  bool afterStored;
  int depth = 0;
  bool dueWritten = false;
};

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
  auto owned = std::make_unique<KillingStore>(std::move(sqlite), mode == "after");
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
