// Motion in the menu's settings: until the player chooses it follows the system's wish for
// reduced motion; a tap chooses, the switch says it, the record keeps it and it is in force.
#include <gtest/gtest.h>

#include "engine/services/key_value_store.h"
#include "engine/ui/motion.h"
#include "menu_fixture.h"
#include "model/player_preferences.h"

namespace menu_test {
namespace {

using VelModel::VelPlayerPreferences;

class MotionSettingTest : public MenuTest {
 protected:
  void TearDown() override {
    engine::Motion::SetSystemPrefersReduced(false);
    engine::Motion::SetReduced(false);
    MenuTest::TearDown();
  }
};

TEST_F(MotionSettingTest, FollowsTheSystemUntilThePlayerChooses) {
  engine::Motion::SetSystemPrefersReduced(true);
  VelPlayerPreferences::SetDisplayLogin(false);
  OpenMenu();
  EXPECT_TRUE(engine::Motion::Reduced()) << "the system's wish holds from the first screen";
  TapNamed("ButtonSettings");
  runner.Advance(1.0);
  ASSERT_TRUE(Shown("SettingsPanel"));
  engine::Node* node = VelScene::FindNamed(MenuController()->GetNode(), "ButtonMotion");
  ASSERT_NE(node, nullptr);
  auto* caption = node->Find("Label")->GetComponent<engine::TextView>();
  EXPECT_EQ(caption->Text(), "REDUCED");

  runner.Tap(VelScene::ScreenPoint(*node));
  EXPECT_EQ(caption->Text(), "FULL");
  EXPECT_FALSE(engine::Motion::Reduced());
  EXPECT_EQ(engine::Store().GetInt("reducemotion", -1), 0);
  // The player's choice now outweighs the system's.
  VelPlayerPreferences::ApplyMotion();
  EXPECT_FALSE(engine::Motion::Reduced());

  runner.Tap(VelScene::ScreenPoint(*node));
  EXPECT_EQ(caption->Text(), "REDUCED");
  EXPECT_TRUE(engine::Motion::Reduced());
  EXPECT_EQ(engine::Store().GetInt("reducemotion", -1), 1);
  engine::Motion::SetSystemPrefersReduced(false);
  VelPlayerPreferences::ApplyMotion();
  EXPECT_TRUE(engine::Motion::Reduced());
}

}  // namespace
}  // namespace menu_test
