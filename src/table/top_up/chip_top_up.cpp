// Chips at the table without leaving it: the no-chips popup, rewarded videos, chip packs from
// the store, the unlimited-chips top-up, and the out-of-chips screen.
#include "engine/core/log.h"
#include "model/player_preferences.h"
#include "model/player_wallet.h"
#include "services/ad_controller.h"
#include "services/purchase_controller.h"
#include "table/chips/bet_controller.h"
#include "table/chips/coin_placement.h"
#include "table/hand/game_controller.h"
#include "table/hand/player_controller.h"
#include "table/top_up/game_over_controller.h"
#include "table/top_up/pack_ribbon.h"

namespace VelController {

using VelModel::VelGameState;
using VelModel::VelPlayerPreferences;
using VelModel::VelStoreProduct;

void VelGameController::DisplayNoChipsPanel() {
  if (!MenuAnimator) return;
  MenuAnimator->SetTrigger("ShowNoCoins");
  MenuAnimator->ResetTrigger("HideNoCoins");
}

void VelGameController::WatchVideo() {
  if (!VelAdController::Instance().DisplayRewardVideo() && AdUnavailablePanel)
    AdUnavailablePanel->SetActive(true);
}

void VelGameController::BuyProduct(int product) {
  VelPurchaseController::Instance().BuyProduct(product);
}

void VelGameController::RewardCash(int cash) {
  if (cash <= 0) return;
  // Straight to the wallet, not through the seat: the seat counts what the table handed back,
  // and free or topped-up chips are none of that (they were counted as a hand's return).
  VelModel::VelPlayerWallet::Standard().AddCash(cash);
  ShowCash();
  if (CoinPlacement) CoinPlacement->UpdateCoinState();
}

void VelGameController::DisplayGameOverScreen() {
  if (!GameOverController || GameOverController->GetNode().ActiveFlag()) return;
  GameOverController->GetNode().SetActive(true);
  GameOverController->UpdateStatistics();
  SetGameState(VelGameState::WaitForReward);
}

void VelGameController::HideGameOverScreen() {
  if (!GameOverController || !GameOverController->GetNode().ActiveFlag()) return;
  GameOverController->GetNode().SetActive(false);
  SetGameState(VelGameState::WaitForPlayerBets);
}

void VelGameController::RewardVideoAdDidClose() {
  if (!VelAdController::Instance().RewardVideoCredited()) return;
  ShowCash();
  if (CoinPlacement) CoinPlacement->UpdateCoinState();
  // The popup that offered the video says the chips are short of the minimum: once the reward
  // makes it up, it goes, rather than stay up over a wallet that can play.
  const int bet = PlayerController ? PlayerController->Bet() : 0;
  if (MenuAnimator && MenuAnimator->CurrentState() == "Shown" &&
      (bet >= MinimumBet || VelModel::VelPlayerWallet::Standard().CanBet(MinimumBet - bet)))
    MenuAnimator->SetTrigger("HideNoCoins");
  // The open out-of-chips screen plays its own collect sound.
  if (GameOverController && GameOverController->GetNode().ActiveFlag()) return;
  if (CollectAudio && VelPlayerPreferences::SoundEnabled()) CollectAudio->Play();
}

void VelGameController::OnProductsInitialized(
    const std::vector<VelModel::VelStoreListing>& products) {
  if (products.empty() || purchasableProducts.empty()) return;
  for (const auto& product : products) {
    const auto it = purchasableProducts.find(VelPurchaseController::GetProductIdentifier(product));
    if (it != purchasableProducts.end() && it->second.Price)
      it->second.Price->SetText(product.localizedPriceString);
  }
  table::ShowBestValue(products);
  for (const auto& product : products)
    engine::Log::Info(product.identifier + "::" + product.localizedTitle + ":" +
                      product.localizedPriceString);
}

void VelGameController::OnPurchaseSuccess(VelStoreProduct /*product*/,
                                          const VelModel::VelProduct& record) {
  if (StoreNotice) StoreNotice->SetText("");  // an earlier refusal no longer holds
  if (!record.Consumable) {
    if (ButtonNoAds) ButtonNoAds->SetIsInteractable(false);
    return;
  }
  ShowCash();
  if (CoinPlacement) CoinPlacement->UpdateCoinState();
}

void VelGameController::OnPurchaseRefused(VelStoreProduct /*product*/, const std::string& reason) {
  if (StoreNotice) StoreNotice->SetText(reason);
}

void VelGameController::OnPurchaseFailed(VelStoreProduct product) {
  engine::Log::Info(std::string("Failed to buy ") + VelModel::VelStoreProductName(product));
}

void VelGameController::OnProductsDescription(
    const std::map<std::string, VelModel::VelProductDescription>& /*descriptions*/) {}

}  // namespace VelController
