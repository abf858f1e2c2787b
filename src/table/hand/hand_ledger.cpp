/*
 * Watches the game state for changes and, at the deal, marks the stake and the chips returned so
 * far. Net results are measured from those marks, and the rebet offer reads the same stake. The
 * offer is worked out afresh whenever it is shown or pressed, so it follows the bet, the cash and
 * the limits.
 */
#include "table/hand/hand_ledger.h"

#include "model/number_format.h"
#include "model/player_wallet.h"
#include "table/hand/dealer_controller.h"
#include "table/hand/game_controller.h"
#include "table/hand/player_controller.h"

namespace VelScene {

using VelController::VelGameController;
using VelModel::VelGameState;

// The seat's bet includes the insurance, so it is taken out again for the main stake. With 100
// bet, 50 insured and a dealer natural that beats the hand, Bet is 150 and paid is 100: insurance
// nets 100 - 50 = 50 and main 100 - 100 - (150 - 50) = -100.
HandLedger::Net HandLedger::NetThisHand() const {
  const VelController::VelPlayerController* seat = Game ? Game->PlayerController.Get() : nullptr;
  if (!seat) return {};
  const long long insurance = Game->InsuranceAmount();
  // A bought insurance is paid, twice its stake, once the dealer's natural shows.
  const bool natural = Game->DealerController && Game->DealerController->Hand().IsBlackjack();
  const long long insurancePaid = insurance > 0 && natural ? 2 * insurance : 0;
  const long long paid = seat->ChipsReturned() - returnedAtDeal;
  Net net;
  net.insured = insurance > 0;
  net.insurance = insurancePaid - insurance;
  net.main = paid - insurancePaid - (static_cast<long long>(seat->Bet()) - insurance);
  return net;
}

void HandLedger::OnFrame(float /*dt*/) {
  const VelGameState state = VelGameController::GameState();
  // Acts once per change of state. Without a Game last stays as it is, so the change is still
  // handled when one is set.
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
  // Chips on the table count, since Rebet takes them back first: cash 60 and a bet of 50 cover a
  // last stake of 100. The sum is made in long long so it cannot overflow.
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
  // Read before RemoveBet, which changes the bet and cash the offer is worked out from.
  const int stake = Offered();
  if (stake <= 0) return;
  Bets->RemoveBet();
  Bets->PlaceBet(stake);
}

void RebetOffer::OnFrame(float /*dt*/) {
  if (!Button) return;
  // Nothing to offer while a kept hand is dealt again: the table takes no bet then.
  const bool replaying = Ledger && Ledger->Game && Ledger->Game->Replaying();
  const int stake = replaying ? 0 : Offered();
  if (Button->ActiveFlag() != (stake > 0)) Button->SetActive(stake > 0);
  if (stake > 0 && Caption) {
    std::string text = "REBET\n" + VelModel::FormatN0(stake);
    if (Caption->Text() != text) Caption->SetText(std::move(text));
  }
}

std::string BannerText(VelGameState result, bool dealerBust, long long net) {
  const std::string amount = " " + VelModel::FormatSignedN0(net);
  switch (result) {
    case VelGameState::PlayerHasBlackjack: return "BLACKJACK" + amount;
    case VelGameState::PlayerBust: return "BUST" + amount;
    case VelGameState::PlayerWon: return (dealerBust ? "DEALER BUSTS" : "YOU WIN") + amount;
    case VelGameState::PlayerLost: return "YOU LOSE" + amount;
    case VelGameState::DealerPush: return "PUSH" + amount;
    default: return {};
  }
}

std::string InsuranceText(const HandLedger::Net& net) {
  return net.insured ? "INSURANCE " + VelModel::FormatSignedN0(net.insurance) : std::string();
}

}  // namespace VelScene
