// The controller of the menu scene "MainMenu": start-up of the platform hookups, sign-in and the
// profile, the player's name, level and chips, the table cards and themes, the menu's commands
// and the start of every game.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/services/apple_sign_in.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/mask.h"
#include "engine/ui/music_player.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sound_player.h"
#include "engine/ui/text_input.h"
#include "engine/ui/text_view.h"
#include "menu/theme_view.h"
#include "model/hand_history_record.h"
#include "services/product_info.h"
#include "services/purchase_listener.h"
#include "table/scene/node_template.h"
#include "widgets/carousel.h"
#include "widgets/number_view.h"

namespace VelController {

class VelMainMenuController : public engine::Component, public IPurchaseListener {
 public:
  // One product of the store as the menu shows it; every label is optional.
  using VelProductInfo = VelModel::VelProductInfo;

  // What an Apple sign-in hands back.
  struct AppleSignInArgs {
    int credentialState = 0;
    engine::AppleSignInUser user;
    std::string error;
  };
  // Where the Apple identity token is kept in the secure credential storage.
  static constexpr const char* AppleTokenName = "apple-identity-token";

  // --- set by the scene (any of them may be missing) ---
  engine::Ref<engine::Node> LoginPanel;
  engine::Ref<engine::Node> ButtonSoundOff, ButtonSoundOn;
  std::vector<engine::Ref<engine::Button>> ButtonNoAds;
  engine::Ref<engine::TextView> Name;
  engine::Ref<engine::TextInput> NameInput;
  engine::Ref<engine::ImageView> ProfilePicture;
  engine::Ref<engine::Mask> ProfilePictureMask;
  // Builds the object that carries the background music (a music player).
  VelScene::NodeTemplate BackgroundMusicPrefab;
  engine::Ref<engine::SoundPlayer> ButtonClickAudio;
  engine::Ref<engine::Animator> MenuAnimator;
  engine::Ref<Carousel> CarouselMenu;
  engine::Ref<engine::Animator> PMAnimator;
  engine::Ref<engine::TextInput> PMCodeInput;
  engine::Ref<engine::Node> UpdateAvailablePanel, QuitPanel, RateUsPanel;
  engine::Ref<engine::Node> RestoreButton;
  engine::Ref<engine::TextView> PlayerLevel, PlayerXP, BetXP;
  engine::Ref<engine::Node> LevelProgressPanel;
  engine::Ref<engine::TextView> LevelProgressPanelLevel, LevelProgressPanelReward;
  // Names the levels the reward is for ("FOR LEVELS 2 TO 4").
  engine::Ref<engine::TextView> LevelProgressPanelCaption;
  engine::Ref<VelScene::VelNumberView> AvailableCoins, BetCoins;
  engine::Ref<engine::Node> ButtonFacebookLogin, ButtonFacebookLogout;
  engine::Ref<engine::TextView> AdReward;
  engine::Ref<engine::Node> AdUnavailablePanel;
  engine::Ref<engine::SoundPlayer> CollectAudio;
  engine::Ref<engine::ImageView> SettingsThemePreview;
  std::vector<engine::Ref<VelModel::VelThemeView>> ThemePreviews;
  std::vector<VelProductInfo> ProductInfo;
  // The line under the table cards; it says why PLAY was refused for a while.
  engine::Ref<engine::TextView> TableHint;
  static constexpr const char* kTableHint = "Swipe to choose a table";
  // The store panel's line for a purchase the game would not start, and why.
  engine::Ref<engine::TextView> StoreNotice;
  // Tells the player what a share did (a file saved, the text copied).
  engine::Ref<engine::TextView> ShareNotice;
  // Says that signing in failed and offers to try the same way again.
  engine::Ref<engine::Node> SignInFailedPanel;
  // Under the match code: why a code was not taken.
  engine::Ref<engine::TextView> PMCodeNotice;

