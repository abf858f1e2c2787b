// The game opened straight onto the table (--table): a fresh record gets a guest's name, as the
// menu gives one, and the table's header shows it; a stored name stays.
#include "app/table_start.h"

#include <gtest/gtest.h>

#include <regex>

#include "app/options.h"
#include "engine/core/headless_runner.h"
#include "model/player_preferences.h"
#include "online/player_view.h"
#include "support/fresh_state.h"
#include "table/hand/game_controller.h"
#include "table/scene/table_scene.h"

namespace {

using VelModel::VelPlayerPreferences;

TEST(TableStart, AFreshRecordIsSeatedUnderAGuestsNameAndAStoredNameStays) {
  support::FreshState fresh;
  engine::Engine engine;
  engine::HeadlessRunner runner(engine);
  table::RegisterGamePlayScene(engine);
  const app::Options options = app::ParseOptions({"--table"});
  app::PrepareTable(options);
  const std::string name = VelPlayerPreferences::Name();
  EXPECT_TRUE(std::regex_match(name, std::regex("Guest[0-9]{4}"))) << name;
  engine.LoadScene(table::kGamePlayScene);
  runner.Frames(2);
  auto* game = engine.FindFirst<VelController::VelGameController>();
  ASSERT_TRUE(game && game->PlayerProfile && game->PlayerProfile->NameField);
  EXPECT_EQ(game->PlayerProfile->NameField->Text(), name);

  VelPlayerPreferences::SetName("Ann");
  app::PrepareTable(options);
  EXPECT_EQ(VelPlayerPreferences::Name(), "Ann");
}

}  // namespace
