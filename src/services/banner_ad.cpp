/*
 * Saves the controller's banner state when the panel is enabled, applies the panel's own, applies
 * it again when a banner loads, and puts the saved state back on disabling.
 */
#include "services/banner_ad.h"

#include "config/event_manager.h"
#include "services/ad_controller.h"

namespace VelUtilities {

using VelController::VelAdController;

void VelBannerAd::OnEnabled() {
  EventManager::StartListening(VelAdController::BannerDidLoadEvent, this,
                               &VelBannerAd::BannerDidLoad);
  listening = true;
  // Read before SetBannerVisible, which can overwrite the state being saved.
  bannerVisible = VelAdController::Instance().IsBannerVisible();
  VelAdController::Instance().SetBannerVisible(Visibility == VelBannerAdState::Visible);
}

void VelBannerAd::BannerDidLoad() {
  VelAdController::Instance().SetBannerVisible(Visibility == VelBannerAdState::Visible);
}

void VelBannerAd::OnDisabled() {
  // Without an earlier OnEnabled there is no saved state to put back.
  if (!listening) return;
  listening = false;
  EventManager::StopListening(VelAdController::BannerDidLoadEvent, this,
                              &VelBannerAd::BannerDidLoad);
  VelAdController::Instance().SetBannerVisible(bannerVisible);
}

}  // namespace VelUtilities
