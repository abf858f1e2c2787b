// Every text of the menu, its panels, the table cards and the table in its box, measured with
// the fonts the window draws with: a text that may not shrink fits as it is, and one that
// shrinks keeps at least 60% of its size (a box much too small for its text reads as clipped or
// as a smudge). Long names, a balance in the billions, the highest stakes and
// six-figure wins included.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/services/memory_store.h"
#include "engine/ui/text_view.h"
#include "menu/main_menu_controller.h"
#include "menu/menu_scene.h"
#include "menu/table_list.h"
#include "model/player_preferences.h"
#include "platform/sdl/text_textures.h"
#include "support/fresh_state.h"
#include "table/hand/game_controller.h"
#include "table/scene/placement.h"
#include "table/scene/table_scene.h"

namespace {

using engine::DrawItem;

constexpr float kSmallestShrink = 0.6f;
constexpr int kMeasurePixels = 4;  // texts are measured at four pixels a design pixel

class TextFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0);
    texts_ = std::make_unique<engine::sdl::TextTextures>(nullptr);
    table::RegisterGamePlayScene(engine);
    menu::RegisterMainMenuScene(engine,
                                VelModel::ParseTableList(VelModel::ShippedTableListText()).tables);
    VelModel::VelPlayerPreferences::SetAvailableCash(1234567890);
    VelModel::VelPlayerPreferences::SetName("Maximiliano Fitzgerald");
    VelModel::VelPlayerPreferences::SetPlayerXP(123456);
  }
  void TearDown() override {
    texts_.reset();
    TTF_Quit();
  }

  float Width(const std::string& line, const DrawItem& item) {
    const int pixels = std::max(1, static_cast<int>(std::lround(item.fontSize * kMeasurePixels)));
    return static_cast<float>(texts_->LineWidth(line, pixels, item.bold).value_or(0)) /
           kMeasurePixels;
  }

  // Checks every text drawn now; answers how many there were.
  int ExpectTextsFit(const std::string& state) {
    int count = 0;
    const engine::DrawList list = engine.BuildDrawList();
    for (const DrawItem& item : list) {
      const std::string text(list.Text(item));
      if (item.kind != DrawItem::Kind::Text || text.empty() || item.color.a <= 0) continue;
      ++count;
      float widest = 0;
      std::size_t start = 0;
      for (;;) {
        const std::size_t cut = text.find('\n', start);
        widest = std::max(widest, Width(text.substr(start, cut - start), item));
        if (cut == std::string::npos) break;
        start = cut + 1;
      }
      SCOPED_TRACE(state + ": \"" + text + "\"");
      if (item.fit == engine::TextFit::Overflow) {
        EXPECT_LE(widest, item.size.x + 1) << "runs out of its box of " << item.size.x;
      } else if (item.fit == engine::TextFit::Shrink) {
        EXPECT_GE(item.size.x / std::max(widest, 1.0f), kSmallestShrink)
            << "shrinks from " << widest << " to a box of " << item.size.x;
      }
    }
    return count;
  }

  support::FreshState fresh{5};
  engine::Engine engine;
  engine::HeadlessRunner runner{engine};
  std::unique_ptr<engine::sdl::TextTextures> texts_;
};

TEST_F(TextFitTest, TheMenuItsPanelsAndTheTableCards) {
  VelModel::VelPlayerPreferences::SetDisplayLogin(true);
  engine.LoadScene(menu::kMainMenuScene);
  runner.Advance(1.5);
  EXPECT_GT(ExpectTextsFit("sign-in"), 3);
  auto* menu = engine.FindFirst<VelController::VelMainMenuController>();
  ASSERT_NE(menu, nullptr);
  menu->GetNode().Find("LoginPanel")->SetActive(false);
  runner.Advance(0.5);
  EXPECT_GT(ExpectTextsFit("menu"), 10);
  for (const char* panel : {"ProfilePanel", "SettingsPanel", "StorePanel", "RateUsPanel",
                            "QuitPanel", "AdUnavailablePanel", "PlayerDetailsPanel"}) {
    menu->GetNode().Find(panel)->SetActive(true);
    runner.Advance(0.4);
    EXPECT_GT(ExpectTextsFit(panel), 3);
    menu->GetNode().Find(panel)->SetActive(false);
  }
  menu->DisplayLevelProgressPanel();
  runner.Advance(0.4);
  EXPECT_GT(ExpectTextsFit("level up"), 3);
  menu->GetNode().Find("LevelProgressPanel")->SetActive(false);
  // Every table card, Monte Carlo's stakes among them.
  if (menu->MenuAnimator) menu->MenuAnimator->SetTrigger("ShowBets");
  runner.Advance(0.6);
  EXPECT_GT(ExpectTextsFit("table cards"), 20);
}

TEST_F(TextFitTest, TheTableAtTheHighestStakes) {
  table::BuildGamePlayScene(engine, {100000, 10000000, 6, VelModel::VelCity::MonteCarlo});
  runner.Advance(1.0);
  auto* game = engine.FindFirst<VelController::VelGameController>();
  ASSERT_NE(game, nullptr);
  EXPECT_GT(ExpectTextsFit("bet"), 8);
  // Each banner with the most a hand pays at this table (eight bets of the maximum).
  for (const char* banner : {"Won", "Blackjack", "Push", "Lost", "Bust"}) {
    engine::Node* node = VelScene::FindNamed(game->GetNode(), banner);
    ASSERT_NE(node, nullptr) << banner;
    node->SetActive(true);
    runner.Advance(0.3);
    if (auto* text = node->Find("Text")->GetComponent<engine::TextView>())
      text->SetText(text->Text() + " +80,000,000");
    ExpectTextsFit(std::string("banner ") + banner);
    node->SetActive(false);
  }
  game->DisplayNoChipsPanel();
  runner.Advance(0.6);
  EXPECT_GT(ExpectTextsFit("no chips"), 3);
  game->DisplayGameOverScreen();
  runner.Advance(0.8);
  EXPECT_GT(ExpectTextsFit("out of chips"), 8);
}

}  // namespace
