// The game's connection to the advertising network: the banner at the bottom of the screen, the
// interstitial shown between hands by a paced interval and when leaving the table, and the
// rewarded video watched for chips. The network reports on its own threads; everything it
// reports that touches the game is queued to the main thread through the dispatcher, and the
// outcomes other parts care about are raised as events on the scene's event bus.
//
// A rewarded video's chips and experience are credited here when it closes after its reward,
// once, whatever scene shows by then; the scenes only show what was credited.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/services/ad_network.h"
#include "engine/ui/music_player.h"

namespace VelController {

class VelAdController {
 public:
  static constexpr const char* BannerDidLoadEvent = "VelAdBannerDidLoadEvent";
  static constexpr const char* InterstitialDidCloseEvent = "VelAdInterstitialDidCloseEvent";
  static constexpr const char* RewardVideoAdRewardedEvent = "VelAdRewardVideoAdRewardedEvent";
  static constexpr const char* RewardVideoAdDidCloseEvent = "VelAdRewardVideoAdDidCloseEvent";

  // Created on first use, on the main thread.
  static VelAdController& Instance();

  VelAdController(const VelAdController&) = delete;
  VelAdController& operator=(const VelAdController&) = delete;

  void RequestBanner();
  void RequestInterstitial();
  void RequestRewardVideo();
  void SetBannerVisible(bool visible);
  void HideBanner();
  // True when an interstitial was shown; ignoreInterval skips the hands-played pacing. Never
  // while a rewarded video is on screen.
  bool DisplayInterstitial(bool ignoreInterval);
  // Shows a loaded rewarded video and returns true; false when none is ready (the caller shows
  // its own notice).
  bool DisplayRewardVideo();
  // The rewarded video that closed last paid its chips (read on "VelAdRewardVideoAdDidCloseEvent").
  bool RewardVideoCredited() const { return rewardVideoCredited; }
  bool IsBannerVisible() const { return bannerVisible; }
  // A banner has loaded and is on screen: the menu keeps room for it only then.
  bool IsBannerShowing() const;
  bool IsRewardVideoAvailable() const;
  bool HasBanner() const { return bannerView != nullptr; }
  bool HasInterstitial() const { return interstitial != nullptr; }
  bool IsInterstitialLoaded() const { return interstitial && interstitial->IsLoaded(); }
  // A failed video load waits for its next try.
  bool PendingRetry() const;

  // The menu's background music, kept here so that it survives scene changes.
  engine::Ref<engine::MusicPlayer> BackgroundMusic;

  // The network's identifiers of the game (deployment values).
  const std::string appID = "orvanta-pub-5803117264~4183726650";
  const std::string interstitialUnitID = "orvanta-pub-5803117264/2917405836";
  const std::string bannerUnitID = "orvanta-pub-5803117264/6640298173";
  const std::string rewardVideoUnitID = "orvanta-pub-5803117264/8051736294";

  // How often the table asked for each; the table's tests read these.
  int InterstitialRequests() const { return interstitialRequests; }
  int InterstitialDisplayCalls() const { return interstitialDisplayCalls; }

  // Forgets every advertisement and the counts. Call it before the installed network is replaced
  // (at exit, in tests), since the advertisements belong to that network.
  void ForgetAdvertisements();

 private:
  VelAdController();

  void OnInterstitialClosed(std::uint64_t generation);
  void OnInterstitialFailed(std::uint64_t generation);
  void OnBannerLoaded(std::uint64_t generation);
  void OnBannerFailed(std::uint64_t generation);
  void OnRewardVideoFailed();
  void OnRewardVideoClosed();
  void OnRewardVideoRewarded();
  // Credits VideoAdReward and the video's experience when the reward came before the close.
  bool CreditRewardVideo();
  void MoveBannerToBottom();

  std::unique_ptr<engine::InterstitialAd> interstitial;
  std::unique_ptr<engine::BannerAd> bannerView;
  engine::RewardedVideoAd* rewardVideo = nullptr;
  // Written by the network's load handlers on its threads, read on the main thread.
  std::atomic<bool> rewardVideoAdLoaded{false};
  // Failed loads since the last one that filled; sets the pause before the next try.
  std::atomic<int> rewardVideoFailures{0};
  bool bannerVisible = true;
  // The current banner has loaded (main thread; cleared when it is replaced or goes).
  bool bannerLoaded = false;
  // The network granted the reward of the video on screen; cleared when a video is shown and
  // when it is credited.
  bool rewardCoins = false;
  bool rewardVideoCredited = false;
  // A rewarded video is on screen: no interstitial goes over it.
  bool rewardVideoShowing = false;
  // Which interstitial and banner a handler speaks of: a late report of a replaced one is ignored.
  std::uint64_t interstitialGeneration = 0;
  std::uint64_t bannerGeneration = 0;
  int interstitialRequests = 0;
  int interstitialDisplayCalls = 0;
};

}  // namespace VelController
