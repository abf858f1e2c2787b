// The experience the menu shows keeps up with experience earned in the menu itself: the figure
// under the avatar is the stored one after a video reward or a purchase, not the one of the visit's
// start.
#include <filesystem>

#include "engine/core/main_thread.h"
#include "menu/menu_fixture.h"
#include "server/test_folder.h"
#include "services/ad_controller.h"
#include "services/purchase_controller.h"
#include "support/run_until.h"
#include "support/sandbox_services.h"

namespace menu_test {
namespace {

using VelController::VelAdController;
using VelController::VelPurchaseController;
using VelModel::VelPlayerPreferences;

// Runs the menu against a quick ad network and a test store, and compares the experience text with
// the stored figure after each way of earning. SetUp opens the menu once and the test never
// reloads it, so a text filled only at the start of the visit would fail.
class ExperienceTextTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    folder = FreshTestFolder("orvanta_menu_xp_");
    VelAdController::Instance().ForgetAdvertisements();
    network = &support::InstallQuickAdNetwork();
    support::InstallTestStore(folder / "account.json");
    VelPurchaseController::Instance().ResetForTests();
    VelPlayerPreferences::SetDisplayLogin(false);
    OpenMenu();
    VelAdController::Instance().RequestRewardVideo();
    // Both services must be ready before a case uses them; if they never are, this fatal failure
    // skips the test body, while TearDown still runs.
    ASSERT_TRUE(Wait([] {
      return VelPurchaseController::Instance().IsConfigured() &&
             VelAdController::Instance().IsRewardVideoAvailable();
    }));
  }
  void TearDown() override {
    // Work the sandbox threads have queued for the main thread runs here, while the network, the
    // store and the folder still exist.
    engine::MainThread().Drain();
    VelAdController::Instance().ForgetAdvertisements();
    engine::InstallAdNetwork(nullptr);
    VelPurchaseController::Instance().ResetForTests();
    engine::InstallPurchaseStore(nullptr);
    std::filesystem::remove_all(folder);
    MenuTest::TearDown();
  }
  // The sandboxes answer from their own threads in wall time.
  bool Wait(const std::function<bool()>& condition) {
    return support::RunUntilInWallTime(runner, condition);
  }
  std::string ShownXP() const {
    const std::string text = TextOf(MenuController()->PlayerXP);
    // Keeps what stands before the slash: "250/450" gives "250". With no slash, find returns npos
    // and the whole text comes back.
    return text.substr(0, text.find('/'));
  }

  std::filesystem::path folder;
  engine::SandboxAdNetwork* network = nullptr;
};

TEST_F(ExperienceTextTest, RewardsEarnedInTheMenuShowAtOnce) {
  struct Case {
    const char* what;
    // A plain function pointer takes only lambdas without captures, so the menu and the network
    // come in as arguments.
    void (*earn)(VelController::VelMainMenuController&, engine::SandboxAdNetwork&);
  };
  const Case cases[] = {
      {"a rewarded video watched to its end",
       [](VelController::VelMainMenuController& menu, engine::SandboxAdNetwork& ads) {
         menu.DisplayVideoAd();
         ads.CloseShowing(true);
       }},
      {"a chip pack bought",
       [](VelController::VelMainMenuController& menu, engine::SandboxAdNetwork&) {
         menu.BuyProduct(static_cast<int>(VelModel::VelStoreProduct::Chips10K));
       }},
  };
  for (const Case& c : cases) {
    // Read anew for each case, as the second starts from the experience the first has earned.
    const int before = VelPlayerPreferences::PlayerXP();
    c.earn(*MenuController(), *network);
    ASSERT_TRUE(Wait([&] { return VelPlayerPreferences::PlayerXP() > before; })) << c.what;
    runner.Frames(2);
    // Compares with the stored total, so the test holds whatever amount a reward pays.
    EXPECT_EQ(ShownXP(), std::to_string(VelPlayerPreferences::PlayerXP())) << c.what;
  }
}

}  // namespace
}  // namespace menu_test
