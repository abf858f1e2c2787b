// A rewarded video is a full-screen advertisement over whichever scene is up: the scene beneath
// hears none of the player's keys while it shows, no interstitial goes over it, and the reward it
// earned is credited once, whatever scene shows when it closes.
#include <filesystem>

#include "engine/core/input.h"
#include "engine/core/main_thread.h"
#include "menu/menu_fixture.h"
#include "model/number_format.h"
#include "server/test_folder.h"
#include "services/ad_controller.h"
#include "support/run_until.h"
#include "support/sandbox_services.h"
#include "table/chips/bet_controller.h"
#include "table/hand/player_controller.h"

namespace menu_test {
namespace {

using VelController::VelAdController;
using VelModel::VelPlayerPreferences;
using VelModel::VelPlayerWallet;

class RewardedVideoTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    folder = FreshTestFolder("orvanta_menu_video_");
    ads.ForgetAdvertisements();
    network = &support::InstallQuickAdNetwork();
    VelModel::VelRemoteSettings::ResetForTests();
    VelModel::VelRemoteSettings::Configure();  // the built-in values: a video pays 500
    VelPlayerPreferences::SetDisplayLogin(false);
    OpenMenu();
    MenuController()->StartOfflineGame();
    runner.Frames(2);
    ASSERT_EQ(engine.SceneName(), "GamePlay");
    ads.RequestRewardVideo();
    ads.RequestInterstitial();
    ASSERT_TRUE(Wait([&] { return ads.IsRewardVideoAvailable() && ads.IsInterstitialLoaded(); }));
  }
  void TearDown() override {
    engine::MainThread().Drain();
    ads.ForgetAdvertisements();
    engine::InstallAdNetwork(nullptr);
    VelModel::VelRemoteSettings::ResetForTests();
    std::filesystem::remove_all(folder);
    MenuTest::TearDown();
  }
  // The sandbox answers from its own thread in wall time.
  bool Wait(const std::function<bool()>& condition) {
    return support::RunUntilInWallTime(runner, condition);
  }
  Game& Table() { return *engine.FindFirst<Game>(); }
  // Plays the video to its end; the reward has arrived once the next video is loading.
  void WatchToTheEnd() {
    Table().WatchVideo();
    ASSERT_TRUE(network->Showing());
    runner.Advance(1.5);
    ASSERT_TRUE(Wait([&] { return ads.IsRewardVideoAvailable(); }));
  }
  bool InterstitialShown() const {
    engine::Node* shown = Named("Interstitial");
    return shown && shown->ActiveFlag();
  }

  VelAdController& ads = VelAdController::Instance();
  engine::SandboxAdNetwork* network = nullptr;
  std::filesystem::path folder;
};

// The house video is a still poster with a countdown and a bar: about one frame a second is
// drawn, not sixty (nor the four of a bar that moved in quarter seconds).
TEST_F(RewardedVideoTest, TheVideoIsDrawnOnlyWhenItChanges) {
  struct CountingRenderer : engine::Renderer {
    int frames = 0;
    void Render(const engine::DrawList&) override { ++frames; }
    std::optional<engine::Image> Capture() override { return std::nullopt; }
  } renderer;
  Table().WatchVideo();
  ASSERT_TRUE(network->Showing());
  runner.Advance(0.2);  // the poster has come up
  engine.SetRenderer(&renderer);
  runner.Advance(0.7);  // 42 frames of the one-second video, within one second of its countdown
  engine.SetRenderer(nullptr);
  EXPECT_LE(renderer.frames, 2);  // the reward's arrival and the close control are changes too
}

TEST_F(RewardedVideoTest, TheBackKeyClosesTheVideoAndNeverLeavesTheTableBeneath) {
  const int cash = VelPlayerWallet::Standard().Cash();
  WatchToTheEnd();
  runner.PressKey({engine::Key::Escape});
  ASSERT_TRUE(
      Wait([&] { return !network->Showing() && VelPlayerWallet::Standard().Cash() > cash; }));
  runner.Frames(5);
  EXPECT_EQ(engine.SceneName(), "GamePlay");
  EXPECT_FALSE(InterstitialShown());
  const int reward = VelModel::VelRemoteSettings::VideoAdReward();
  EXPECT_EQ(VelPlayerWallet::Standard().Cash(), cash + reward);
  EXPECT_EQ(VelPlayerPreferences::AvailableCash(), cash + reward);
  EXPECT_EQ(Table().BetController->CashField->Text(), VelModel::FormatN0(cash + reward));
}

TEST_F(RewardedVideoTest, ARewardEarnedAtTheTableIsCreditedOnceWhenTheVideoClosesOverTheMenu) {
  // The bet prepared on the table comes back when it is left.
  const int cash = VelPlayerWallet::Standard().Cash() + Table().PlayerController->Bet(),
            xp = VelPlayerPreferences::PlayerXP();
  WatchToTheEnd();
  // The table is left beneath the video (as the leaving asks for an interstitial): none shows
  // over the video.
  Table().QuitGame();
  runner.Frames(2);
  ASSERT_EQ(engine.SceneName(), menu::kMainMenuScene);
  EXPECT_FALSE(InterstitialShown());
  ASSERT_TRUE(network->Showing());
  network->CloseShowing(false);
  const int reward = VelModel::VelRemoteSettings::VideoAdReward();
  ASSERT_TRUE(Wait([&] { return VelPlayerWallet::Standard().Cash() == cash + reward; }));
  runner.Advance(3);  // the menu's figure counts up to it
  EXPECT_EQ(VelPlayerWallet::Standard().Cash(), cash + reward);
  EXPECT_GT(VelPlayerPreferences::PlayerXP(), xp);
  EXPECT_EQ(MenuController()->AvailableCoins->Value(), cash + reward);
}

}  // namespace
}  // namespace menu_test
