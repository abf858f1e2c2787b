#include "services/ad_controller.h"

#include "model/player_preferences.h"

namespace VelController {

using VelModel::VelPlayerPreferences;

VelAdController& VelAdController::Instance() {
  static VelAdController* instance = new VelAdController();  // lives for the whole run
  return *instance;
}

void VelAdController::RequestInterstitial() {
  ++interstitialRequests;
  if (interstitialRequested || VelPlayerPreferences::AdsDisabled()) return;
  interstitialRequested = true;  // stays loading: there is no network to deliver it
}

bool VelAdController::DisplayInterstitial(bool /*ignoreInterval*/) {
  ++interstitialDisplayCalls;
  if (VelPlayerPreferences::AdsDisabled()) return false;
  if (!interstitialRequested) {
    RequestInterstitial();
    return false;
  }
  return false;  // requested but never loaded
}

bool VelAdController::DisplayRewardVideo() {
  if (!rewardVideoRequested) {
    if (!VelPlayerPreferences::AdsDisabled()) rewardVideoRequested = true;
    return false;
  }
  return false;
}

bool VelAdController::IsRewardVideoAvailable() const {
  return false;
}

void VelAdController::HideBanner() {}

}  // namespace VelController
