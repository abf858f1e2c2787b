// The band that says progress cannot be saved: above every scene, there while writes fail, gone
// once a retry stores them, and always there when the data folder cannot be used at all.
#include "app/store_notice.h"

#include <gtest/gtest.h>

#include "app/demo_scene.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/services/key_value_store.h"
#include "engine/ui/text_view.h"
#include "menu/menu_scene.h"
#include "menu/table_list.h"
#include "model/player_preferences.h"
#include "model/shoe_order.h"
#include "support/failing_store.h"
#include "support/fresh_state.h"
#include "support/suit_cards.h"
#include "support/touch_targets.h"
#include "table/hand/dealer_controller.h"
#include "table/hand/game_controller.h"
#include "table/hand/player_controller.h"
#include "table/scene/placement.h"
#include "table/scene/table_scene.h"

namespace {

engine::Node* Band(engine::Engine& engine) {
  for (engine::Node* root : engine.Roots())
    if (root->Name() == "StoreNotice")
      for (const auto& band : root->Children()) return band.get();
  return nullptr;
}

std::string BandText(engine::Engine& engine) {
  engine::Node* band = Band(engine);
  auto* text = band ? band->GetComponent<engine::TextView>() : nullptr;
  return text ? text->Text() : "";
}

TEST(StoreNotice, StaysAboveEverySceneAndSaysWhere) {
  engine::Engine engine;
  engine::HeadlessRunner runner(engine);
  app::demo::RegisterDemoScene(engine);
  app::ShowStoreNotice(engine, "the game's folder /home/ann/.local/share/orvanta",
                       /*inMemory=*/true);
  for (int load = 0; load < 2; ++load) {
    engine.LoadScene(app::demo::kSceneName);
    runner.Frame();
    runner.Frame();
    const std::vector<engine::Node*> roots = engine.Roots();
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.back()->Name(), "StoreNotice") << "load " << load;
  }
  ASSERT_NE(Band(engine), nullptr);
  EXPECT_TRUE(Band(engine)->ActiveWithParents());
  EXPECT_NE(BandText(engine).find("/home/ann/.local/share/orvanta"), std::string::npos);
  EXPECT_TRUE(BandText(engine).starts_with("PROGRESS CANNOT BE SAVED\nThe game's folder"));
}

TEST(StoreNotice, ShowsWhileWritesFailAndGoesOnceARetryStoresThem) {
  engine::Log::SetEchoToStandardError(false);
  auto owned = std::make_unique<support::FailingStore>();
  support::FailingStore& platform = *owned;
  engine::InstallStore(std::move(owned));
  engine::Engine engine;
  engine::HeadlessRunner runner(engine);
  app::demo::RegisterDemoScene(engine);
  app::ShowStoreNotice(engine, "the browser's storage for this page", /*inMemory=*/false);
  engine.LoadScene(app::demo::kSceneName);
  runner.Frame();
  EXPECT_FALSE(Band(engine)->ActiveWithParents());

  platform.FailNow();
  EXPECT_FALSE(engine::Store().SetInt("wallet", 4200));
  runner.Frame();
  EXPECT_TRUE(Band(engine)->ActiveWithParents());
  EXPECT_NE(BandText(engine).find("Free some space"), std::string::npos);
  runner.Advance(2 * app::kStoreRetrySeconds);
  EXPECT_TRUE(Band(engine)->ActiveWithParents());  // still full: the retries failed

  platform.Heal();
  runner.Advance(app::kStoreRetrySeconds + 0.1);
  EXPECT_FALSE(Band(engine)->ActiveWithParents());
  EXPECT_EQ(platform.Stored().GetInt("wallet", 0), 4200);
  engine::InstallStore(nullptr);
  engine::Log::SetEchoToStandardError(true);
}

