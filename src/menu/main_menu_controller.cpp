// Start-up, sign-in, the profile and the start of games.
#include "menu/main_menu_controller.h"

#include <charconv>
#include <string>

#include "config/dispatcher.h"
#include "config/event_manager.h"
#include "config/remote_settings.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/services/credential_store.h"
#include "engine/services/social_network.h"
#include "menu/bet_view.h"
#include "menu/theme.h"
#include "model/number_format.h"
#include "model/player_preferences.h"
#include "model/player_wallet.h"
#include "online/avatar.h"
#include "online/leaderboard_player.h"
#include "online/leaderboards.h"
#include "online/network_utilities.h"
#include "services/ad_controller.h"
#include "services/analytics.h"
#include "services/notifications.h"
#include "services/purchase_controller.h"
#include "table/chips/coin.h"
#include "table/hand/game_controller.h"
#include "table/scene/table_scene.h"
#include "wire/json_reader.h"
#include "wire/value.h"

namespace VelController {

using VelModel::VelPlayerPreferences;
using VelUtilities::VelAnalytics;

namespace {
// OnStart schedules the rating prompt under this name and PlayGame cancels it by the same name, so
// the two must match.
constexpr const char* kRateUsCall = "DisplayRateUsPanel";
// The scroll movement above which a tap counts as the end of a swipe; exactly 2 still counts as a
// tap.
constexpr float kTapAfterSwipe = 2.0f;

// After a sign-in the progress belongs to the account signed in to. A record held from before it
// (the guest's or another account's) would otherwise go on taking the new name and every save
// until the next start, so the new identity's record is looked up now.
void FetchRecordOfSignedInPlayer() {
  VelLeaderboards& boards = VelLeaderboards::Shared();
  const VelModel::VelLeaderboardPlayer* local = boards.LocalPlayer();
  // A missing record or one with another player's id is fetched; a record that already matches
  // causes no request.
  if (!local || local->playerid() != boards.GetUserIdentifier()) boards.FetchPlayerData();
}
}  // namespace

std::string VelMainMenuController::GetRandomName() {
  return VelPlayerPreferences::NewGuestName();
}

void VelMainMenuController::SetActive(engine::Node* node, bool active) {
  // Scene nodes are optional, so callers pass them here without testing them first.
  if (node) node->SetActive(active);
}

void VelMainMenuController::PlayButtonClickAudio() {
  if (ButtonClickAudio && VelPlayerPreferences::SoundEnabled()) ButtonClickAudio->Play();
}

void VelMainMenuController::ShowName(const std::string& name) {
  if (Name) Name->SetText(name);
  // SetText does not call onValueChanged, so filling the field is not taken for an edit by the
  // player.
  if (NameInput) NameInput->SetText(name);
}

// --- lifecycle ---

void VelMainMenuController::OnStart() {
  VelPlayerPreferences::ApplyMotion();
  VelModel::VelRemoteSettings::Configure();
  VelUtilities::VelNotifications::Initialise();
  VelModel::VelCoin::LoadSprites();

  // Filled before the listener is registered, because the store callbacks look their products up
  // in this map.
  purchasableProducts.clear();
  for (const VelProductInfo& info : ProductInfo) purchasableProducts[info.Name] = info;

  VelPurchaseController& purchases = VelPurchaseController::Instance();
  // Registered before Configure, so that anything reported while the store is being configured
  // reaches this menu. PlayGame takes the registration back.
  purchases.RegisterListener(this);
  purchases.Configure();
  // A later visit finds the store configured already: the prices and the store's descriptions
  // are there at once.
  if (purchases.IsConfigured()) {
    OnProductsInitialized(purchases.AllProducts());
    OnProductsDescription(purchases.ProductDescriptions());
  }

  VelUtilities::VelDispatcher::Initialise();
  SetLoginPanelActive(VelPlayerPreferences::DisplayLogin());

  // With an update to announce, start-up ends here: the sound buttons, the music, the social
  // network and the rating prompt are not set up. Without a panel to show it, start-up goes on.
  if (VelModel::VelRemoteSettings::IsNewVersionAvailable() && UpdateAvailablePanel) {
    SetActive(UpdateAvailablePanel, true);
    return;
  }

  SetActive(ButtonSoundOff, !VelPlayerPreferences::SoundEnabled());
  SetActive(ButtonSoundOn, VelPlayerPreferences::SoundEnabled());
  SetActive(RestoreButton, false);
  PrepareBackgroundMusic();
  if (VelPlayerPreferences::AdsDisabled())
    for (const auto& button : ButtonNoAds)
      if (button) button->SetInteractable(false);
  // Not animated, as the chips are only being shown for the first time and have not changed.
  UpdateAvailableCoins(false);
  engine::SocialNetworkService& network = engine::SocialNetwork();
  // When the network is ready the details are fetched at once; otherwise its callback does it, and
  // the reference covers a menu destroyed before the answer.
  if (network.IsInitialized()) {
    RetrievePlayerDetails();
  } else {
    engine::Ref<VelMainMenuController> self(this);
    network.Initialize([self] {
      if (self) self->RetrievePlayerDetails();
    });
  }
  // DisplayRateUsPanel tests the same setting again when the call runs, so a change within the
  // three seconds is respected.
  if (VelPlayerPreferences::Reviews::DisplayPanel())
    CallLater(kRateUsCall, 3.0, [this] { DisplayRateUsPanel(); });
  if (AdReward) AdReward->SetText(VelModel::FormatN0(VelModel::VelRemoteSettings::VideoAdReward()));
}

// Made on the first visit and kept by the advertising controller, so that it plays on through
// scene changes; later visits take it from there.
void VelMainMenuController::PrepareBackgroundMusic() {
  VelAdController& ads = VelAdController::Instance();
  // Also taken when there is no prefab to build from. BackgroundMusic may then be empty, which is
  // why its users test it.
  if (ads.BackgroundMusic || !BackgroundMusicPrefab) {
    BackgroundMusic = ads.BackgroundMusic;
  } else if (std::unique_ptr<engine::Node> made = BackgroundMusicPrefab()) {
    // Looked up before the node is moved into the engine, since `made` is empty afterwards. The
    // engine owns the node; the two BackgroundMusic members only refer to the player in it.
    BackgroundMusic = made->FindInSubtree<engine::MusicPlayer>();
    ads.BackgroundMusic = BackgroundMusic;
    engine::Engine::Current().AddRoot(std::move(made)).KeepAcrossScenes();
  }
  // A music player can start by itself when it wakes, so a player who turned the sound off needs
  // this pause. The place in the music is kept for EnableSound.
  if (BackgroundMusic && !VelPlayerPreferences::SoundEnabled() && BackgroundMusic->IsPlaying())
    BackgroundMusic->Pause();
}

void VelMainMenuController::OnFrame(float /*dt*/) {
  // Runs once for each controller, also when OnStart returned early because of an update.
  if (!firstFrameDone) {
    firstFrameDone = true;
    FirstFrame();
  }
  if (engine::Input::EscapePressed() && QuitPanel) QuitPanel->SetActive(true);
}

void VelMainMenuController::FirstFrame() {
  UpdateProfile();
  // Applies the stored theme and refreshes the previews, so that the settings show the right one
  // from the start.
  SelectTheme(VelPlayerPreferences::ThemeIndex());
  VelAdController& ads = VelAdController::Instance();
  ads.RequestBanner();
  ads.RequestInterstitial();
  ads.RequestRewardVideo();
  // Any level whose reward is unpaid, also one a crash or a catch-up of the level left behind.
  if (VelPlayerPreferences::LevelRewardsOwed() > 0) DisplayLevelProgressPanel();
  // Back from a table chosen in the lobby: the table cards again, on that table's card (the
  // scene starts its row there). Quick play and private matches come back to the menu itself.
  if (VelGameController::GameMode == VelModel::VelGameMode::Multiplayer &&
      VelModel::VelBetView::LastStarted >= 0 && MenuAnimator)
    MenuAnimator->SetTrigger("ShowBets");
}

// Each StartListening here has a StopListening in OnDisabled with the same event, object and
// method. A new event needs both, or a disabled menu would go on being called.
void VelMainMenuController::OnEnabled() {
  EventManager::StartListening(VelAdController::RewardVideoAdDidCloseEvent, this,
                               &VelMainMenuController::RewardVideoAdDidClose);
  EventManager::StartListening(VelModel::VelRemoteSettings::HasUpdatesEvent, this,
                               &VelMainMenuController::CheckForUpdates);
}

void VelMainMenuController::OnDisabled() {
  EventManager::StopListening(VelAdController::RewardVideoAdDidCloseEvent, this,
                              &VelMainMenuController::RewardVideoAdDidClose);
  EventManager::StopListening(VelModel::VelRemoteSettings::HasUpdatesEvent, this,
                              &VelMainMenuController::CheckForUpdates);
}

void VelMainMenuController::OnPaused(bool paused) {
  // The remote settings are asked for again only on the way back to the game, not when it is being
  // left.
  if (!paused) VelModel::VelRemoteSettings::ForceUpdate();
  engine::Log::Warning(std::string("Application paused: ") + (paused ? "true" : "false"));
  // There may be no local record yet; no online status is set then.
  if (VelModel::VelLeaderboardPlayer* local = VelLeaderboards::Shared().LocalPlayer())
    local->SetOnlineStatus(!paused);
}

// --- sign-in ---

void VelMainMenuController::PlayAsGuest() {
  VelPlayerPreferences::SetIsGuest(true);
  VelPlayerPreferences::SetDisplayLogin(false);
  // A name that is already stored is kept together with its avatar. Only a player without one gets
  // a generated name and avatar index -1, which stands for no built-in avatar.
  if (VelPlayerPreferences::Name().empty()) {
    const std::string name = GetRandomName();
    VelPlayerPreferences::SetName(name);
    VelPlayerPreferences::SetAvatarIndex(-1);
    ShowName(name);
  }
  SetLoginPanelActive(false);
  UpdateFacebookButton();
  VelLeaderboards::Shared().FetchPlayerData();
  VelAnalytics::LogCustomEvent("GuestLogin");
}

void VelMainMenuController::FacebookLogin() {
  engine::SocialNetworkService& network = engine::SocialNetwork();
  // A session that is still open needs no new login: the details are read again and the panel
  // closes.
  if (network.IsLoggedIn()) {
    RetrievePlayerDetails();
    SetLoginPanelActive(false);
    return;
  }
  // Lets the name request in RetrievePlayerDetails replace the stored name. Set before the login
  // starts, so that it already holds when the callback runs.
  synchPlayerNameWithFacebook = true;
  engine::Ref<VelMainMenuController> self(this);
  network.LogInWithReadPermissions([self](const engine::SocialLoginResult& result) {
    if (!result.cancelled && result.error.empty()) {
      VelPlayerPreferences::SetDisplayLogin(false);
      VelPlayerPreferences::SetIsGuest(false);
      // The empty name makes RetrievePlayerDetails ask the network for the first name, and index
      // -1 lets the network's picture be shown in place of an avatar.
      VelPlayerPreferences::SetName("");
      VelPlayerPreferences::SetAvatarIndex(-1);
      // The login itself is stored even when the menu is gone; only the steps that need the menu
      // are left out.
      if (!self) return;
      self->RetrievePlayerDetails();
      self->SetLoginPanelActive(false);
      VelAnalytics::LogCustomEvent("FacebookLogin");
      return;
    }
    engine::Log::Warning("Facebook login failed.");
    if (!result.error.empty()) engine::Log::Warning("Error: " + result.error);
    // A cancel was the player's own choice; a failure is told, with a way to try again.
    if (!result.cancelled && self) self->ShowSignInFailed(SignInProvider::Social);
  });
}

void VelMainMenuController::ShowSignInFailed(SignInProvider provider) {
  // Remembered so that RetrySignIn repeats the sign-in that failed and not the other one.
  failedSignIn = provider;
  SetActive(SignInFailedPanel, true);
}

void VelMainMenuController::RetrySignIn() {
  SetActive(SignInFailedPanel, false);
  if (failedSignIn == SignInProvider::Apple)
    SignInWithApple();
  else
    FacebookLogin();
}

void VelMainMenuController::ToggleFacebook() {
  engine::SocialNetworkService& network = engine::SocialNetwork();
  if (!network.IsLoggedIn()) {
    FacebookLogin();
    return;
  }
  // Logging out comes first, because PlayAsGuest updates the login buttons from the network's
  // current state.
  network.LogOut();
  PlayAsGuest();
  VelLeaderboards::Shared().FetchPlayerData();
  // Reads the state once more a second later, so that a logout completed after the call still
  // shows on the buttons.
  CallLater("UpdateFacebookButton", 1.0, [this] { UpdateFacebookButton(); });
}

void VelMainMenuController::SignInWithApple() {
  engine::Ref<VelMainMenuController> self(this);
  engine::AppleSignIn().SignIn([self](const engine::AppleSignInOutcome& outcome) {
    if (!self) return;
    // Both outcomes carry the same arguments; only `ok` decides which handler receives them.
    const AppleSignInArgs args{outcome.credentialState, outcome.user, outcome.error};
    if (outcome.ok)
      self->OnAppleSignIn(args);
    else
      self->OnAppleSignInError(args);
  });
}

void VelMainMenuController::OnAppleSignIn(const AppleSignInArgs& args) {
  std::string name = args.user.displayName;
  // An outcome without a display name gets a made-up one, such as "Player4821".
  if (name.empty()) name = "Player" + std::to_string(engine::Random::Range(1000, 10000));
  VelPlayerPreferences::Apple::SetUserID(args.user.userId);
  VelPlayerPreferences::Apple::SetEmail(args.user.email);
  // The token is a credential: the secure storage keeps it, the preferences never see it.
  if (!args.user.identityToken.empty() &&
      !engine::Credentials().Save(AppleTokenName, args.user.identityToken))
    engine::Log::Error("The Apple identity token could not be kept in " +
                       engine::Credentials().Where());
  // Reached even when the token could not be kept: that is logged as an error but does not undo
  // the sign-in.
  VelPlayerPreferences::SetDisplayLogin(false);
  VelPlayerPreferences::SetIsGuest(false);
  VelPlayerPreferences::SetAvatarIndex(-1);
  SetLoginPanelActive(false);
  VelPlayerPreferences::SetName(name);
  ShowName(name);
  // Called after the new identity has been stored, because it compares the held record with the
  // current user identifier.
  FetchRecordOfSignedInPlayer();
  CallLater("UpdateProfile", 1.0, [this] { UpdateProfile(); });
  VelAnalytics::LogCustomEvent("AppleSignIn");
}

void VelMainMenuController::OnCredentialState(const AppleSignInArgs& /*args*/) {}

void VelMainMenuController::OnAppleSignInError(const AppleSignInArgs& args) {
  engine::Log::Error("Apple Sign In Error: " + args.error);
  ShowSignInFailed(SignInProvider::Apple);
}

void VelMainMenuController::UpdateFacebookButton() {
  const bool loggedIn = engine::SocialNetwork().IsLoggedIn();
  SetActive(ButtonFacebookLogin, !loggedIn);
  SetActive(ButtonFacebookLogout, loggedIn);
}

void VelMainMenuController::RetrievePlayerDetails() {
  // Stands before the login test below, so that guests and players without a network login get
  // their record too.
  FetchRecordOfSignedInPlayer();
  engine::SocialNetworkService& network = engine::SocialNetwork();
  if (!network.IsLoggedIn() || VelPlayerPreferences::IsGuest()) return;
  UpdateFacebookButton();
  // With true, the picture is dropped on arrival if the player has a built-in avatar.
  RequestProfilePicture(true);
  engine::Ref<VelMainMenuController> self(this);
  // FacebookLogin empties the name to bring this request about; a player with a name is not asked
  // about again.
  if (VelPlayerPreferences::Name().empty()) {
    network.GraphRequest("me?fields=first_name", engine::GraphMethod::Get,
                         [self](const engine::GraphResult& result) {
                           // A cancelled, empty or unreadable answer, one that is not a map and
                           // one without "first_name" all end as a null `name`, so the single test
                           // below covers them. The pointer leads into `json`, which must outlive
                           // its use.
                           const auto json = result.cancelled || result.json.empty()
                                                 ? std::nullopt
                                                 : wire::ReadJson(result.json);
                           const wire::Value* name =
                               json && json->AsMap() ? json->AsMap()->Find("first_name") : nullptr;
                           if (!name) {
                             engine::Log::Warning("Failed to retrieve player name");
                             return;
                           }
                           const std::string value = wire::TextForm(*name);
                           if (!self) return;
                           // An empty first name leaves the stored one alone, as does an answer
                           // that does not follow a login made from this menu.
                           if (self->synchPlayerNameWithFacebook && !value.empty()) {
                             VelPlayerPreferences::SetName(value);
                             self->ShowName(value);
                           }
                           // Used up by the first answer that holds a name, so that a later one
                           // cannot overwrite a name the player has since typed.
                           self->synchPlayerNameWithFacebook = false;
                           self->CallLater("UpdatePoints", 1.0, [self] {
                             if (self) self->UpdatePoints();
                           });
                         });
  }
  RetrieveAppRequest();
}

void VelMainMenuController::RetrieveAppRequest() {
  engine::Ref<VelMainMenuController> self(this);
  engine::SocialNetwork().GetAppLink([self](const std::string& url) {
    if (url.empty() || !self) return;
    const std::size_t query = url.find('?');
    // A link without a query gives an empty text, in which the search below finds nothing.
    const std::string text = query == std::string::npos ? std::string() : url.substr(query + 1);
    const std::size_t key = text.find("request_ids");
    if (key == std::string::npos) return;
    // The extra 1 steps over the '='. In "request_ids=123&ref=x" the key is at 0, `from` is 0 + 11
    // + 1 = 12 and `to` is 15, which leaves "123".
    const std::size_t from = key + std::string("request_ids").size() + 1;
    const std::size_t to = text.find("&ref=", from);
    // A link without "&ref=" after the identifier is not one the game sends: it is ignored.
    if (to == std::string::npos || from > to) return;
    const std::string request = text.substr(from, to - from);
    if (request.empty()) return;
    engine::SocialNetworkService& network = engine::SocialNetwork();
    network.GraphRequest("/" + request + "_" + network.CurrentUserId(), engine::GraphMethod::Get,
                         [self](const engine::GraphResult& result) {
                           if (!result.error.empty()) return;
                           const auto json =
                               result.json.empty() ? std::nullopt : wire::ReadJson(result.json);
                           const wire::Map* object = json ? json->AsMap() : nullptr;
                           if (!object) return;
                           // The request's data is used as the match code: it fills the code field
                           // and opens the join panel.
                           if (const wire::Value* data = object->Find("data"); data && self)
                             self->DisplayPrivateMatchJoinPanel(wire::TextForm(*data));
                           // Deletes the request once it has been read, even when the menu is
                           // gone, so that the same invitation does not come up again.
                           if (const wire::Value* id = object->Find("id"))
                             engine::SocialNetwork().GraphRequest(
                                 "/" + wire::TextForm(*id), engine::GraphMethod::Delete, nullptr);
                         });
  });
}

void VelMainMenuController::RequestProfilePicture(bool onlyWithoutAvatar) {
  engine::SocialNetworkService& network = engine::SocialNetwork();
  VelNetwork::VelNetworkUtilities* pictures = VelNetwork::VelNetworkUtilities::Instance();
  if (!network.IsLoggedIn() || !pictures) return;
  engine::Ref<VelMainMenuController> self(this);
  // Each request takes the next number, and UpdateProfile raises it too. An answer whose number is
  // no longer the current one is ignored in the callback.
  const unsigned request = ++profilePictureRequest;
  pictures->DownloadFacebookUserProfilePicture(
      network.CurrentUserId(), true, this,
      [self, onlyWithoutAvatar, request](const std::string&,
                                         const VelNetwork::VelNUDownload* download) {
        // The profile shown since (an avatar chosen meanwhile) goes before an older request.
        if (!self || self->profilePictureRequest != request || !download || !download->picture ||
            !self->ProfilePicture)
          return;
        // Read when the picture arrives and not when it was asked for, so an avatar stored in
        // between wins.
        if (onlyWithoutAvatar && VelPlayerPreferences::AvatarIndex() >= 0) return;
        self->ProfilePicture->SetPicture(download->roundPictureName);
        self->ProfilePicture->GetNode().SetActive(true);
        // The mask is on for a downloaded picture; UpdateProfile turns it off for a built-in
        // avatar.
        if (self->ProfilePictureMask) self->ProfilePictureMask->SetEnabled(true);
      });
}

// --- profile ---

void VelMainMenuController::UpdateProfile() {
  ShowName(VelPlayerPreferences::Name());
  selectedAvatar = VelPlayerPreferences::AvatarIndex();
  UpdatePoints();
  // Makes downloads still on their way out of date; otherwise a late one could cover the avatar
  // shown below.
  ++profilePictureRequest;
  if (!ProfilePicture) return;
  // Hidden until there is a picture to show. It stays hidden when the player is not logged in or
  // the download brings nothing.
  ProfilePicture->GetNode().SetActive(false);
  const VelModel::VelAvatar* avatars = VelModel::VelAvatar::Instance();
  // A stored index outside the list, such as 12 with 10 avatars, is treated like -1.
  if (avatars && selectedAvatar >= 0 && selectedAvatar < avatars->Count()) {
    ProfilePicture->SetPicture(avatars->AvatarAt(selectedAvatar));
    ProfilePicture->GetNode().SetActive(true);
    if (ProfilePictureMask) ProfilePictureMask->SetEnabled(false);
  } else {
    // False matters for an index beyond the list: it is 0 or more, so with true the callback would
    // throw the picture away.
    RequestProfilePicture(false);
  }
}

void VelMainMenuController::SelectAvatar(int avatarIndex) {
  const VelModel::VelAvatar* avatars = VelModel::VelAvatar::Instance();
  const int count = avatars ? avatars->Count() : 0;
  // An index of -1 chooses no avatar and is accepted even when there are none to choose from. Any
  // other value outside the list keeps the earlier choice. The preference changes only in
  // SaveProfile.
  if (avatarIndex >= -1 && avatarIndex < count) selectedAvatar = avatarIndex;
}

void VelMainMenuController::WillDisplayProfile() {
  if (NameInput) NameInput->SetText(VelPlayerPreferences::Name());
  // Keeps drags on the profile from moving the carousel; WillHideProfile must follow to release
  // it.
  if (CarouselMenu) CarouselMenu->SetUserInteractionEnabled(false);
}

void VelMainMenuController::WillHideProfile() {
  if (CarouselMenu) CarouselMenu->SetUserInteractionEnabled(true);
}

void VelMainMenuController::SaveProfile() {
  // An empty field keeps the old name, so saving cannot leave the player without one.
  if (NameInput && !NameInput->Text().empty()) VelPlayerPreferences::SetName(NameInput->Text());
  VelPlayerPreferences::SetAvatarIndex(selectedAvatar);
  // Comes after both settings are stored, because it reads the name and the avatar back from the
  // preferences.
  UpdateProfile();
  WillHideProfile();
  if (VelModel::VelLeaderboardPlayer* local = VelLeaderboards::Shared().LocalPlayer())
    local->Save(false, -1);
}

void VelMainMenuController::UpdatePoints() {
  if (PlayerXP) {
    VelLeaderboards& leaderboards = VelLeaderboards::Shared();
    const int xp = VelPlayerPreferences::PlayerXP();
    int target = leaderboards.GetTargetXPForLevel(VelPlayerPreferences::PlayerLevel());
    // Experience at or past the target means the stored level is behind. It is computed anew and
    // the target read again, so that the text shows the goal of the new level.
    if (xp >= target) {
      leaderboards.ComputePlayerLevel();
      target = leaderboards.GetTargetXPForLevel(VelPlayerPreferences::PlayerLevel());
    }
    std::string text = std::to_string(xp);
    // Experience of 120 with a target of 200 reads "120/200"; a target of 0 or less leaves just
    // "120".
    if (target > 0) text += "/" + std::to_string(target);
    PlayerXP->SetText(text);
    if (BetXP) BetXP->SetText(text);
  }
  // Read after the step above, which may have changed the level.
  if (PlayerLevel) PlayerLevel->SetText(std::to_string(VelPlayerPreferences::PlayerLevel()));
}

// --- games ---

bool VelMainMenuController::SwipeEndedOnTap() const {
  // Lifting the finger after dragging the carousel can also land as a tap on a button. The
  // commands that open a game or panel ask this first and ignore such a tap; without a carousel
  // the answer is false.
  return CarouselMenu && CarouselMenu->ScrollDelta() > kTapAfterSwipe;
}

void VelMainMenuController::PlayGame() {
  // Every start of a game comes through here, so the waiting rating prompt and the purchase
  // listener, both tied to this menu, are dropped before the scene changes.
  CancelCall(kRateUsCall);
  VelPurchaseController::Instance().DeregisterListener(this);
  if (engine::Engine* engine = engine::Engine::TryCurrent()) engine->LoadScene("GamePlay");
}

void VelMainMenuController::ReplayAtItsTable(const VelModel::VelHandHistoryRecord& record) {
  // The settings and the record are handed over before PlayGame, so that they are in place when
  // the table's scene loads.
  table::UseTableSettings({.minimumBet = record.minimumBet,
                           .maximumBet = record.maximumBet,
                           .decks = record.decks,
                           .city = record.city});
  VelGameController::ReplayAtNextTable(record);
  PlayGame();
}

void VelMainMenuController::StartOfflineGame() {
  if (SwipeEndedOnTap()) return;
  PlayButtonClickAudio();
  VelGameController::GameMode = VelModel::VelGameMode::Offline;
  PlayGame();
  VelAnalytics::LogCustomEvent("StartOfflineGame");
}

void VelMainMenuController::StartMultiplayerGame() {
  if (SwipeEndedOnTap()) return;
  if (MenuAnimator) {
    MenuAnimator->SetTrigger("ShowBets");
    // Clears a "HideBets" that is still waiting, which could otherwise close the cards again.
    MenuAnimator->ResetTrigger("HideBets");
  }
  // Chosen here because StartGame does not set a mode itself. FirstFrame also reads it later to
  // decide whether to reopen the table cards.
  VelGameController::GameMode = VelModel::VelGameMode::Multiplayer;
  PlayButtonClickAudio();
}

void VelMainMenuController::StartGame() {
  PlayButtonClickAudio();
  // May be empty, as the selection is a reference that is also reset below after a start.
  VelModel::VelBetView* selection = VelModel::VelBetView::Selection.Get();
  if (!selection) {
    engine::Log::Error("Bet is not selected");
    return;
  }
  if (!selection->CanBet()) {
    // The card's own reason, and what the player has: no seat at a table the chips cannot open.
    if (TableHint) {
      TableHint->SetText("NEEDS " + VelModel::FormatN0(selection->MinimumBet()) +
                         " CHIPS. YOU HAVE " +
                         VelModel::FormatN0(VelModel::VelPlayerWallet::Standard().Cash()) + ".");
      CallLater("RestoreTableHint", 3.0, [self = engine::Ref<VelMainMenuController>(this)] {
        if (self && self->TableHint) self->TableHint->SetText(kTableHint);
      });
    }
    return;
  }
  table::UseTableSettings({.minimumBet = selection->MinimumBet(),
                           .maximumBet = selection->MaximumBet(),
                           .decks = selection->DeckCount(),
                           .city = selection->City()});
  if (VelModel::VelTheme* themes = VelModel::VelTheme::Instance())
    themes->SelectThemeAt(selection->ThemeIndex());
  // Static, so it survives the change of scene and lets FirstFrame reopen the cards. The selection
  // is emptied only after everything needed has been read from the card.
  VelModel::VelBetView::LastStarted = selection->Index;
  VelModel::VelBetView::Selection.Reset();
  PlayGame();
}

void VelMainMenuController::DisplayPrivateMatchPanel() {
  if (!MenuAnimator || SwipeEndedOnTap()) return;
  PlayButtonClickAudio();
  MenuAnimator->SetTrigger("ShowPMPanel");
  // The carousel stays locked until HidePrivateMatchPanel releases it.
  if (CarouselMenu) CarouselMenu->SetUserInteractionEnabled(false);
}

void VelMainMenuController::HidePrivateMatchPanel() {
  if (MenuAnimator) MenuAnimator->SetTrigger("HidePMPanel");
  if (CarouselMenu) CarouselMenu->SetUserInteractionEnabled(true);
}

void VelMainMenuController::DisplayPrivateMatchJoinPanel(const std::string& matchCode) {
  // All conditions are tested before anything changes, so an invitation that cannot be shown
  // leaves the code field as it was.
  if (matchCode.empty() || !MenuAnimator || !PMAnimator) return;
  if (PMCodeInput) PMCodeInput->SetText(matchCode);
  DisplayPrivateMatchPanel();
  // Waits half a second so that the private match panel is opening before the join panel is asked
  // for on it.
  CallLater("ShowJoinPanel", 0.5, [this] {
    if (PMAnimator) PMAnimator->SetTrigger("ShowJoinPanel");
  });
}

void VelMainMenuController::ShowMatchCodeNotice(const std::string& text) {
  if (PMCodeNotice) PMCodeNotice->SetText(text);
}

void VelMainMenuController::StartPrivateMatch(bool createGame) {
  // The private stakes are Las Vegas's, whose chips make them up: the city of a table played
  // before (Monte Carlo's smallest chip is 100,000) could not build a bet of 5.
  table::UseTableSettings(
      {.minimumBet = 5, .maximumBet = 10000, .decks = 1, .city = VelModel::VelCity::LasVegas});
  // Removes the complaint about an earlier code before this attempt is judged.
  ShowMatchCodeNotice("");
  // Creating a match needs no code, so the checks below apply to joining only.
  if (createGame) {
    VelGameController::GameMode = VelModel::VelGameMode::Private;
    PlayGame();
    return;
  }
  const std::string code = PMCodeInput ? PMCodeInput->Text() : std::string();
  if (code.empty()) {
    ShowMatchCodeNotice("Type the code your friend gave you");
    return;
  }
  int value = 0;
  // Parsing stops at the first character that does not fit. "12a" ends before the 'a', so `end`
  // falls short; "99999999999" uses up all its digits but reports a value out of range. Spaces and
  // a leading '+' are not accepted.
  const auto [end, ec] = std::from_chars(code.data(), code.data() + code.size(), value);
  const bool digitsOnly = end == code.data() + code.size();
  if (ec != std::errc() || !digitsOnly) {
    engine::Log::Error("Invalid match code");
    // A long run of digits is a number the code cannot hold, not a code with letters in it.
    const bool tooLarge = ec == std::errc::result_out_of_range && digitsOnly;
    // "12a" gets the first text, "-99999999999" the second and "99999999999" the third.
    ShowMatchCodeNotice(!tooLarge             ? "A match code is made of digits only"
                        : code.front() == '-' ? "A match code is a number above 0"
                                              : "A match code is at most 2,147,483,647");
    return;
  }
  // Whole numbers such as "0" and "-5" parse without error and are turned away here.
  if (value <= 0) {
    ShowMatchCodeNotice("A match code is a number above 0");
    return;
  }
  VelGameController::GameMode = VelModel::VelGameMode::JoinPrivate;
  PlayGame();
  VelAnalytics::LogCustomEvent("JoinPrivateMatch");
}

// --- themes ---

void VelMainMenuController::SelectTheme(int themeIndex) {
  if (ThemePreviews.empty()) return;
  VelModel::VelTheme* themes = VelModel::VelTheme::Instance();
  // The number of previews bounds the index. One outside it leaves the theme unchanged, but the
  // previews are still refreshed below.
  if (themes && themeIndex >= 0 && themeIndex < static_cast<int>(ThemePreviews.size()))
    themes->SelectThemeAt(themeIndex);
  for (const auto& preview : ThemePreviews) {
    if (!preview) continue;
    // Done after the theme has been selected, so that each preview shows the new choice and the
    // selected one lends its icon to the settings.
    preview->Refresh();
    if (preview->IsSelected() && SettingsThemePreview)
      SettingsThemePreview->SetPicture(preview->Icon());
  }
}

}  // namespace VelController
