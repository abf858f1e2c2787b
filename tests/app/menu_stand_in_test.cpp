// Opening a table from the command line does what the menu would: a guest name for a new player
// (never replacing a stored one), the table's settings and the felt.
#include "app/menu_stand_in.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>

#include "config/remote_settings.h"
#include "engine/engine.h"
#include "engine/memory_store.h"
#include "menu/theme.h"
#include "model/player_preferences.h"
#include "table/game_controller.h"

using VelController::VelGameController;
using VelModel::VelPlayerPreferences;

TEST(MenuStandIn, NewPlayerBecomesAGuestAndTheTableGetsItsSettings) {
  engine::InstallStore(std::make_unique<engine::MemoryStore>());
  engine::Engine engine;
  app::Options options = app::ParseOptions(
      {"--city", "London", "--min", "100", "--max", "5000", "--decks", "6", "--theme", "Red"});
  ASSERT_TRUE(options.error.empty()) << options.error;
  app::PrepareTableAsTheMenuWould(options);
  EXPECT_TRUE(std::regex_match(VelPlayerPreferences::Name(), std::regex("Guest[1-9][0-9]{3}")))
      << VelPlayerPreferences::Name();
  EXPECT_EQ(VelGameController::CurrentCity, VelModel::VelCity::London);
  EXPECT_EQ(VelGameController::MinimumBet, 100);
  EXPECT_EQ(VelGameController::MaximumBet, 5000);
  EXPECT_EQ(VelGameController::DeckCount, 6);
  EXPECT_EQ(VelPlayerPreferences::ThemeIndex(), 1);

  VelPlayerPreferences::SetName("Ann");
  app::PrepareTableAsTheMenuWould(app::ParseOptions({}));
  EXPECT_EQ(VelPlayerPreferences::Name(), "Ann");
  VelModel::VelRemoteSettings::ResetForTests();
  engine::InstallStore(nullptr);
}
