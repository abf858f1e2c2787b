// The game's connection to the advertising network: the interstitial shown between hands and
// when leaving the table, the rewarded video and the banner.
//
// No advertising network is connected yet, so nothing ever loads: requests are remembered,
// and asking to show an advertisement answers false. The pacing rule and the event names are
// already the game's, so callers behave as they will once a network delivers.
#pragma once

namespace VelController {

class VelAdController {
 public:
  static constexpr const char* BannerDidLoadEvent = "VelAdBannerDidLoadEvent";
  static constexpr const char* InterstitialDidCloseEvent = "VelAdInterstitialDidCloseEvent";
  static constexpr const char* RewardVideoAdRewardedEvent = "VelAdRewardVideoAdRewardedEvent";
  static constexpr const char* RewardVideoAdDidCloseEvent = "VelAdRewardVideoAdDidCloseEvent";

  static VelAdController& Instance();

  VelAdController(const VelAdController&) = delete;
  VelAdController& operator=(const VelAdController&) = delete;

  void RequestInterstitial();
  // True when an interstitial was shown; ignoreInterval skips the hands-played pacing.
  bool DisplayInterstitial(bool ignoreInterval);
  bool DisplayRewardVideo();
  bool IsRewardVideoAvailable() const;
  void HideBanner();

  // How often the table asked for each; the table's tests read these.
  int InterstitialRequests() const { return interstitialRequests; }
  int InterstitialDisplayCalls() const { return interstitialDisplayCalls; }

 private:
  VelAdController() = default;

  bool interstitialRequested = false;
  bool rewardVideoRequested = false;
  int interstitialRequests = 0;
  int interstitialDisplayCalls = 0;
};

}  // namespace VelController
