// The level-up reward: every level reached pays its chips once, also when several levels were
// reached at the table before the menu showed again; the panel names the levels it pays for.
#include "menu/menu_fixture.h"
#include "model/experience_events.h"

namespace menu_test {
namespace {

using VelController::VelLeaderboards;
using VelModel::VelPlayerPreferences;
using VelModel::VelPlayerWallet;

class LevelRewardTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    VelModel::VelRemoteSettings::ResetForTests();
    VelModel::VelRemoteSettings::Configure();  // levels at 200, 450, 750, 1100 XP; 100 a level
    VelPlayerPreferences::SetDisplayLogin(false);
  }
  // From the menu to a table, where the hands award the experience, and back.
  void EarnAtTheTable(std::initializer_list<int> awards) {
    MenuController()->StartOfflineGame();
    runner.Frames(2);
    ASSERT_EQ(engine.SceneName(), "GamePlay");
    for (int xp : awards) VelLeaderboards::Shared().RewardPoints(xp);
    engine.FindFirst<Game>()->QuitGame();
    runner.Frames(2);
    ASSERT_EQ(engine.SceneName(), "MainMenu");
  }
  std::string Panel() const {
    if (!Shown("LevelProgressPanel")) return "no panel";
    const Menu& menu = *MenuController();
    return "level " + TextOf(menu.LevelProgressPanelLevel) + ", " +
           TextOf(menu.LevelProgressPanelReward) + " " + TextOf(menu.LevelProgressPanelCaption);
  }
  void Collect() {
    runner.Tap(
        VelScene::ScreenPoint(*VelScene::FindNamed(*Named("LevelProgressPanel"), "ButtonYes")));
    runner.Frames(2);
  }
  int Cash() const { return VelPlayerWallet::Standard().Cash(); }
};

TEST_F(LevelRewardTest, SeveralLevelsReachedAtTheTableAreEachPaidOnce) {
  OpenMenu();
  EXPECT_EQ(Panel(), "no panel");
  const int start = Cash();

  EarnAtTheTable({250, 300, 400});  // 950 XP: levels 2, 3 and 4, one award each
  EXPECT_EQ(VelPlayerPreferences::PlayerLevel(), 4);
  EXPECT_EQ(Panel(), "level 4, 300 FOR LEVELS 2 TO 4");
  Collect();
  EXPECT_EQ(Panel(), "no panel");
  EXPECT_EQ(Cash(), start + 300);
  // Collecting three levels' rewards earns their experience, 1,100 XP: level 5 in its turn.
  EXPECT_EQ(VelPlayerPreferences::PlayerXP(), 950 + 3 * 50);
  MenuController()->CollectLevelProgressReward();  // a second press pays nothing
  EXPECT_EQ(Cash(), start + 300);

  EarnAtTheTable({});
  EXPECT_EQ(Panel(), "level 5, 100 FOR LEVEL 5");
  Collect();
  EXPECT_EQ(Cash(), start + 400);

  EarnAtTheTable({});
  EXPECT_EQ(Panel(), "no panel");
}

// One award over several thresholds steps one level; the menu's catch-up from the XP total
// reaches the rest, and those are paid as well.
TEST_F(LevelRewardTest, LevelsOfTheCatchUpArePaidToo) {
  OpenMenu();
  const int start = Cash();
  EarnAtTheTable({1200});  // 1,200 XP: level 2 by the award, 5 by the catch-up
  EXPECT_EQ(Panel(), "level 5, 400 FOR LEVELS 2 TO 5");
  Collect();
  EXPECT_EQ(Cash(), start + 400);
}

}  // namespace
}  // namespace menu_test
