// The store across visits of the menu: the prices and the store's own descriptions come once
// the store is configured, and a return from the table finds it configured and shows them at
// once.
#include "engine/core/main_thread.h"
#include "engine/services/purchase_store.h"
#include "menu/menu_fixture.h"
#include "platform/sandbox/purchase_store_sandbox.h"
#include "server/test_folder.h"
#include "services/purchase_controller.h"

namespace menu_test {
namespace {

class StoreVisitTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    folder = FreshTestFolder("orvanta_menu_store_");
    engine::SandboxStoreOptions options;
    options.catalogueFile = ORVANTA_DATA_DIR "/store_catalogue.json";
    options.accountFile = folder / "account.json";
    options.initializeSeconds = 0;
    options.scripted = true;
    engine::InstallPurchaseStore(std::make_unique<engine::SandboxPurchaseStore>(options));
    VelController::VelPurchaseController::Instance().ResetForTests();
  }
  void TearDown() override {
    engine::MainThread().Drain();
    VelController::VelPurchaseController::Instance().ResetForTests();
    engine::InstallPurchaseStore(nullptr);
    std::filesystem::remove_all(folder);
    MenuTest::TearDown();
  }
  std::string FirstPrice() const {
    const auto& info = MenuController()->ProductInfo;
    return info.empty() || !info.front().Price ? "<none>" : info.front().Price->Text();
  }
  std::string FirstDescription() const {
    const auto& info = MenuController()->ProductInfo;
    return info.empty() || !info.front().PriceDescription ? "<none>"
                                                          : info.front().PriceDescription->Text();
  }
  std::filesystem::path folder;
};

TEST_F(StoreVisitTest, AReturnFromTheTableShowsThePricesAndTextsAtOnceWithoutConfiguringAgain) {
  VelModel::VelPlayerPreferences::SetDisplayLogin(false);
  OpenMenu();
  auto& purchases = VelController::VelPurchaseController::Instance();
  ASSERT_TRUE(runner.RunUntil([&] { return purchases.IsConfigured(); }, 5));
  runner.Frames(2);
  const std::string price = FirstPrice();
  EXPECT_NE(price, "BUY");
  // The catalogue's text, not the scene's own note.
  EXPECT_EQ(FirstDescription(), "A stack to get you back to the table.");
  EXPECT_EQ(purchases.Listener(), MenuController());

  MenuController()->StartOfflineGame();
  runner.Frames(2);
  ASSERT_EQ(engine.SceneName(), "GamePlay");
  engine.FindFirst<Game>()->QuitGame();
  runner.Frames(2);
  ASSERT_EQ(engine.SceneName(), menu::kMainMenuScene);
  // Filled in the start-up itself: no new configuration was waited for.
  EXPECT_EQ(FirstPrice(), price);
  EXPECT_EQ(FirstDescription(), "A stack to get you back to the table.");
  EXPECT_TRUE(purchases.IsConfigured());
  EXPECT_EQ(purchases.Listener(), MenuController());
}

}  // namespace
}  // namespace menu_test
