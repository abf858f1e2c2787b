// Keeps what the table's displays need to know about the hand beyond the state machine: the
// stake it was dealt with (offered again as the rebet) and what the hand has brought the player
// since the deal (the amounts on the result banner). It also turns the dealer's hole card over
// when a player natural ends the hand, so the player sees the hand that lost to it.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/text_view.h"
#include "table/chips/bet_controller.h"
#include "table/hand/game_state.h"

namespace VelController {
class VelGameController;
}

namespace VelScene {

class HandLedger : public engine::Component {
 public:
  engine::Ref<VelController::VelGameController> Game;
  // The bet of the last hand dealt, 0 before the first deal.
  int StakeAtDeal() const { return stakeAtDeal; }
  // What the hand has brought the player so far, net of its stakes: its main stake (with a
  // double's) and its insurance apart. Every result shown means this one thing.
  struct Net {
    long long main = 0;
    long long insurance = 0;
    bool insured = false;  // insurance was bought and staked this hand
  };
  Net NetThisHand() const;

 protected:
  void OnFrame(float dt) override;

 private:
  VelModel::VelGameState last = VelModel::VelGameState::WaitForPlayerBets;
  int stakeAtDeal = 0;
  long long returnedAtDeal = 0;
};

// The stake offered again before a hand: the last hand's when it differs from the bet on the
// table, lies within the table's limits and the wallet (with the chips on the table) covers
// it; 0 when there is nothing to offer.
int RebetStake(int lastStake, int bet, int cash, int minimumBet, int maximumBet);

// Shows the rebet button between hands whenever there is a stake to offer; a press takes the
// prepared chips back and bets the last stake.
class RebetOffer : public engine::Component {
 public:
  engine::Ref<HandLedger> Ledger;
  engine::Ref<VelController::VelBetController> Bets;
  engine::Ref<engine::Node> Button;
  engine::Ref<engine::TextView> Caption;
  int Offered() const;
  void Rebet();

 protected:
  void OnFrame(float dt) override;
};

// The text of a result banner: what happened and what the hand's main stake brought, net
// ("BLACKJACK +150", "DEALER BUSTS +100", "YOU LOSE -100", "PUSH +0").
std::string BannerText(VelModel::VelGameState result, bool dealerBust, long long net);
// The banner's line for the insurance, net ("INSURANCE +100", "INSURANCE -50"); empty for a
// hand without it.
std::string InsuranceText(const HandLedger::Net& net);

}  // namespace VelScene
