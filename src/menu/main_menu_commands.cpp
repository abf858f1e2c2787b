// The menu's other commands: sound, rating, contact and share, update and quit, the video and
// level-up rewards, the chip displays and the store.
#include <algorithm>
#include <limits>
#include <string>

#include "config/remote_settings.h"
#include "engine/core/app_info.h"
#include "engine/core/log.h"
#include "engine/services/key_value_store.h"
#include "engine/services/share.h"
#include "menu/main_menu_controller.h"
#include "model/date_time.h"
#include "model/number_format.h"
#include "model/player_preferences.h"
#include "model/player_wallet.h"
#include "online/leaderboards.h"
#include "services/ad_controller.h"
#include "services/analytics.h"
#include "services/purchase_controller.h"
#include "table/hand/game_controller.h"

namespace VelController {

using VelModel::VelPlayerPreferences;
using VelModel::VelRemoteSettings;
using VelUtilities::VelAnalytics;

// --- sound ---

void VelMainMenuController::DisableSound() {
  VelPlayerPreferences::SetSoundEnabled(false);
  // Paused and not stopped, so that EnableSound can play on from the same place.
  if (BackgroundMusic && BackgroundMusic->IsPlaying()) BackgroundMusic->Pause();
  SetActive(ButtonSoundOff, true);
  SetActive(ButtonSoundOn, false);
}

void VelMainMenuController::EnableSound() {
  VelPlayerPreferences::SetSoundEnabled(true);
  // Play resumes paused music and starts stopped music from the beginning.
  if (BackgroundMusic && !BackgroundMusic->IsPlaying()) BackgroundMusic->Play();
  SetActive(ButtonSoundOff, false);
  SetActive(ButtonSoundOn, true);
}

// --- rating, contact, share ---

void VelMainMenuController::DisplayRateUsPanel() {
  if (!RateUsPanel || !VelPlayerPreferences::Reviews::DisplayPanel()) return;
  RateUsPanel->SetActive(true);
  // Reached only when the panel was really opened, so a skipped prompt leaves the date as it was.
  VelPlayerPreferences::Reviews::SetLastPromptedDate(VelModel::VelDateTime::Now());
}

void VelMainMenuController::RateUs() {
  engine::AppInfo::OpenURL(VelRemoteSettings::PlayStoreURL());
  VelAnalytics::LogCustomEvent("RateUs");
}

void VelMainMenuController::RateUsAcceptRating() {
  VelPlayerPreferences::Reviews::SetDisplayPanel(false);
  VelPlayerPreferences::Reviews::SetCompleted(true);
  RateUs();
}

void VelMainMenuController::RateUsRemindLater() {
  VelPlayerPreferences::Reviews::SetDisplayPanel(false);
  VelPlayerPreferences::Reviews::SetCompleted(false);
}

void VelMainMenuController::ContactUs() {
  engine::AppInfo::OpenURL("mailto:" + VelRemoteSettings::ContactEmail() +
                           "?subject=" + VelRemoteSettings::ContactSubject() + "&body=");
  VelAnalytics::LogCustomEvent("ContactUs");
}

void VelMainMenuController::ShareApp() {
  const std::string text =
      "Download the most popular Orvanta game today\n" + VelGameController::ShareURL;
  // At the end of the frame, as the share sheet is started after the tap has been handled.
  engine::Ref<VelMainMenuController> self(this);
  // The menu and the text go in as parameters because a coroutine copies those into its own frame.
  // Captures would belong to the temporary lambda, which is gone by the time the sequence
  // continues after its wait.
  StartSequence(
      [](engine::Ref<VelMainMenuController> menu, std::string shared) -> engine::Sequence {
        co_await engine::EndOfFrame{};
        const engine::ShareResult result =
            engine::Sharing().Share({"Feedback:Blackjack", shared, {}, {}});
        // The menu may have been destroyed during the wait, so the reference is tested again
        // before the result is shown.
        if (menu && menu->ShareNotice) {
          menu->ShareNotice->SetText(result.message);
          menu->ShareNotice->GetNode().SetActive(true);
          menu->CallLater("HideShareNotice", 3.0, [menu] {
            if (menu && menu->ShareNotice) menu->ShareNotice->GetNode().SetActive(false);
          });
        }
      }(self, text));
}

// --- update and quit ---

void VelMainMenuController::CheckForUpdates() {
  if (VelRemoteSettings::IsNewVersionAvailable()) SetActive(UpdateAvailablePanel, true);
}

void VelMainMenuController::UpdateGame() {
  engine::AppInfo::OpenURL(VelRemoteSettings::PlayStoreURL());
}

void VelMainMenuController::QuitApplication() {
  engine::AppInfo::Quit();
}

void VelMainMenuController::ResetScrollRect(engine::ScrollView* scrollView) {
  if (scrollView) scrollView->SetVerticalPosition(1.0f);
}

// --- chips ---

void VelMainMenuController::UpdateAvailableCoins(bool animated) {
  // Both displays take the same balance, read once from the wallet; either display may be absent.
  const int cash = VelModel::VelPlayerWallet::Standard().Cash();
  if (AvailableCoins) AvailableCoins->SetValue(cash, animated);
  if (BetCoins) BetCoins->SetValue(cash, animated);
}

void VelMainMenuController::DisplayVideoAd() {
  // Only a refusal is handled here. A video that is shown reports back through the close event,
  // which OnEnabled connects to RewardVideoAdDidClose.
  if (!VelAdController::Instance().DisplayRewardVideo()) SetActive(AdUnavailablePanel, true);
}

void VelMainMenuController::RewardVideoAdDidClose() {
  // This method adds no chips itself, it only brings the figures up to date. A video closed
  // without a credit changes nothing on the screen and plays no sound.
  if (!VelAdController::Instance().RewardVideoCredited()) return;
  UpdateAvailableCoins(true);
  UpdatePoints();  // the experience bar follows at once; its figure must too
  if (CollectAudio && VelPlayerPreferences::SoundEnabled()) CollectAudio->Play();
}

namespace {

// Chips for a number of levels, each paid the tuned reward.
int LevelRewardChips(int levels) {
  // Multiplied in 64 bits and capped afterwards: a reward of 2,000,000 for 2,000 levels makes
  // 4,000,000,000, which is returned as 2,147,483,647. A negative setting counts as zero.
  const long long chips =
      static_cast<long long>(std::max(0, VelRemoteSettings::LevelProgressReward())) * levels;
  return static_cast<int>(std::min<long long>(chips, std::numeric_limits<int>::max()));
}

std::string LevelRewardCaption(int firstLevel, int lastLevel) {
  // Levels 7 to 7 read "FOR LEVEL 7", 6 to 7 read "FOR LEVELS 6 AND 7", and 5 to 7 read "FOR
  // LEVELS 5 TO 7".
  if (firstLevel >= lastLevel) return "FOR LEVEL " + std::to_string(lastLevel);
  if (firstLevel + 1 == lastLevel)
    return "FOR LEVELS " + std::to_string(firstLevel) + " AND " + std::to_string(lastLevel);
  return "FOR LEVELS " + std::to_string(firstLevel) + " TO " + std::to_string(lastLevel);
}

}  // namespace

// Every level reached pays its reward once, also when several were reached since the panel last
// showed: the panel names them and pays for all of them.
void VelMainMenuController::DisplayLevelProgressPanel() {
  const int level = VelPlayerPreferences::PlayerLevel();
  const int owed = VelPlayerPreferences::LevelRewardsOwed();
  // Kept for CollectLevelProgressReward, which pays up to the level named here even if the
  // player's level rises while the panel is open.
  levelRewardShown = level;
  if (LevelProgressPanelLevel) LevelProgressPanelLevel->SetText(std::to_string(level));
  if (LevelProgressPanelReward)
    LevelProgressPanelReward->SetText(VelModel::FormatN0(LevelRewardChips(std::max(owed, 1))));
  // At level 7 with 3 levels owed, the first level named is 7 - 3 + 1 = 5. Taking at least 1 keeps
  // the first level from passing the last when nothing is owed.
  if (LevelProgressPanelCaption)
    LevelProgressPanelCaption->SetText(LevelRewardCaption(level - std::max(owed, 1) + 1, level));
  SetActive(LevelProgressPanel, true);
  VelPlayerPreferences::Leaderboards::SetDisplayProgress(false);
}

void VelMainMenuController::CollectLevelProgressReward() {
  // The levels the panel named that are still unpaid: a second tap pays nothing.
  const int levels =
      std::max(0, levelRewardShown - std::max(1, VelPlayerPreferences::LevelRewarded()));
  // With level 7 shown and level 4 already paid, 7 - 4 = 3 levels are paid. A stored value below 1
  // counts as 1, so level 1 itself earns nothing.
  if (levels > 0) {
    // The chips, the record of what is paid and the experience of collecting it in one write.
    engine::StoreBatch batch;
    VelModel::VelPlayerWallet::Standard().AddCash(LevelRewardChips(levels));
    // This is what makes a second tap pay nothing: the difference above is then 0. It must stay in
    // the block with the chips, while the batch is alive.
    VelPlayerPreferences::SetLevelRewarded(levelRewardShown);
    VelLeaderboards::Shared().RewardPoints(
        levels * VelModel::VelLeaderboardExtension::XP(VelModel::VelLEvents::LevelProgress));
  }
  // Also done when nothing was paid, so that the tap still closes the panel over current figures.
  UpdatePoints();
  UpdateAvailableCoins(true);
  SetActive(LevelProgressPanel, false);
}

// --- store ---

void VelMainMenuController::RestorePurchase() {
  VelPurchaseController::Instance().RestoreAllPurchases();
}

void VelMainMenuController::BuyProduct(int product) {
  VelPurchaseController::Instance().BuyProduct(product);
}

void VelMainMenuController::OnProductsInitialized(
    const std::vector<VelModel::VelStoreListing>& products) {
  // The map is filled in OnStart, before this object registers as a listener. Listings that are
  // not in it are skipped below but still logged.
  if (products.empty() || purchasableProducts.empty()) return;
  for (const VelModel::VelStoreListing& listing : products) {
    const std::string identifier = VelPurchaseController::GetProductIdentifier(listing);
    const auto it = purchasableProducts.find(identifier);
    if (it != purchasableProducts.end() && it->second.Price)
      it->second.Price->SetText(listing.localizedPriceString);
  }
  for (const VelModel::VelStoreListing& listing : products)
    engine::Log::Info(listing.identifier + "::" + listing.localizedTitle + ":" +
                      listing.localizedPriceString);
}

void VelMainMenuController::OnProductsDescription(
    const std::map<std::string, VelModel::VelProductDescription>& descriptions) {
  if (descriptions.empty() || purchasableProducts.empty()) return;
  for (const auto& [identifier, description] : descriptions) {
    const auto it = purchasableProducts.find(identifier);
    // The store may describe products this menu does not show; those are passed over.
    if (it == purchasableProducts.end()) continue;
    if (it->second.PriceDescription) it->second.PriceDescription->SetText(description.description);
    if (it->second.PriceNote) it->second.PriceNote->SetText(description.note);
  }
}

void VelMainMenuController::OnPurchaseSuccess(VelModel::VelStoreProduct /*product*/,
                                              const VelModel::VelProduct& record) {
  if (StoreNotice) StoreNotice->SetText("");  // an earlier refusal no longer holds
  // A consumable refreshes the chip displays. Any other record turns off the no-ads buttons, as
  // OnStart does when ads are already disabled.
  if (record.Consumable) {
    UpdateAvailableCoins(true);
  } else {
    for (const auto& button : ButtonNoAds)
      if (button) button->SetInteractable(false);
  }
  UpdatePoints();
}

void VelMainMenuController::OnPurchaseRefused(VelModel::VelStoreProduct /*product*/,
                                              const std::string& reason) {
  if (StoreNotice) StoreNotice->SetText(reason);
}

void VelMainMenuController::OnPurchaseFailed(VelModel::VelStoreProduct product) {
  // A failure goes only to the log, while a refusal is shown to the player in StoreNotice.
  engine::Log::Warning(std::string("Failed to buy ") + VelModel::VelStoreProductName(product));
}

}  // namespace VelController
