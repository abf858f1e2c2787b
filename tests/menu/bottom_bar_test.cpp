// The menu's bottom bar sits on the screen's bottom edge and makes room for the banner only
// while one shows under it: not while none has loaded, none filled, or the ads were bought off.
#include <filesystem>

#include "engine/core/main_thread.h"
#include "menu/menu_fixture.h"
#include "server/test_folder.h"
#include "services/ad_controller.h"
#include "services/purchase_controller.h"
#include "services/store_product.h"
#include "support/run_until.h"
#include "support/sandbox_services.h"

namespace menu_test {
namespace {

using VelController::VelAdController;
using VelController::VelPurchaseController;
using VelModel::VelPlayerPreferences;

class BottomBarTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    folder = FreshTestFolder("orvanta_menu_bar_");
    ads.ForgetAdvertisements();
    network = &support::InstallQuickAdNetwork();
    support::InstallTestStore(folder / "account.json");
    purchases.ResetForTests();
    VelPlayerPreferences::SetDisplayLogin(false);
    // A tall phone with a home bar: the stage ends above it.
    engine.GetScreen().Fit({1170, 2532}, {141, 0, 102, 0}, 3.0f);
  }
  void TearDown() override {
    engine::MainThread().Drain();
    ads.ForgetAdvertisements();
    engine::InstallAdNetwork(nullptr);
    purchases.ResetForTests();
    engine::InstallPurchaseStore(nullptr);
    std::filesystem::remove_all(folder);
    MenuTest::TearDown();
  }
  static float Top(const engine::Node& node) { return node.LocalToScreen().Apply({0, 0}).y; }
  static float Bottom(const engine::Node& node) {
    return node.LocalToScreen().Apply({0, node.Layout().size.y}).y;
  }
  // How far the bar's lower edge stands above the stage's.
  float Lift() const {
    const engine::Node* bar = Named("BottomBar");
    return bar ? Bottom(*bar->Parent()) - Bottom(*bar) : -1;
  }
  // The sandbox's banner, drawn on a layer of its own over the scene.
  const engine::Node* Banner() const {
    for (engine::Node* root : engine.Roots())
      if (root->Name() == "AdBanner") return root->Find("Banner");
    return nullptr;
  }
  bool BannerShown() const { return Banner() && Banner()->ActiveWithParents(); }
  bool Wait(const std::function<bool()>& condition) {
    return support::RunUntilInWallTime(runner, condition);
  }

  VelAdController& ads = VelAdController::Instance();
  VelPurchaseController& purchases = VelPurchaseController::Instance();
  engine::SandboxAdNetwork* network = nullptr;
  std::filesystem::path folder;
};

TEST_F(BottomBarTest, TheBarLiftsForTheBannerOnlyWhileOneShows) {
  network->ScriptFills({false});  // the first banner gets no fill
  OpenMenu();
  ASSERT_TRUE(Wait([&] { return network->LoadsStarted() >= 3 && !ads.HasBanner(); }));
  runner.Advance(0.5);
  EXPECT_FALSE(BannerShown());
  EXPECT_NEAR(Lift(), 0, 0.5f) << "no banner filled";

  ads.RequestBanner();  // the next one fills
  ASSERT_TRUE(Wait([&] { return ads.IsBannerShowing(); }));
  runner.Advance(0.5);
  ASSERT_TRUE(BannerShown());
  EXPECT_NEAR(Lift(), 82, 0.5f);
  EXPECT_LE(Bottom(*Named("BottomBar")), Top(*Banner()));

  // The ads bought off: the banner goes and the bar comes down to the edge.
  purchases.Configure();
  ASSERT_TRUE(Wait([&] { return purchases.IsConfigured(); }));
  purchases.BuyProduct(static_cast<int>(VelModel::VelStoreProduct::RemoveAllAds));
  ASSERT_TRUE(Wait([&] { return VelPlayerPreferences::AdsDisabled(); }));
  runner.Advance(0.5);
  EXPECT_FALSE(BannerShown());
  EXPECT_FALSE(ads.IsBannerShowing());
  EXPECT_NEAR(Lift(), 0, 0.5f) << "ads removed";
}

}  // namespace
}  // namespace menu_test
