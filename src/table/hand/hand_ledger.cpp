#include "table/hand/hand_ledger.h"

#include "model/number_format.h"
#include "model/player_wallet.h"
#include "table/hand/dealer_controller.h"
#include "table/hand/game_controller.h"
#include "table/hand/player_controller.h"

namespace VelScene {

using VelController::VelGameController;
using VelModel::VelGameState;

long long HandLedger::PaidThisHand() const {
  const VelController::VelPlayerController* seat = Game ? Game->PlayerController.Get() : nullptr;
  return seat ? seat->ChipsReturned() - returnedAtDeal : 0;
}

void HandLedger::OnFrame(float /*dt*/) {
  const VelGameState state = VelGameController::GameState();
  if (state == last || !Game) return;
  last = state;
  if (state == VelGameState::DealCards && Game->PlayerController) {
    stakeAtDeal = Game->PlayerController->Bet();
    returnedAtDeal = Game->PlayerController->ChipsReturned();
  }
  if (state == VelGameState::PlayerHasBlackjack && Game->DealerController)
    Game->DealerController->RevealClosedCard();
}

int RebetStake(int lastStake, int bet, int cash, int minimumBet, int maximumBet) {
  if (lastStake <= 0 || lastStake == bet || lastStake < minimumBet || lastStake > maximumBet)
    return 0;
  if (static_cast<long long>(cash) + bet < lastStake) return 0;
  return lastStake;
}

int RebetOffer::Offered() const {
  if (!Ledger || !Bets || !Bets->PlayerController) return 0;
  if (VelGameController::GameState() != VelGameState::WaitForPlayerBets) return 0;
  const VelController::VelPlayerController& seat = *Bets->PlayerController;
  return RebetStake(Ledger->StakeAtDeal(), seat.Bet(), seat.Cash(), VelGameController::MinimumBet,
                    VelGameController::MaximumBet);
}

void RebetOffer::Rebet() {
  const int stake = Offered();
  if (stake <= 0) return;
  Bets->RemoveBet();
  Bets->PlaceBet(stake);
}

void RebetOffer::OnFrame(float /*dt*/) {
  if (!Button) return;
  const int stake = Offered();
  if (Button->ActiveFlag() != (stake > 0)) Button->SetActive(stake > 0);
  if (stake > 0 && Caption) {
    std::string text = "REBET " + VelModel::FormatN0(stake);
    if (Caption->Text() != text) Caption->SetText(std::move(text));
  }
}

std::string BannerText(VelGameState result, bool dealerBust, long long paid, long long staked) {
  auto plus = [](long long v) { return " +" + VelModel::FormatN0(v); };
  auto minus = [](long long v) { return v > 0 ? " -" + VelModel::FormatN0(v) : std::string(); };
  switch (result) {
    case VelGameState::PlayerHasBlackjack: return "BLACKJACK" + plus(paid);
    case VelGameState::PlayerBust: return "BUST" + minus(staked - paid);
    case VelGameState::PlayerWon: return (dealerBust ? "DEALER BUSTS" : "YOU WIN") + plus(paid);
    case VelGameState::PlayerLost: return "YOU LOSE" + minus(staked - paid);
    case VelGameState::DealerPush: return "PUSH";
    default: return {};
  }
}

}  // namespace VelScene
