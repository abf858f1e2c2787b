// The whole game for tests: the menu and the table scenes registered as the game registers them,
// on a virtual clock, with a fresh player record; taps and swipes as a player makes them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/remote_settings.h"
#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/services/key_value_store.h"
#include "engine/services/memory_store.h"
#include "menu/bet_view.h"
#include "menu/main_menu_controller.h"
#include "menu/menu_scene.h"
#include "menu/table_list.h"
#include "model/player_preferences.h"
#include "model/player_wallet.h"
#include "online/leaderboards.h"
#include "support/fresh_state.h"
#include "table/hand/game_controller.h"
#include "table/scene/placement.h"
#include "table/scene/table_scene.h"

namespace menu_test {

class MenuTest : public ::testing::Test {
 protected:
  using Menu = VelController::VelMainMenuController;
  using Game = VelController::VelGameController;

  void SetUp() override {
    VelModel::VelBetView::LastStarted = -1;  // no table started yet in this run
    table::RegisterGamePlayScene(engine);
    menu::RegisterMainMenuScene(engine,
                                VelModel::ParseTableList(VelModel::ShippedTableListText()).tables);
  }

  // Loads the menu and runs its start-up and first frame.
  void OpenMenu() {
    engine.LoadScene(menu::kMainMenuScene);
    runner.Frames(2);
  }

  Menu* MenuController() const { return engine.FindFirst<Menu>(); }
  // The first node of that name; "Name/Child/Grandchild" goes on down from there.
  engine::Node* Named(const std::string& name) const {
    const std::size_t slash = name.find('/');
    for (engine::Node* root : engine.Roots())
      if (engine::Node* found = VelScene::FindNamed(*root, name.substr(0, slash)))
        return slash == std::string::npos ? found : found->Find(name.substr(slash + 1));
    return nullptr;
  }
  // A tap on the centre of the named node.
  void TapNamed(const std::string& name) {
    engine::Node* node = Named(name);
    ASSERT_NE(node, nullptr) << name;
    runner.Tap(VelScene::ScreenPoint(*node));
  }
  std::string TextOf(const engine::Ref<engine::TextView>& text) const {
    return text ? text->Text() : "<none>";
  }
  bool Shown(const std::string& name) const {
    engine::Node* node = Named(name);
    return node && node->ActiveWithParents();
  }

  support::FreshState fresh{11};
  engine::Engine engine;
  engine::HeadlessRunner runner{engine};
};

}  // namespace menu_test
