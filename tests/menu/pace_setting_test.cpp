// The pace in the menu's settings: a tap moves it on, the switch says it and the player's record
// keeps it for the table.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "model/player_preferences.h"
#include "table/scene/pace_switch.h"

namespace menu_test {
namespace {

using VelModel::VelPlayerPreferences;
using VelModel::VelTablePace;

TEST_F(MenuTest, ThePaceInTheSettingsIsThePlayersAndSaysWhichItIs) {
  VelPlayerPreferences::SetTablePace(VelTablePace::Fast);
  VelPlayerPreferences::SetDisplayLogin(false);  // signed in before: no sign-in sheet
  OpenMenu();
  TapNamed("ButtonSettings");
  runner.Advance(1.0);
  ASSERT_TRUE(Shown("SettingsPanel"));
  auto* pace = engine.FindFirst<VelScene::PaceSwitch>();
  ASSERT_NE(pace, nullptr);
  EXPECT_EQ(TextOf(pace->Caption), "FAST") << "the row's caption says PACE already";

  const struct {
    VelTablePace after;
    const char* caption;
  } taps[] = {{VelTablePace::Instant, "INSTANT"},
              {VelTablePace::Normal, "NORMAL"},
              {VelTablePace::Fast, "FAST"}};
  for (const auto& tap : taps) {
    runner.Tap(VelScene::ScreenPoint(pace->GetNode()));
    EXPECT_EQ(VelPlayerPreferences::TablePace(), tap.after);
    EXPECT_EQ(TextOf(pace->Caption), tap.caption);
  }
}

}  // namespace
}  // namespace menu_test
