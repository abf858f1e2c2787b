/*
 * Requests, shows and drops the three kinds of advertisement and brings the network's reports to
 * the main thread. Banners and interstitials are created anew, so their handlers carry a
 * generation number that tells a current report from a late one. The rewarded video is one object
 * shared by the network: its handlers are set once and it is loaded again after use. Its reward
 * report sets a flag, and its close report pays by that flag. The request methods initialise the
 * dispatcher before they set handlers, because a report that finds no dispatcher is dropped.
 */
#include "services/ad_controller.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "config/dispatcher.h"
#include "config/event_manager.h"
#include "config/remote_settings.h"
#include "engine/services/key_value_store.h"
#include "model/player_preferences.h"
#include "model/player_wallet.h"
#include "online/leaderboards.h"

namespace VelController {

using VelModel::VelPlayerPreferences;
using VelUtilities::VelDispatcher;

namespace {

// Hands a network report to the main thread. The network calls from its own threads, where the
// dispatcher may only be reached once it exists; without one the report has nowhere to go.
void OnMainThread(std::function<void()> action) {
  if (VelDispatcher::IsAvailable())
    if (VelDispatcher* dispatcher = VelDispatcher::Instance())
      dispatcher->PerformActionOnMainThread(std::move(action));
}

VelAdController& Controller() {
  return VelAdController::Instance();
}

constexpr double kRetryFirstSeconds = 2.0;
constexpr double kRetryLongestSeconds = 60.0;
constexpr const char* kRetryCall = "RetryRewardVideo";

}  // namespace

// The object is never deleted, so a network thread that reports during exit still finds it.
VelAdController& VelAdController::Instance() {
  static VelAdController* instance = new VelAdController();  // lives for the whole run
  return *instance;
}

VelAdController::VelAdController() {
  engine::Ads().Initialize(appID);
}

// The two generation counters are left alone, so a number already given to an advertisement is not
// given out again.
void VelAdController::ForgetAdvertisements() {
  interstitial.reset();
  bannerView.reset();
  bannerLoaded = false;
  // The video is not owned here, so just the pointer is cleared. The next RequestRewardVideo then
  // fetches the shared video and sets its handlers again.
  rewardVideo = nullptr;
  rewardVideoAdLoaded = false;
  rewardVideoFailures = 0;
  if (VelDispatcher::IsAvailable())
    if (VelDispatcher* dispatcher = VelDispatcher::Instance()) dispatcher->CancelCall(kRetryCall);
  bannerVisible = true;
  rewardCoins = rewardVideoCredited = rewardVideoShowing = false;
  interstitialRequests = interstitialDisplayCalls = 0;
}

// Unlike RequestInterstitial, a repeated call replaces the banner that is there.
void VelAdController::RequestBanner() {
  if (VelPlayerPreferences::AdsDisabled()) return;
  VelDispatcher::Initialise();
  bannerView.reset();
  bannerLoaded = false;
  // Raising the number makes reports of the banner dropped above, which may still wait in the main
  // thread's queue, fail the comparison in OnBannerLoaded and OnBannerFailed.
  const std::uint64_t generation = ++bannerGeneration;
  engine::BannerHandlers handlers;
  handlers.loaded = [generation] {
    OnMainThread([generation] { Controller().OnBannerLoaded(generation); });
  };
  handlers.failedToLoad = [generation](const std::string&) {
    OnMainThread([generation] { Controller().OnBannerFailed(generation); });
  };
  bannerView =
      engine::Ads().CreateBanner(bannerUnitID, engine::AdPosition::Bottom, std::move(handlers));
  bannerView->Load();
}

// Counts the call even when it requests nothing. An interstitial already held, loaded or still
// loading, is kept.
void VelAdController::RequestInterstitial() {
  ++interstitialRequests;
  if (interstitial || VelPlayerPreferences::AdsDisabled()) return;
  VelDispatcher::Initialise();
  const std::uint64_t generation = ++interstitialGeneration;
  engine::InterstitialHandlers handlers;
  handlers.closed = [generation] {
    OnMainThread([generation] { Controller().OnInterstitialClosed(generation); });
  };
  handlers.failedToLoad = [generation](const std::string&) {
    OnMainThread([generation] { Controller().OnInterstitialFailed(generation); });
  };
  interstitial = engine::Ads().CreateInterstitial(interstitialUnitID, std::move(handlers));
  interstitial->Load();
}

void VelAdController::RequestRewardVideo() {
  if (VelPlayerPreferences::AdsDisabled()) return;
  VelDispatcher::Initialise();
  if (!rewardVideo) {
    rewardVideo = &engine::Ads().SharedRewardedVideo();
    engine::RewardedVideoHandlers handlers;
    // Loaded and failed flip the flag right on the network's thread; a failed load is tried
    // again later from the main thread, or no video would show for the rest of the run.
    handlers.loaded = [] {
      Controller().rewardVideoFailures = 0;
      Controller().rewardVideoAdLoaded = true;
    };
    handlers.failedToLoad = [](const std::string&) {
      Controller().rewardVideoAdLoaded = false;
      OnMainThread([] { Controller().OnRewardVideoFailed(); });
    };
    handlers.closed = [] { OnMainThread([] { Controller().OnRewardVideoClosed(); }); };
    handlers.rewarded = [] { OnMainThread([] { Controller().OnRewardVideoRewarded(); }); };
    rewardVideo->SetHandlers(std::move(handlers));
  }
  // A video flagged as loaded is not asked for again. This is why the close and reward reports
  // clear the flag before they call this method.
  if (!rewardVideoAdLoaded) rewardVideo->Load(rewardVideoUnitID);
}

// With advertisements disabled, a call to show hides the banner instead. Without a banner nothing
// changes, bannerVisible included.
void VelAdController::SetBannerVisible(bool visible) {
  if (!bannerView) return;
  if (!visible || VelPlayerPreferences::AdsDisabled()) {
    bannerView->Hide();
    bannerVisible = false;
    return;
  }
  bannerView->Show();
  bannerVisible = true;
}

// Drops the banner as well as hiding it, so SetBannerVisible cannot bring it back; that takes a
// new RequestBanner. bannerVisible keeps its value.
void VelAdController::HideBanner() {
  if (!bannerView) return;
  bannerView->Hide();
  bannerView.reset();
  bannerLoaded = false;
}

bool VelAdController::IsBannerShowing() const {
  return bannerView && bannerLoaded && bannerVisible && !VelPlayerPreferences::AdsDisabled();
}

bool VelAdController::DisplayInterstitial(bool ignoreInterval) {
  ++interstitialDisplayCalls;
  if (VelPlayerPreferences::AdsDisabled() || rewardVideoShowing) return false;
  // With nothing to show, this call just starts a request that a later call can use.
  if (!interstitial) {
    RequestInterstitial();
    return false;
  }
  if (!interstitial->IsLoaded()) return false;
  const int interval = VelModel::VelRemoteSettings::InterstitialAdInterval();
  const int games = VelPlayerPreferences::GamesPlayedSinceLastAd();
  // Testing interval <= 1 first keeps a zero interval away from the remainder. With an interval of
  // 3, counts of 0, 3 and 6 show the advertisement, while 4 leaves a remainder of 1 and does not.
  // The count returns to 0 when an interstitial closes.
  if (interval <= 1 || ignoreInterval || games % interval == 0) {
    interstitial->Show();
    return true;
  }
  return false;
}

bool VelAdController::PendingRetry() const {
  if (!VelDispatcher::IsAvailable()) return false;
  VelDispatcher* dispatcher = VelDispatcher::Instance();
  return dispatcher && dispatcher->IsCallPending(kRetryCall);
}

// Asks the video itself; the rewardVideoAdLoaded flag just decides whether to load again.
bool VelAdController::IsRewardVideoAvailable() const {
  return rewardVideo && rewardVideo->IsLoaded();
}

bool VelAdController::DisplayRewardVideo() {
  if (rewardVideo && rewardVideo->IsLoaded()) {
    // Clears a reward left from an earlier video, so closing this one before its reward pays
    // nothing.
    rewardCoins = false;
    rewardVideoShowing = true;
    rewardVideo->Show();
    return true;
  }
  // A video that exists but is not ready is left to its own load or retry.
  if (!rewardVideo) RequestRewardVideo();
  return false;
}

void VelAdController::OnInterstitialClosed(std::uint64_t generation) {
  VelPlayerPreferences::SetGamesPlayedSinceLastAd(0);
  // The closed interstitial must go before the next request, which returns at once while one is
  // held. If the numbers differ, a newer one has taken its place and stays.
  if (generation == interstitialGeneration) interstitial.reset();
  RequestInterstitial();
  EventManager::TriggerEvent(InterstitialDidCloseEvent);
  MoveBannerToBottom();
}

// Dropping the failed interstitial lets a later RequestInterstitial create another. No retry is
// timed here, unlike for the rewarded video.
void VelAdController::OnInterstitialFailed(std::uint64_t generation) {
  if (generation == interstitialGeneration) interstitial.reset();
}

void VelAdController::OnBannerLoaded(std::uint64_t generation) {
  if (generation != bannerGeneration) return;  // a replaced banner's late report
  bannerLoaded = true;
  EventManager::TriggerEvent(BannerDidLoadEvent);
}

void VelAdController::OnBannerFailed(std::uint64_t generation) {
  if (generation != bannerGeneration) return;
  bannerView.reset();
  bannerLoaded = false;
}

// The pause before the next try doubles with every failure in a row (2 s, 4 s, ... up to a
// minute), so a network without fill is not asked over and over.
void VelAdController::OnRewardVideoFailed() {
  // The count includes this failure: the first gives 2 * 2^0 = 2 s, the fifth 2 * 2^4 = 32 s, and
  // the sixth would give 64 s but is cut to 60.
  const int failures = ++rewardVideoFailures;
  const double pause =
      std::min(kRetryLongestSeconds, kRetryFirstSeconds * std::pow(2.0, failures - 1));
  VelDispatcher* dispatcher = VelDispatcher::Instance();
  if (!dispatcher) return;
  // The call's name lets PendingRetry find it and ForgetAdvertisements cancel it. When it runs it
  // checks again, since the video may have loaded or been forgotten during the pause.
  dispatcher->CallLater(kRetryCall, pause, [] {
    VelAdController& ads = Controller();
    if (ads.rewardVideo && !ads.rewardVideoAdLoaded) ads.RequestRewardVideo();
  });
}

void VelAdController::OnRewardVideoClosed() {
  rewardVideoAdLoaded = false;
  rewardVideoShowing = false;
  // Settled before the event is raised, because listeners read RewardVideoCredited while handling
  // it.
  rewardVideoCredited = CreditRewardVideo();
  EventManager::TriggerEvent(RewardVideoAdDidCloseEvent);
  RequestRewardVideo();
  MoveBannerToBottom();
}

// Notes the reward without paying it; OnRewardVideoClosed pays through CreditRewardVideo.
void VelAdController::OnRewardVideoRewarded() {
  rewardVideoAdLoaded = false;
  rewardCoins = true;
  EventManager::TriggerEvent(RewardVideoAdRewardedEvent);
  RequestRewardVideo();
}

bool VelAdController::CreditRewardVideo() {
  const int reward = VelModel::VelRemoteSettings::VideoAdReward();
  // A remote reward of zero or less pays nothing, and the experience is left out too.
  if (reward <= 0 || !rewardCoins) return false;
  // Cleared before paying, so a second close report finds no reward to credit.
  rewardCoins = false;
  engine::StoreBatch batch;  // the chips and their experience in one write
  VelModel::VelPlayerWallet::Standard().AddCash(reward);
  VelLeaderboards::Shared().RewardPointsForEvent(VelModel::VelLEvents::WatchedRewardVideoAd);
  return true;
}

void VelAdController::MoveBannerToBottom() {
  if (bannerView) bannerView->SetPosition(engine::AdPosition::Bottom);
}

}  // namespace VelController
