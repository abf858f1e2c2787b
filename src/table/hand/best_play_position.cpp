/*
 * Builds a description of the pending decision from the game state, the seats and the buttons. It
 * returns nothing when no decision is open, an action is still running or a needed seat is
 * missing, so callers must check the result. It only reads the table.
 */
#include "table/hand/best_play_position.h"

#include "table/hand/dealer_controller.h"
#include "table/hand/game_controller.h"
#include "table/hand/player_controller.h"
#include "widgets/button.h"

namespace VelController {

namespace {

// A button can be active itself under a hidden parent, so the whole chain of parents is checked.
bool Pressable(const VelScene::VelButton* button) {
  return button && button->GetNode().ActiveWithParents() && button->IsInteractable();
}

}  // namespace

std::optional<VelModel::BestPlayPosition> BestPlayPositionAt(const VelGameController& game) {
  const VelModel::VelGameState state = VelGameController::GameState();
  const bool insurance = state == VelModel::VelGameState::OfferInsurance;
  if ((state != VelModel::VelGameState::WaitForPlayerInput && !insurance) ||
      game.PlayerActionRunning())
    return std::nullopt;
  const VelPlayerController* player = game.PlayerController.Get();
  // Insurance is decided for the player seat, whichever seat is current.
  const VelPlayerController* current = insurance ? player : game.CurrentPlayer();
  const VelDealerController* dealer = game.DealerController.Get();
  if (!player || !current || !dealer || dealer->Hand().IsEmpty()) return std::nullopt;

  VelModel::BestPlayPosition p;
  p.dealerUp = dealer->Hand().Cards().front();
  p.hand = current->Hand().Cards();
  p.insuranceOffered = insurance;
  p.canDouble = !insurance && Pressable(game.ButtonDoubleDown.Get());
  p.canSplit = !insurance && Pressable(game.ButtonSplit.Get());
  p.split = current->Hand().IsSplit();
  if (!p.split) {
    // The bet includes the insurance, so a bet of 150 with 50 insurance is a stake of 100.
    p.stake = player->Bet() - game.InsuranceAmount();
    return p;
  }
  // The split seat's hand is played first, then the player seat's.
  const VelPlayerController* split = game.SplitPlayerController.Get();
  if (!split) return std::nullopt;
  p.playingFirstSplitHand = current == split;
  const VelPlayerController* other = p.playingFirstSplitHand ? player : split;
  p.otherHand = other->Hand().Cards();
  p.stake = game.SplitHandStake(current);
  // Only a hand already played can have been doubled: stakes of 200 on the split seat and 100 here
  // give true.
  p.otherHandDoubled = !p.playingFirstSplitHand && game.SplitHandStake(split) > p.stake;
  return p;
}

}  // namespace VelController
