#include "menu/bet_view.h"

#include "model/player_wallet.h"
#include "widgets/carousel.h"

namespace VelModel {

void VelBetView::RefreshCanBet() {
  canBet = minimumBet > 0 && VelPlayerWallet::Standard().Cash() >= minimumBet;
}

void VelBetView::OnStart() {
  RefreshCanBet();
  if (Index == DefaultSelection) Selection = this;
}

void VelBetView::OnFixedStep(float /*dt*/) {
  // Chips won by a video or bought in the store while the lobby is open count at once.
  RefreshCanBet();
  if (Carousel && Index == Carousel->Selection()) Selection = this;
}

}  // namespace VelModel