  // --- sign-in and profile ---
  void FacebookLogin();
  void PlayAsGuest();
  void ToggleFacebook();
  void OnAppleSignIn(const AppleSignInArgs& args);
  void OnCredentialState(const AppleSignInArgs& args);
  void OnAppleSignInError(const AppleSignInArgs& args);
  // The Apple button: asks the platform and hands its answer to the three above.
  void SignInWithApple();
  // The failure panel's button: the sign-in that failed, once more.
  void RetrySignIn();
  void SelectAvatar(int avatarIndex);
  void WillDisplayProfile();
  void WillHideProfile();
  void SaveProfile();
  void UpdateProfile();
  void UpdatePoints();

  // --- games ---
  void StartOfflineGame();
  // Opens the kept hand's own table and deals the hand again there (the history's REPLAY).
  void ReplayAtItsTable(const VelModel::VelHandHistoryRecord& record);
  void StartMultiplayerGame();
  void DisplayPrivateMatchPanel();
  void HidePrivateMatchPanel();
  void StartPrivateMatch(bool createGame);
  void StartGame();
  void DisplayPrivateMatchJoinPanel(const std::string& matchCode);

  // --- table cards and themes ---
  void SelectTheme(int themeIndex);

  // --- the other commands ---
  void DisableSound();
  void EnableSound();
  void DisplayRateUsPanel();
  void RateUs();
  void RateUsAcceptRating();
  void RateUsRemindLater();
  void ContactUs();
  void ShareApp();
  void CheckForUpdates();
  void UpdateGame();
  void QuitApplication();
  void ResetScrollRect(engine::ScrollView* scrollView);
  void DisplayVideoAd();
  void RewardVideoAdDidClose();
  void DisplayLevelProgressPanel();
  void CollectLevelProgressReward();
  void UpdateAvailableCoins(bool animated);
  void BuyProduct(int product);
  void RestorePurchase();

  // --- purchase listener ---
  void OnProductsInitialized(const std::vector<VelModel::VelStoreListing>& products) override;
  void OnPurchaseSuccess(VelModel::VelStoreProduct product,
                         const VelModel::VelProduct& record) override;
  void OnPurchaseFailed(VelModel::VelStoreProduct product) override;
  void OnPurchaseRefused(VelModel::VelStoreProduct product, const std::string& reason) override;
  void OnProductsDescription(
      const std::map<std::string, VelModel::VelProductDescription>& descriptions) override;
  std::shared_ptr<const engine::LifeToken> ListenerLife() const override { return Life(); }

  int SelectedAvatar() const { return selectedAvatar; }

  // "Guest" followed by four random digits.
  static std::string GetRandomName();

 protected:
  void OnStart() override;
  void OnFrame(float dt) override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnPaused(bool paused) override;

 private:
  void SetActive(engine::Node* node, bool active);
  void SetActive(const engine::Ref<engine::Node>& node, bool active) {
    SetActive(node.Get(), active);
  }
  void SetLoginPanelActive(bool active) { SetActive(LoginPanel, active); }
  void PlayButtonClickAudio();
  void PlayGame();
  bool SwipeEndedOnTap() const;
  void FirstFrame();
  void PrepareBackgroundMusic();
  void RetrievePlayerDetails();
  void RetrieveAppRequest();
  // Shows the social-network photo in the profile (only while no avatar is chosen, if asked).
  void RequestProfilePicture(bool onlyWithoutAvatar);
  void UpdateFacebookButton();
  enum class SignInProvider { Social, Apple };
  void ShowSignInFailed(SignInProvider provider);
  void ShowName(const std::string& name);
  void ShowMatchCodeNotice(const std::string& text);

  // The music in use, shared with the advertising controller so that it outlives the scene.
  engine::Ref<engine::MusicPlayer> BackgroundMusic;
  int selectedAvatar = -1;
  bool synchPlayerNameWithFacebook = false;
  std::map<std::string, VelProductInfo> purchasableProducts;
  bool firstFrameDone = false;
  SignInProvider failedSignIn = SignInProvider::Social;
  unsigned profilePictureRequest = 0;  // the photo answer wanted is the latest request's
  int levelRewardShown = 0;            // the level up to which the open level-up panel pays
};

}  // namespace VelController