// In the menu and at the table, on the 9:16 screen and a tall phone, the band hides no control a
// tap reaches (also of a panel opened over the scene), none of the cards of a hand and not the
// hand's result.
TEST(StoreNotice, LiesWhereNoControlAndNoCardIs) {
  support::FreshState fresh;
  engine::Engine engine;
  engine::HeadlessRunner runner(engine);
  table::RegisterGamePlayScene(engine);
  menu::RegisterMainMenuScene(engine,
                              VelModel::ParseTableList(VelModel::ShippedTableListText()).tables);
  app::ShowStoreNotice(engine, "the game's folder", /*inMemory=*/true);
  VelModel::VelPlayerPreferences::SetDisplayLogin(false);  // the menu itself, not the sign-in
  const auto rect = [](const engine::Node& node) {
    const engine::Affine toScreen = node.LocalToScreen();
    const engine::Vec2 a = toScreen.Apply({0, 0}), b = toScreen.Apply(node.Layout().size);
    return engine::ClipRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                            std::max(a.y, b.y)};
  };
  const auto expectClear = [&](const engine::Node& node, const std::string& what) {
    const engine::ClipRect band = rect(*Band(engine)), r = rect(node);
    EXPECT_TRUE(r.x1 <= band.x0 || r.x0 >= band.x1 || r.y1 <= band.y0 || r.y0 >= band.y1)
        << what << " at " << r.x0 << "," << r.y0 << " .. " << r.x1 << "," << r.y1
        << " lies under the band at " << band.x0 << "," << band.y0 << " .. " << band.x1 << ","
        << band.y1;
  };
  // Every control a tap reaches is clear of the band, unless the band made way for them.
  const auto expectControlsClear = [&] {
    if (!Band(engine)->ActiveWithParents()) return;
    for (const support::TouchTarget& target : support::TappableNow(engine))
      expectClear(target.control->GetNode(), target.name);
  };
  for (const engine::Vec2 window : {engine::Vec2{540, 960}, engine::Vec2{1170, 2532}}) {
    engine.GetScreen().Fit(window, {}, window.x / 390);
    for (const char* scene : {menu::kMainMenuScene, table::kGamePlayScene}) {
      SCOPED_TRACE(std::string(scene) + " on " + std::to_string(int(window.x)) + " x " +
                   std::to_string(int(window.y)));
      // A hand that waits for the player: ten and seven against a nine.
      if (scene == table::kGamePlayScene)
        if (auto draws = VelModel::ShuffleDrawsForNewShoe(
                1, {support::H(10), support::S(9), support::D(7), support::C(8)}))
          engine::Random::ScriptIntegers(*draws);
      engine.LoadScene(scene);
      runner.Advance(1.5);
      if (scene == table::kGamePlayScene) {
        auto* game = engine.FindFirst<VelController::VelGameController>();
        ASSERT_NE(game, nullptr);
        runner.Tap(VelScene::ScreenPoint(game->ButtonDeal->GetNode()));
        runner.Advance(3.0);
        ASSERT_GE(game->PlayerController->Cards().size(), 2u);
        for (const auto& card : game->PlayerController->Cards()) expectClear(*card, "a card");
        for (const auto& card : game->DealerController->Cards()) expectClear(*card, "a card");
      }
      ASSERT_TRUE(Band(engine)->ActiveWithParents());
      EXPECT_GT(support::TappableNow(engine).size(), 3u);
      expectControlsClear();
      // A panel over the scene, whose controls reach where the band lies: the band makes way
      // while it is open and is back once it closes.
      const char* panels[] = {"SettingsPanel", "StorePanel", "ProfilePanel", "HowToPlay"};
      for (const char* name : panels) {
        engine::Node* panel = nullptr;
        for (engine::Node* root : engine.Roots())
          if (!panel) panel = VelScene::FindNamed(*root, name);
        if (!panel) continue;  // the table has only the rules
        SCOPED_TRACE(name);
        panel->SetActive(true);
        runner.Advance(0.6);
        expectControlsClear();
        panel->SetActive(false);
        runner.Advance(0.2);
        EXPECT_TRUE(Band(engine)->ActiveWithParents()) << "back once the panel closed";
      }
      if (scene == table::kGamePlayScene) {
        // The hand's result: its banner is not under the band.
        auto* game = engine.FindFirst<VelController::VelGameController>();
        if (game->ButtonStand && game->ButtonStand->GetNode().ActiveWithParents())
          runner.Tap(VelScene::ScreenPoint(game->ButtonStand->GetNode()));
        const auto banner = [&]() -> engine::Node* {
          for (const auto& shown : game->GameOverPanels)
            if (shown && shown->ActiveWithParents()) return shown.Get();
          return nullptr;
        };
        ASSERT_TRUE(runner.RunUntil([&] { return banner() != nullptr; }, 20));
        runner.Advance(0.4);
        ASSERT_NE(banner(), nullptr);
        if (Band(engine)->ActiveWithParents()) expectClear(*banner(), "the result banner");
        ASSERT_TRUE(runner.RunUntil([&] { return banner() == nullptr; }, 20));
        runner.Frame();
        EXPECT_TRUE(Band(engine)->ActiveWithParents()) << "back once the result went";
      }
    }
  }
}

}  // namespace
