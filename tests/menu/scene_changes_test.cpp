// What must keep working however often the player goes between the menu and the table: the level
// thresholds follow every settings refresh, and the back key asks before leaving the game.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/app_info.h"
#include "menu/menu_fixture.h"
#include "platform/sandbox/remote_config_sandbox.h"

namespace menu_test {
namespace {

using VelController::VelLeaderboards;
using VelModel::VelPlayerPreferences;
using Thresholds = std::vector<std::int32_t>;

class SceneChangesTest : public MenuTest {
 protected:
  SceneChangesTest() {
    auto service = std::make_unique<engine::SandboxRemoteConfig>();
    remote = service.get();
    engine::InstallRemoteConfig(std::move(service));
  }

  void ToTable() {
    ASSERT_EQ(engine.SceneName(), "MainMenu");
    MenuController()->StartOfflineGame();
    runner.Frames(3);
    ASSERT_EQ(engine.SceneName(), "GamePlay");
  }
  void ToMenu() {
    Game* game = engine.FindFirst<Game>();
    ASSERT_NE(game, nullptr);
    game->QuitGame();
    runner.Frames(3);
    ASSERT_EQ(engine.SceneName(), "MainMenu");
  }
  // A refresh of the settings whose only key is the threshold list; then, from XP 0 at level
  // 1, an award just past the first threshold must reach level 2 at once.
  void RefreshAndCheck(const std::string& text, const Thresholds& expected) {
    ASSERT_TRUE(remote->RefreshFromJson("{\"LeaderboardLevels\":\"" + text + "\"}"));
    runner.Frame();
    EXPECT_EQ(VelLeaderboards::Shared().levels, std::optional(expected))
        << "in " << engine.SceneName();
    VelPlayerPreferences::SetPlayerXP(0);
    VelPlayerPreferences::SetPlayerLevel(1);
    VelLeaderboards::Shared().RewardPoints(expected.front());
    EXPECT_EQ(VelPlayerPreferences::PlayerLevel(), 2) << "in " << engine.SceneName();
  }
  // The nodes that show, by path.
  std::set<std::string> ShownNodes() const {
    std::set<std::string> shown;
    std::function<void(engine::Node&, const std::string&)> walk = [&](engine::Node& node,
                                                                      const std::string& path) {
      if (!node.ActiveWithParents()) return;
      shown.insert(path);
      for (const auto& child : node.Children()) walk(*child, path + "/" + child->Name());
    };
    for (engine::Node* root : engine.Roots()) walk(*root, root->Name());
    return shown;
  }

  engine::SandboxRemoteConfig* remote = nullptr;
};

TEST_F(SceneChangesTest, TheLevelThresholdsFollowTheSettingsAfterEverySceneChange) {
  OpenMenu();
  RefreshAndCheck("100:300:600", {100, 300, 600});

  ToTable();
  RefreshAndCheck("120:360", {120, 360});

  ToMenu();
  ToTable();
  ToMenu();
  ToTable();
  RefreshAndCheck("150:400:900:1600", {150, 400, 900, 1600});
  ToMenu();
  RefreshAndCheck("175:425", {175, 425});
}

TEST_F(SceneChangesTest, EscapeAsksBeforeLeavingAndWithoutAQuitPanelDoesNothing) {
  OpenMenu();
  Menu* menu = MenuController();
  ASSERT_NE(menu, nullptr);
  TapNamed("ButtonGuest");
  runner.Advance(0.5);

  auto tapInQuitPanel = [&](const char* button) {
    engine::Node* node = VelScene::FindNamed(*menu->QuitPanel, button);
    ASSERT_NE(node, nullptr) << button;
    runner.Tap(VelScene::ScreenPoint(*node));
  };
  runner.PressKey({engine::Key::Escape});
  EXPECT_TRUE(Shown("QuitPanel"));
  tapInQuitPanel("ButtonNo");
  EXPECT_FALSE(Shown("QuitPanel"));
  EXPECT_FALSE(engine::AppInfo::QuitRequested());
  runner.PressKey({engine::Key::Escape});
  tapInQuitPanel("ButtonYes");
  EXPECT_TRUE(engine::AppInfo::QuitRequested());
  engine::AppInfo::ClearQuitRequest();
  menu->GetNode().Find("QuitPanel")->SetActive(false);

  // A scene without the panel: the key changes nothing that shows, and the game goes on.
  menu->QuitPanel = nullptr;
  runner.Frame();
  const std::set<std::string> before = ShownNodes();
  runner.PressKey({engine::Key::Escape});
  runner.Frame();
  EXPECT_EQ(ShownNodes(), before);
  EXPECT_FALSE(engine::AppInfo::QuitRequested());
  EXPECT_EQ(engine.SceneName(), "MainMenu");
}

}  // namespace
}  // namespace menu_test
