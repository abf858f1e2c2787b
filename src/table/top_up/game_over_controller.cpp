/*
 * Keeps the out-of-chips screen's figures current, pays the free chips after their wait and serves
 * the video and share buttons. UpdateStatistics loads the stored reward time that SecondsLeft
 * measures against, so it has to run before the countdown means anything. OnFrame then measures
 * the wait again and leaves the drawing to ShowTimer. A collected reward passes from CollectReward
 * to RewardChips, which changes the stored record and pays through the table controller.
 */
#include "table/top_up/game_over_controller.h"

#include "config/event_manager.h"
#include "config/remote_settings.h"
#include "engine/core/screen.h"
#include "engine/io/image.h"
#include "engine/services/key_value_store.h"
#include "engine/services/share.h"
#include "model/number_format.h"
#include "model/player_preferences.h"
#include "model/player_wallet.h"
#include "services/ad_controller.h"
#include "table/hand/game_controller.h"

#ifndef ORVANTA_PACKAGE_ID
#error "the build supplies ORVANTA_PACKAGE_ID and ORVANTA_STORE_WEB_HOST for the share text"
#endif

namespace VelController {

using VelModel::VelDateTime;
using VelModel::VelPlayerPreferences;

std::string ShareText(int totalCashWon) {
  return "I just played Orvanta and won " + std::to_string(totalCashWon) +
         " chips.\nPlay now to be the ultimate Orvanta! Download "
         "Now\nhttps://" ORVANTA_STORE_WEB_HOST "/store/apps/details?id=" ORVANTA_PACKAGE_ID
         "&hl=en";
}

void VelGameOverController::OnWake() {
  secondsToWait = 0;
  // With the current time here no wait is left, until UpdateStatistics puts in the stored one.
  rewardTime = VelDateTime::Now();
}

void VelGameOverController::OnEnabled() {
  EventManager::StartListening(VelAdController::RewardVideoAdDidCloseEvent, this,
                               &VelGameOverController::RewardVideoAdDidClose);
}

void VelGameOverController::OnDisabled() {
  EventManager::StopListening(VelAdController::RewardVideoAdDidCloseEvent, this,
                              &VelGameOverController::RewardVideoAdDidClose);
}

float VelGameOverController::SecondsLeft() const {
  if (!VelPlayerPreferences::IsGameOver()) return 0;
  // Measured against the clock rather than summed from frame times, so a pause does not lengthen
  // the wait; universal time keeps local offsets out of the difference.
  const std::int64_t left =
      rewardTime.ToUniversalTime().Ticks() - VelDateTime::Now().ToUniversalTime().Ticks();
  return left > 0 ? static_cast<float>(left) / static_cast<float>(VelDateTime::TicksPerSecond)
                  : 0.0f;
}

void VelGameOverController::UpdateStatistics() {
  // Amounts of chips read as everywhere else at the table: 18,350, not 18350.
  using VelModel::FormatN0;
  if (BiggestWin) BiggestWin->SetText(FormatN0(VelPlayerPreferences::BiggestWin()));
  if (TotalWinnings) TotalWinnings->SetText(FormatN0(VelPlayerPreferences::TotalCashWon()));
  if (DelayReward) DelayReward->SetText(FormatN0(VelPlayerPreferences::CashReward()));
  if (VideoReward) VideoReward->SetText(FormatN0(VelModel::VelRemoteSettings::VideoAdReward()));
  rewardTime = VelPlayerPreferences::RewardTime();
  secondsToWait = SecondsLeft();
  ShowTimer();
  if (AvailableCoins) AvailableCoins->SetValue(VelModel::VelPlayerWallet::Standard().Cash(), false);
  if (ShareStatus) ShareStatus->SetText("");
}

void VelGameOverController::ShowTimer() {
  // The cast drops the fraction: 2.9 seconds show as 2, and the last 0.9 as 0 while the button
  // still waits.
  if (TimeRemaining)
    TimeRemaining->SetText(std::to_string(static_cast<int>(std::max(secondsToWait, 0.0f))));
  const bool due = VelPlayerPreferences::IsGameOver();
  const bool ready = due && secondsToWait <= 0;
  if (TimeCaption)
    TimeCaption->SetText(!due    ? "when you run out"
                         : ready ? "ready to collect"
                                 : "seconds to wait");
  if (ButtonCollect) ButtonCollect->SetIsInteractable(ready);
}

void VelGameOverController::OnFrame(float /*dt*/) {
  const int shown = static_cast<int>(secondsToWait);
  secondsToWait = SecondsLeft();
  // Whole seconds alone would miss the end of the wait: 0.4 and 0 both read 0. The second test
  // catches that step, and ShowTimer then enables the button, which ends the test.
  if (static_cast<int>(secondsToWait) != shown ||
      (secondsToWait <= 0 && ButtonCollect && !ButtonCollect->IsInteractable() &&
       VelPlayerPreferences::IsGameOver()))
    ShowTimer();
}

void VelGameOverController::CollectReward() {
  // Both conditions are read afresh instead of relying on the button's state; RewardChips clears
  // the flag, so a second press ends here.
  if (!VelPlayerPreferences::IsGameOver() || SecondsLeft() > 0) return;
  RewardChips(VelPlayerPreferences::CashReward());
}

// The record that the chips are due and the chips themselves change in one write: a crash in
// between would otherwise have cleared the one without the other, and the chips were lost.
void VelGameOverController::RewardChips(int amount) {
  // Without a controller the reward stays due, since the flag is cleared only below.
  if (!GameController) return;
  {
    engine::StoreBatch batch;
    VelPlayerPreferences::SetIsGameOver(false);
    GameController->RewardCash(amount);
  }
  GameController->HideGameOverScreen();
}

void VelGameOverController::WatchVideo() {
  if (!VelAdController::Instance().DisplayRewardVideo() && AdUnavailablePanel)
    AdUnavailablePanel->SetActive(true);
}

void VelGameOverController::RewardVideoAdDidClose() {
  // A video closed without credit changes nothing here. This method adds no chips itself; it shows
  // the wallet as it stands.
  if (!VelAdController::Instance().RewardVideoCredited()) return;
  if (AvailableCoins) AvailableCoins->SetValue(VelModel::VelPlayerWallet::Standard().Cash(), false);
  if (CollectAudio && VelPlayerPreferences::SoundEnabled()) CollectAudio->Play();
}

void VelGameOverController::ShareContent() {
  StartSequence(Share(engine::Ref<VelGameOverController>(this)));
}

engine::Sequence VelGameOverController::Share(engine::Ref<VelGameOverController> self) {
  // The picture waits for the end of the frame. self is passed by value, so the sequence holds its
  // own reference meanwhile.
  co_await engine::EndOfFrame{};
  engine::ShareRequest request;
  request.subject = "Download Blackjack";
  request.text = ShareText(VelPlayerPreferences::TotalCashWon());
  request.fileName = "score.jpeg";
  if (const auto screen = engine::Screen::Capture()) request.jpeg = engine::EncodeJpeg(*screen);
  const engine::ShareResult result = engine::Sharing().Share(request);
  if (self->ShareStatus) self->ShareStatus->SetText(result.message);
}

}  // namespace VelController
