// The player's seed in the menu's settings: shown as the record keeps it, changed by typing, and
// a text that cannot be a seed leaves the kept one in place.
#include <gtest/gtest.h>

#include "engine/ui/text_input.h"
#include "menu_fixture.h"
#include "model/player_preferences.h"

namespace menu_test {
namespace {

using VelModel::VelPlayerPreferences;

TEST_F(MenuTest, ThePlayersSeedIsShownAndChangedInTheSettings) {
  VelPlayerPreferences::SetDisplayLogin(false);
  OpenMenu();
  TapNamed("ButtonSettings");
  runner.Advance(1.0);
  ASSERT_TRUE(Shown("SettingsPanel"));
  engine::Node* node = Named("PlayerSeedInput");
  ASSERT_NE(node, nullptr);
  auto* field = node->GetComponent<engine::TextInput>();
  const std::string kept = VelPlayerPreferences::PlayerSeed();
  EXPECT_EQ(kept.size(), 16u);
  EXPECT_EQ(field->Text(), kept);

  const struct {
    const char* typed;
    const char* kept;
  } edits[] = {
      {"lucky \xC3\xA9t\xC3\xA9", "lucky \xC3\xA9t\xC3\xA9"},  // any text, letters beyond ASCII
      {"", "lucky \xC3\xA9t\xC3\xA9"},                         // no seed: the kept one stays
  };
  for (const auto& edit : edits) {
    runner.Tap(VelScene::ScreenPoint(*node));
    ASSERT_TRUE(field->Focused());
    field->ReplaceText(edit.typed);
    field->EndEdit();
    EXPECT_EQ(VelPlayerPreferences::PlayerSeed(), edit.kept) << "typed '" << edit.typed << "'";
    EXPECT_EQ(field->Text(), edit.kept);
  }
  // 64 characters are the most a seed holds, however many bytes they take.
  runner.Tap(VelScene::ScreenPoint(*node));
  field->ReplaceText(std::string(40, 'a') + std::string(30, 'b'));
  field->EndEdit();
  EXPECT_EQ(VelPlayerPreferences::PlayerSeed(), std::string(40, 'a') + std::string(24, 'b'));
  std::string wide;
  for (int i = 0; i < 64; ++i) wide += "\xC3\xA9";
  EXPECT_TRUE(VelPlayerPreferences::SetPlayerSeed(wide));
  EXPECT_FALSE(VelPlayerPreferences::SetPlayerSeed(wide + "x"));
}

}  // namespace
}  // namespace menu_test
