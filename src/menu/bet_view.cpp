/*
 * Decides which lobby card is the shared selection: the default card at start, then the one its
 * carousel rests on.
 */
#include "menu/bet_view.h"

#include "model/player_wallet.h"
#include "widgets/carousel.h"

namespace VelModel {

void VelBetView::OnStart() {
  // Checked once; later wallet changes do not alter it.
  canBet = minimumBet > 0 && VelPlayerWallet::Standard().Cash() >= minimumBet;
  if (Index == DefaultSelection) Selection = this;
}

void VelBetView::OnFixedStep(float /*dt*/) {
  if (Carousel && Index == Carousel->Selection()) Selection = this;
}

}  // namespace VelModel
