// Pictures of the ways back to chips at the table, in a window (or headless): the no-chips
// popup, the rewarded video, the out-of-chips screen with the banner, the chip store, the
// store's confirmation sheet, and the table after the purchase.
//
//   top_up_screens OUT_DIR [--headless] [--size WIDTHxHEIGHT]
//
// Under Xvfb: xvfb-run -a -s "-screen 0 1080x1920x24" top_up_screens /tmp/shots
#include <memory>
#include <string>

#include "art/house_ads.h"
#include "art/table_art.h"
#include "config/remote_settings.h"
#include "engine/core/app_info.h"
#include "engine/core/engine.h"
#include "model/player_preferences.h"
#include "platform/sandbox/ad_network_sandbox.h"
#include "platform/sandbox/purchase_store_sandbox.h"
#include "platform/sandbox/share_desktop.h"
#include "services/ad_controller.h"
#include "services/purchase_controller.h"
#include "support/screen_director.h"
#include "table/hand/game_controller.h"
#include "table/scene/placement.h"
#include "table/scene/table_scene.h"
#include "table/top_up/game_over_controller.h"

namespace {

using engine::Sequence;
using engine::WaitSeconds;
using engine::WaitUntil;
using VelController::VelGameController;

// Plays a player short of chips through the ways back to them and saves a numbered picture at each
// stop. main prepares the stored player, the sandbox store and the advertising network, loads the
// table scene and then adds this component, whose coroutine taps buttons and waits between taps.
// The steps form one chain: each tap needs the popup, overlay or screen left by the step before,
// so moving one shifts the pictures after it. The last step quits the application, and main then
// drops the advertisements before it removes their network.
class Director : public support::ScreenDirector<Director> {
  // A null root gives null, so a path looked up under an overlay that is not open ends here
  // without a dereference.
  static engine::Node* Named(engine::Node* root, const char* path) {
    return root ? root->Find(path) : nullptr;
  }
  // The video and the store's sheet are looked up among the engine's roots by name, not below the
  // table's popups.
  static engine::Node* Overlay(const char* name) {
    for (engine::Node* root : engine::Engine::Current().Roots())
      if (root->Name() == name) return root;
    return nullptr;
  }

 public:
  static Sequence Script(Director* self) {
    VelGameController* game = engine::Engine::Current().FindFirst<VelGameController>();
    engine::Node* popups = &game->MenuAnimator->GetNode();
    VelController::VelAdController& ads = VelController::VelAdController::Instance();
    // main asked for this video before the scene was loaded; it takes about 0.3 seconds to arrive,
    // and the popup's video button is tapped further down.
    co_await WaitUntil{[&] { return ads.IsRewardVideoAvailable(); }};
    co_await WaitSeconds{0.5};
    // The wallet holds 40 and the minimum bet is 100, so Deal brings up the no-chips popup.
    co_await Tap(&game->ButtonDeal->GetNode());
    co_await WaitSeconds{0.6};
    self->Shot("1_no_chips_popup.png");

    co_await Tap(Named(popups, "NoChipsPopup/ButtonVideo"));
    co_await WaitSeconds{2.0};
    self->Shot("2_rewarded_video.png");
    // With the 2 seconds before the last picture this makes 7, past the 6 seconds the sandbox
    // video runs, so the next picture shows it finished.
    co_await WaitSeconds{5.0};
    self->Shot("3_video_watched.png");
    co_await Tap(Named(Overlay("RewardedVideo"), "Close"));
    co_await WaitSeconds{0.6};

    co_await Tap(Named(popups, "NoChipsPopup/ButtonRecord"));
    co_await WaitSeconds{0.8};
    self->Shot("4_out_of_chips.png");
    co_await Tap(Named(&game->GameOverController->GetNode(), "Panel/ButtonShare"));
    co_await WaitSeconds{0.3};
    self->Shot("5_shared.png");
    co_await Tap(Named(&game->GameOverController->GetNode(), "Panel/ButtonBack"));
    co_await WaitSeconds{0.4};

    // Opened by a direct call, so this step does not hang on what Deal would do with the chips the
    // video has paid.
    game->DisplayNoChipsPanel();
    co_await WaitSeconds{0.5};
    co_await Tap(Named(popups, "NoChipsPopup/ButtonStore"));
    co_await WaitSeconds{0.6};
    self->Shot("6_store.png");
    co_await Tap(Named(popups, "StorePopup/Chips25K/ButtonBuy"));
    co_await WaitSeconds{0.6};
    self->Shot("7_confirmation_sheet.png");
    // The purchase waits for this answer; the pause after it gives the chips time to arrive before
    // the store popup is closed.
    co_await Tap(Named(Overlay("StoreSheet"), "Sheet/Buy"));
    co_await WaitSeconds{0.5};
    co_await Tap(Named(popups, "StorePopup/ButtonClose"));
    co_await WaitSeconds{0.8};
    self->Shot("8_after_purchase.png");
    engine::AppInfo::Quit();
  }
};

}  // namespace

int main(int argc, char** argv) {
  const auto options = support::StartScreenTool(argc, argv, "top_up_screens");
  // Without usable options the tool ends with status 2 before any folder or preference is touched.
  if (!options) return 2;
  const std::string& folder = options->folder;
  // Must come before the preferences are set below, so that they are written under the output
  // folder.
  engine::AppInfo::OverrideFolders(folder, folder + "/tmp");
  VelModel::VelPlayerPreferences::SetAvailableCash(40);
  VelModel::VelPlayerPreferences::SetName("Alex");
  // These give the out-of-chips screen its figures: a biggest win of 9,800 and a total of 2,400 +
  // 9,800 + 6,150 = 18,350.
  for (int win : {2400, 9800, 6150}) VelModel::VelPlayerPreferences::PlayerDidWin(win);
  // Starts the wait for the free chips, which the out-of-chips screen counts down.
  VelModel::VelPlayerPreferences::PlayerDidEmptyWallet();
  art::RegisterTableArt();
  art::RegisterHouseAds();

  engine::SandboxStoreOptions store;
  store.catalogueFile = ORVANTA_DATA_DIR "/store_catalogue.json";
  store.accountFile = folder + "/store_account.json";
  engine::InstallPurchaseStore(std::make_unique<engine::SandboxPurchaseStore>(store));
  engine::SandboxAdOptions ads;
  ads.fillRate = 1;
  ads.loadSeconds = 0.3;
  ads.videoSeconds = 6;
  engine::InstallAdNetwork(std::make_unique<engine::SandboxAdNetwork>(ads));

  VelGameController::MinimumBet = 100;
  VelGameController::MaximumBet = 10000;
  engine::InstallShare(std::make_unique<engine::DesktopShare>(
      folder, [](const std::string& text) { return engine::SetClipboardText(text); }));
  engine::Engine engine;
  VelModel::VelRemoteSettings::Configure();
  table::RegisterGamePlayScene(engine);
  // The controllers talk to the installed store and network, so these calls come after both
  // installs.
  VelController::VelPurchaseController::Instance().Configure();
  VelController::VelAdController::Instance().RequestBanner();
  VelController::VelAdController::Instance().RequestRewardVideo();
  engine.LoadScene(table::kGamePlayScene);
  // Added after the scene is loaded, because the coroutine looks up the game controller as its
  // first step.
  engine.CreateRoot("Director").AddComponent<Director>().folder = folder;

  const int status = support::RunScreenTool(engine, *options, 60 * 60);
  VelController::VelAdController::Instance().ForgetAdvertisements();
  engine::InstallAdNetwork(nullptr);
  return status;
}
