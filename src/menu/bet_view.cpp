#include "menu/bet_view.h"

#include "model/player_wallet.h"
#include "widgets/carousel.h"

namespace VelModel {

// Asked of the wallet each time, so chips won by a video or bought while the lobby is open
// count at once.
bool VelBetView::CanBet() const {
  return minimumBet > 0 && VelPlayerWallet::Standard().Cash() >= minimumBet;
}

void VelBetView::OnStart() {
  if (Index == DefaultSelection) Selection = this;
}

void VelBetView::OnFixedStep(float /*dt*/) {
  if (Carousel && Index == Carousel->Selection()) Selection = this;
}

}  // namespace VelModel
