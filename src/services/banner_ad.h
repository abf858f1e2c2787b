// Placed on a panel of the interface: while the panel is shown the banner is shown or hidden as
// the panel wants, and when it goes away the banner returns to what it was.
#pragma once

#include "engine/core/component.h"

namespace VelUtilities {

enum class VelBannerAdState { Hidden = 0, Visible = 1 };

class VelBannerAd : public engine::Component {
 public:
  VelBannerAdState Visibility = VelBannerAdState::Visible;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void BannerDidLoad();
  bool bannerVisible = true;  // the controller's banner state when the panel appeared
  bool listening = false;
};

}  // namespace VelUtilities
