// The player's turn: hit, double down, split with the two hands played one after the other,
// insurance against a dealer ace, and the separate settlement of split hands.
#include <climits>

#include "engine/services/key_value_store.h"
#include "engine/ui/button.h"
#include "model/number_format.h"
#include "model/player_preferences.h"
#include "table/chips/bet_controller.h"
#include "table/hand/dealer_controller.h"
#include "table/hand/game_controller.h"
#include "table/hand/hand_report.h"
#include "table/hand/player_controller.h"
#include "table/hand/table_timing.h"

namespace VelController {

using engine::Ref;
using engine::Sequence;
using VelModel::VelGameState;
using VelScene::Pause;

namespace {

bool HasTwentyOne(const VelModel::VelHand& hand) {
  const TupleInt totals = hand.GetCardValues();
  return totals.first == 21 || totals.second == 21;
}

engine::Button* ClickHandlerOf(VelScene::VelButton* button) {
  return button ? button->GetNode().GetComponent<engine::Button>() : nullptr;
}

int Doubled(int amount) {
  return amount > INT_MAX / 2 ? INT_MAX : amount * 2;
}

}  // namespace

// --- commands ---------------------------------------------------------------------------------

void VelGameController::PlayerDidDoubleDown() {
  if (GameState() != VelGameState::WaitForPlayerInput || playerAction.Running()) return;
  // Doubling is offered once per hand (and once across both hands of a split).
  if (ButtonDoubleDown && !ButtonDoubleDown->IsInteractable()) return;
  if (!Commanded(VelHandCommand::DoubleDown)) return;
  SetSplitInteractable(false);
  StartPlayerAction(DoubleDown(Self(this)));
}

void VelGameController::PlayerDidSplit() {
  if (GameState() != VelGameState::WaitForPlayerInput || playerAction.Running()) return;
  // The blackjack check alone decides when a pair may be split; it enables the button.
  if (!ButtonSplit || !ButtonSplit->IsInteractable()) return;
  if (!Commanded(VelHandCommand::Split)) return;
  StartPlayerAction(SplitCards(Self(this)));
}

void VelGameController::BuyInsurance() {
  if (GameState() != VelGameState::OfferInsurance || playerAction.Running()) return;
  if (!Commanded(VelHandCommand::BuyInsurance)) return;
  boughtInsurance = true;
  insuranceAmount = PlayerController ? PlayerController->Bet() / 2 : 0;
  StartPlayerAction(ProcessInsurance(Self(this)));
}

void VelGameController::IgnoreInsurance() {
  if (GameState() != VelGameState::OfferInsurance || playerAction.Running()) return;
  if (!Commanded(VelHandCommand::IgnoreInsurance)) return;
  insuranceAmount = 0;
  boughtInsurance = false;
  StartPlayerAction(ProcessInsurance(Self(this)));
}

// --- sequences --------------------------------------------------------------------------------

Sequence VelGameController::HitSequence(Self self) {
  Ref<VelPlayerController> seat = self->currentPlayer;
  if (!seat) co_return;
  // Taps while the card flies are ignored.
  Ref<engine::Button> hit(ClickHandlerOf(self->ButtonHit.Get()));
  if (hit) hit->SetHandlesClicks(false);
  co_await Deal(seat, self->deck->DealCard());
  if (hit) hit->SetHandlesClicks(true);
  if (!self || !seat) co_return;

  const VelModel::VelHand& hand = seat->Hand();
  if (!hand.IsSplit()) {
    if (hand.IsBust()) {
      SetGameState(VelGameState::PlayerBust);
    } else if (HasTwentyOne(hand)) {
      self->SetPlayButtonsVisible(false);
      SetGameState(VelGameState::WaitForDealerInput);
    }
    co_return;
  }

  const bool secondHand = seat.Get() == self->PlayerController.Get();
  if (hand.IsBust()) {
    seat->DisplayResult("Bust");
    if (!secondHand) {
      co_await SwitchPlayer(self);
    } else if (self->SplitPlayerController && self->SplitPlayerController->Hand().IsBust()) {
      SetGameState(VelGameState::PlayerBust);
      co_await SwitchPlayer(self);
    } else {
      co_await SwitchPlayer(self);
      self->SetPlayButtonsVisible(false);
      SetGameState(VelGameState::WaitForDealerInput);
    }
  } else if (HasTwentyOne(hand)) {
    co_await SwitchPlayer(self);
    if (secondHand) {
      self->SetPlayButtonsVisible(false);
      SetGameState(VelGameState::WaitForDealerInput);
    }
  }
}

Sequence VelGameController::StandSplitHand(Self self) {
  const bool secondHand = self->currentPlayer.Get() == self->PlayerController.Get();
  co_await SwitchPlayer(self);
  if (!secondHand) co_return;
  self->SetPlayButtonsVisible(false);
  SetGameState(VelGameState::WaitForDealerInput);
}

Sequence VelGameController::SwitchPlayer(Self self) {
  VelPlayerController* split = self->SplitPlayerController.Get();
  const bool toSecondHand = self->currentPlayer && self->currentPlayer.Get() == split;
  if (toSecondHand) {
    self->currentPlayer = self->PlayerController;
    if (split) split->ScaleCards(false);
    if (self->PlayerController) self->PlayerController->ScaleCards(true);
  } else if (split) {
    split->ScaleCards(true);  // both hands full size for the dealer's turn
  }
  co_await Pause(0.6);
  // The second hand stands on a 21 of its two cards, as the first one does.
  if (!toSecondHand || !self->PlayerController) co_return;
  if (GameState() == VelGameState::WaitForPlayerInput &&
      HasTwentyOne(self->PlayerController->Hand())) {
    co_await SwitchPlayer(self);
    self->SetPlayButtonsVisible(false);
    SetGameState(VelGameState::WaitForDealerInput);
  }
}

Sequence VelGameController::DoubleDown(Self self) {
  if (self->ButtonDoubleDown) self->ButtonDoubleDown->SetIsInteractable(false);
  Ref<VelPlayerController> seat = self->currentPlayer;
  if (!seat) co_return;
  co_await Deal(seat, self->deck->DealCard());
  if (!self || !seat) co_return;

  VelPlayerController* player = self->PlayerController.Get();
  const bool split = seat->Hand().IsSplit();
  if (!split) {
    if (seat->PlaceBet(seat->Bet() - self->insuranceAmount) && self->BetController)
      self->BetController->UpdateBet();
    SetGameState(seat->Hand().IsBust() ? VelGameState::PlayerBust
                                       : VelGameState::WaitForDealerInput);
    co_return;
  }

  // A split hand doubles its own stake. Every stake stays on the player seat, so the extra
  // chips are placed there and booked to the hand that doubled.
  const bool secondHand = seat.Get() == player;
  int& handStake = secondHand ? self->playerHandStake : self->splitHandStake;
  if (player && player->PlaceBet(handStake)) {
    handStake = Doubled(handStake);
    if (self->BetController) self->BetController->UpdateBet();
  }
  if (seat->Hand().IsBust()) seat->DisplayResult("Bust");
  if (secondHand) {
    const bool bothBust = self->SplitPlayerController &&
                          self->SplitPlayerController->Hand().IsBust() && seat->Hand().IsBust();
    SetGameState(bothBust ? VelGameState::PlayerBust : VelGameState::WaitForDealerInput);
  }
  co_await SwitchPlayer(self);
}

Sequence VelGameController::SplitCards(Self self) {
  self->SetSplitInteractable(false);
  Ref<VelPlayerController> player = self->PlayerController;
  Ref<VelPlayerController> split = self->SplitPlayerController;
  if (!player || !split) co_return;
  co_await player->SplitCards(split.Get());
  if (!self || !player || !split) co_return;
  // The split seat's hand is played first: it is the hand in play from here, also while the
  // second cards come (the marker points at it from the start).
  self->currentPlayer = split;

  const int stake = player->Bet() - self->insuranceAmount;
  self->playerHandStake = stake;
  self->splitHandStake = player->PlaceBet(stake) ? stake : 0;
  if (self->BetController) self->BetController->UpdateBet();
  co_await Deal(split, self->deck->DealCard());
  co_await Deal(player, self->deck->DealCard());
  co_await Pause(0.4);
  if (!self || !player || !split) co_return;

  player->ScaleCards(false);
  co_await Pause(0.6);
  if (!self || !split) co_return;
  if (split->Hand().IsBust()) {
    split->DisplayResult("Bust");
    co_await SwitchPlayer(self);
  } else if (HasTwentyOne(split->Hand())) {
    co_await SwitchPlayer(self);  // the hand stands by itself
  }
}

Sequence VelGameController::ProcessInsurance(Self self) {
  if (self->InsurancePanel) {
    if (auto* animator = self->InsurancePanel->GetComponent<engine::Animator>()) {
      animator->SetTrigger("FadeOut");
      co_await Pause(0.3);
    }
  }
  if (self->InsurancePanel) self->InsurancePanel->SetActive(false);
  if (self->boughtInsurance) {
    // A stake the wallet refuses is no insurance: nothing may be paid on chips never placed.
    if (self->PlayerController && self->PlayerController->PlaceBet(self->insuranceAmount)) {
      if (self->BetController) self->BetController->UpdateBet();
    } else {
      self->boughtInsurance = false;
      self->insuranceAmount = 0;
    }
  }
  SetGameState(VelGameState::WaitForPlayerInput);
}

Sequence VelGameController::DisplaySplitResult(Self self) {
  VelPlayerController* player = self->PlayerController.Get();
  VelPlayerController* split = self->SplitPlayerController.Get();
  const int d = self->DealerController ? self->DealerController->Hand().CardValue() : -1;

  auto wordFor = [d](int v) -> const char* {
    if (v > 21) return "Bust";
    if (d <= 21 && v < d) return "Lost";
    if (v == d) return "Push";
    return "Won";
  };
  // Each hand pays on its own stake: twice it when won, the stake itself when pushed.
  auto settle = [&](VelPlayerController* seat, int stake) -> std::string {
    const std::string word = wordFor(seat ? seat->Hand().CardValue() : -1);
    int paid = 0;
    if (word == "Won") {
      paid = Doubled(stake);
      self->PayOut(paid);
      VelModel::VelPlayerPreferences::PlayerDidWin(paid);
    } else if (word == "Push") {
      paid = stake;
      self->PayOut(paid);
    }
    // A push counts as a won hand that brought nothing, split or not: the stake it hands back
    // was the player's own, and the record of chips won must not grow by it.
    const bool hasWon = word == "Won" || word == "Push";
    ReportHandToStatistics(CurrentCity, hasWon, word == "Won" ? paid : 0);
    return word;
  };
  std::string playerWord, splitWord;
  {
    engine::StoreBatch batch;  // both hands paid, reported and closed together
    playerWord = settle(player, self->playerHandStake);
    splitWord = settle(split, self->splitHandStake);
    self->CloseSettledHand();
  }
  if (player) player->DisplayResult(playerWord);
  if (split) split->DisplayResult(splitWord);
  self->ShowCash();
  if (self->OnResultShown) self->OnResultShown(*self, VelGameState::SplitResult);
  co_await Pause(1.5);
}

}  // namespace VelController
