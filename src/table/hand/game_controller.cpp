// Scene start, the deal, hit, stand and leave commands, the play buttons, and what a settled
// hand reports.
#include "table/hand/game_controller.h"

#include <algorithm>
#include <climits>

#include "config/event_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/key_value_store.h"
#include "engine/services/social_network.h"
#include "engine/ui/button.h"
#include "menu/theme.h"
#include "model/number_format.h"
#include "model/player_preferences.h"
#include "model/player_wallet.h"
#include "services/ad_controller.h"
#include "services/analytics.h"
#include "services/purchase_controller.h"
#include "table/chips/bet_controller.h"
#include "table/hand/dealer_controller.h"
#include "table/hand/hand_report.h"
#include "table/hand/player_controller.h"
#include "table/hand/table_timing.h"

namespace VelController {

using engine::Ref;
using VelModel::VelGameState;
using VelModel::VelPlayerPreferences;
using VelModel::VelPlayerWallet;

// --- scene start ------------------------------------------------------------------------------

void VelGameController::OnWake() {
  VelPlayerPreferences::ApplyMotion();
  animating = false;
  deck = std::make_unique<VelModel::VelDeck>(DeckCount);
  boughtInsurance = false;
  insuranceAmount = 0;
  audioSource = GetNode().GetComponent<engine::SoundPlayer>();
  purchasableProducts.clear();
  for (const VelModel::VelProductInfo& info : ProductInfo) purchasableProducts[info.Name] = info;
  VelPurchaseController::Instance().RegisterListener(this);
  ShowThemeFelt();
}

void VelGameController::OnStart() {
  // Here, not at wake: the store's buttons have woken by now.
  if (ButtonNoAds && VelPlayerPreferences::AdsDisabled()) ButtonNoAds->SetIsInteractable(false);
  // The store as the menu left it shows its prices at once; a table opened straight from the
  // command line configures it itself.
  VelPurchaseController& purchases = VelPurchaseController::Instance();
  if (purchases.IsConfigured())
    OnProductsInitialized(purchases.AllProducts());
  else
    purchases.Configure();
  SetGameState(VelGameState::WaitForPlayerBets);
  VelScene::TableTiming::UsePace(VelPlayerPreferences::TablePace());
  StartSequence(GameUpdate(Self(this)));
  if (MinimumBetDescription) MinimumBetDescription->SetText(MinimumBetText());
  currentPlayer = PlayerController;
  ShowCash();
  SetPlayButtonsVisible(false);
  ShowPlayerProfile();
  if (PlayerLevel) PlayerLevel->SetText(std::to_string(VelPlayerPreferences::PlayerLevel()));
  // A hand an earlier run left on the table is finished first; otherwise the first bet.
  if (!Journal || !Journal->Resume(*this)) {
    PrepareBet();
    if (replayAtStart) ReplayHand(*replayAtStart);
  }
  replayAtStart.reset();
  ShowCash();
}

void VelGameController::OnEnabled() {
  EventManager::StartListening(VelAdController::RewardVideoAdDidCloseEvent, this,
                               &VelGameController::RewardVideoAdDidClose);
}

void VelGameController::OnDisabled() {
  EventManager::StopListening(VelAdController::RewardVideoAdDidCloseEvent, this,
                              &VelGameController::RewardVideoAdDidClose);
}

void VelGameController::OnPaused(bool paused) {
  engine::Log::Warning(std::string("Table paused: ") + (paused ? "true" : "false"));
  ReportOnlineStatus(!paused);
}

// --- helpers ----------------------------------------------------------------------------------

// A theme without a felt picture leaves the scene's own felt in place.
void VelGameController::ShowThemeFelt() {
  const VelModel::VelTheme* themes = VelModel::VelTheme::Instance();
  if (!themes) return;
  const std::string felt = themes->Current().TableSprite;
  if (felt.empty()) return;
  for (const Ref<engine::ImageView>& table : Tables)
    if (table) table->SetPicture(felt);
}

// A signed-in social-network player gets that identity, and every player the avatar of the
// preferences: a chosen avatar shows before the photo, and without one the photo is asked for.
// (Setting only the identity would leave the view's start-up avatar 0 in front of the photo.)
void VelGameController::ShowPlayerProfile() {
  if (!PlayerProfile) return;
  const engine::SocialNetworkService& network = engine::SocialNetwork();
  if (network.IsLoggedIn()) PlayerProfile->SetFacebookIdentifier(network.CurrentUserId());
  PlayerProfile->SetAvatarIndex(VelPlayerPreferences::AvatarIndex());
  PlayerProfile->SetName(VelPlayerPreferences::Name());
}

void VelGameController::ShowCash() {
  if (BetController && BetController->CashField)
    BetController->CashField->SetText(VelModel::FormatN0(VelPlayerWallet::Standard().Cash()));
}

void VelGameController::PrepareBet() {
  if (FairDeal) FairDeal->NewHand();
  if (!BetController) return;
  const int cash = VelPlayerWallet::Standard().Cash();
  BetController->PlaceBet(std::min<int>(MinimumBet, cash / 5 * 5));
}

void VelGameController::PlayClip(const std::string& clip) const {
  if (audioSource && VelPlayerPreferences::SoundEnabled()) audioSource->PlayClip(clip);
}

void VelGameController::SetPlayButtonsVisible(bool show) {
  if (ButtonStand) ButtonStand->SetIsActive(show);
  if (ButtonHit) ButtonHit->SetIsActive(show);
  if (ButtonSplit) {
    ButtonSplit->SetIsActive(show);
    ButtonSplit->SetIsInteractable(false);
  }
  if (ButtonDoubleDown) {
    const int stake = PlayerController ? PlayerController->Bet() - insuranceAmount : 0;
    const bool available = show && PlayerController && PlayerController->Cash() >= stake;
    ButtonDoubleDown->SetIsActive(available);
    ButtonDoubleDown->SetIsInteractable(available);
  }
}

void VelGameController::SetBetButtonsActive(bool active) {
  if (ButtonDeal) ButtonDeal->SetIsActive(active);
  if (ButtonDoubleBet) ButtonDoubleBet->SetIsActive(active);
  if (ButtonClearBet) ButtonClearBet->SetIsActive(active);
}

void VelGameController::SetSplitInteractable(bool on) {
  if (ButtonSplit) ButtonSplit->SetIsInteractable(on);
}

void VelGameController::PayOut(int amount) {
  engine::StoreBatch batch;
  if (PlayerController) PlayerController->AddCash(amount);
  if (Journal) Journal->Paid(amount);
}

void VelGameController::CloseHand() {
  if (Journal) Journal->Closed();
  if (FairDeal) FairDeal->Reveal();
}

void VelGameController::CloseSettledHand() {
  if (FairDeal) FairDeal->Reveal();
  if (!Journal) return;
  VelSettledHand settled;
  const VelPlayerController* player = PlayerController.Get();
  const VelPlayerController* split = SplitPlayerController.Get();
  if (player && player->Hand().IsSplit() && split) settled.hands.push_back(&split->Hand());
  if (player) settled.hands.push_back(&player->Hand());
  if (DealerController) settled.dealer = &DealerController->Hand();
  settled.staked = player ? player->Bet() : 0;
  Journal->Settled(std::move(settled));
}

void VelGameController::ReportResult(bool hasWon, int chipsWon, std::optional<int> playerDidWin) {
  if (playerDidWin) VelPlayerPreferences::PlayerDidWin(*playerDidWin);
  ReportHandToStatistics(CurrentCity, hasWon, chipsWon);
}

int VelGameController::SplitHandStake(const VelPlayerController* seat) const {
  if (!seat) return 0;
  if (seat == PlayerController.Get()) return playerHandStake;
  if (seat == SplitPlayerController.Get()) return splitHandStake;
  return 0;
}

bool VelGameController::StartPlayerAction(engine::Sequence action) {
  playerAction = StartSequence(std::move(action));
  return true;
}

// --- commands ---------------------------------------------------------------------------------

void VelGameController::DealCards() {
  if (Replaying()) return;  // the table is showing a kept hand
  const int bet = PlayerController ? PlayerController->Bet() : 0;
  if (bet < MinimumBet && !VelPlayerWallet::Standard().CanBet(MinimumBet - bet)) {
    DisplayNoChipsPanel();
    return;
  }
  if (GameState() == VelGameState::WaitForPlayerBets && bet >= MinimumBet && !WinFits(bet)) {
    engine::Log::Warning("Deal refused: a win on a bet of " + std::to_string(bet) +
                         " would pass the largest chip balance");
    ShowRefusal("BET TOO HIGH",
                "Your chips are near the most a balance can hold: a win on "
                "this bet could not be paid. Bet less to play.");
    return;
  }
  if (GameState() == VelGameState::WaitForPlayerBets && bet >= MinimumBet) {
    if (!RecordDeal(bet)) {
      ShowRefusal("DEVICE FULL", kDeviceFullText);
      return;
    }
    // A pace chosen during the last hand takes over from this one.
    VelScene::TableTiming::UsePace(VelPlayerPreferences::TablePace());
    SetGameState(VelGameState::DealCards);
    SetPlayButtonsVisible(true);
    SetBetButtonsActive(false);
    VelAdController::Instance().RequestInterstitial();
    return;
  }
  ShowRefusal(kMinimumBetTitle, MinimumBetText());
}

// Everything written before must be stored first (the waiting writes are tried again now), then
// the deal itself; a hand the journal deals again was recorded by the run that dealt it.
bool VelGameController::RecordDeal(int bet) {
  if (Journal && Journal->Resuming()) return true;
  // The shoe is made now, from the secret whose commitment the felt shows and the player's seed
  // as it is at this moment.
  std::optional<VelModel::VelHandSeeds> seeds;
  if (FairDeal) {
    seeds = FairDeal->SeedsForDeal();
    FairDeal->Shuffle(*deck, *seeds);
  } else {
    deck->Shuffle();
  }
  if (!engine::RetryStoreWrites() || (Journal && !Journal->Dealt(*deck, bet, seeds))) {
    engine::Log::Warning("Deal refused: the player's record cannot be written");
    return false;
  }
  if (seeds) {
    if (!Journal) VelPlayerPreferences::SetHandNumber(seeds->handNumber);
    FairDeal->Dealt(*seeds);
  }
  return true;
}

void VelGameController::ShowRefusal(const std::string& title, const std::string& text) {
  if (MinimumBetTitle) MinimumBetTitle->SetText(title);
  if (MinimumBetDescription) MinimumBetDescription->SetText(text);
  if (MinimumBetPanel) MinimumBetPanel->SetActive(true);
}

// The most a hand can hand back is 8 stakes (two split hands, each doubled and won), three of
// them taken from the wallet after the deal: the balance must be able to take that in full.
bool VelGameController::WinFits(int bet) {
  const long long cash = VelPlayerWallet::Standard().Cash();
  return cash + 5LL * bet <= INT_MAX;
}

std::string VelGameController::MinimumBetText() {
  return "You must bet at least <size=48>" + VelModel::FormatN0(MinimumBet) +
         "</size> chips to play at this table.";
}

void VelGameController::PlayerDidHit() {
  if (GameState() != VelGameState::WaitForPlayerInput || playerAction.Running()) return;
  if (!Commanded(VelHandCommand::Hit)) return;
  SetSplitInteractable(false);
  StartPlayerAction(HitSequence(Self(this)));
}

void VelGameController::PlayerDidStand() {
  if (GameState() != VelGameState::WaitForPlayerInput || playerAction.Running()) return;
  if (!Commanded(VelHandCommand::Stand)) return;
  VelPlayerController* seat = currentPlayer.Get();
  if (seat && seat->BubbleText) seat->BubbleText->SetText(std::to_string(seat->Hand().CardValue()));
  if (seat && seat->Hand().IsSplit()) {
    StartPlayerAction(StandSplitHand(Self(this)));
    return;
  }
  SetPlayButtonsVisible(false);
  SetGameState(VelGameState::WaitForDealerInput);
}

bool VelGameController::HandInProgress() const {
  if (!PlayerController || PlayerController->Bet() <= 0) return false;
  // Settled hands stay on the table a while (the banner, the cards sliding out): nothing of
  // them is at risk any more.
  if (Journal) return Journal->HandOpen();
  const VelGameState state = GameState();
  return state != VelGameState::WaitForPlayerBets && state != VelGameState::WaitForReward;
}

void VelGameController::QuitGame() {
  if (LeavePanel && LeavePanel->ActiveFlag()) {
    StayAtTable();
    return;
  }
  if (LeavePanel && HandInProgress()) {
    if (LeaveText)
      LeaveText->SetText("Leave the table? Your bet of " +
                         VelModel::FormatN0(PlayerController->Bet()) + " will be lost.");
    LeavePanel->SetActive(true);
    return;
  }
  LeaveTable();
}

void VelGameController::StayAtTable() {
  if (LeavePanel) LeavePanel->SetActive(false);
}

void VelGameController::LeaveTable() {
  if (LeavePanel) LeavePanel->SetActive(false);
  // A bet that was never dealt goes back, also from behind the out-of-chips screen.
  const bool betweenHands =
      GameState() == VelGameState::WaitForPlayerBets || GameState() == VelGameState::WaitForReward;
  if (!betweenHands) CloseHand();  // the chips of a hand in progress are forfeited
  if (betweenHands && PlayerController && PlayerController->Bet() > 0) {
    // Through the bet area between hands, so that the chips shown go with the stake; the bet
    // area takes no chips back behind the out-of-chips screen, so the seat does it there.
    if (BetController && GameState() == VelGameState::WaitForPlayerBets)
      BetController->RemoveBet();
    else
      PlayerController->RemoveBet(PlayerController->Bet());
  }
  VelPurchaseController& purchases = VelPurchaseController::Instance();
  if (purchases.Listener() == this) purchases.DeregisterListener(this);
  VelAdController::Instance().DisplayInterstitial(true);
  if (engine::Engine* engine = engine::Engine::TryCurrent()) engine->LoadScene("MainMenu");
  VelUtilities::VelAnalytics::LogCustomEvent(
      "PlayerQuitsGame",
      VelUtilities::VelAnalyticsData{{"gameMode", VelModel::VelGameModeName(GameMode)},
                                     {"gameState", VelModel::VelGameStateName(GameState())}});
}

}  // namespace VelController
