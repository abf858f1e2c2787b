// A hand of the hand history dealt again on the table: the seats' own card flights, the split,
// the hole card turning, the totals and the result banners, as the hand was played, with no
// chip taken or paid. The bet prepared for the next hand stays where it is.
#include "model/hand_history_text.h"
#include "table/hand/dealer_controller.h"
#include "table/hand/game_controller.h"
#include "table/hand/player_controller.h"
#include "table/hand/table_timing.h"

namespace VelController {

using engine::Ref;
using engine::Sequence;
using VelModel::VelCardTarget;
using VelModel::VelGameState;
using VelModel::VelHandOutcome;
using VelScene::Pause;

namespace {

VelGameState BannerOf(VelHandOutcome outcome) {
  switch (outcome) {
    case VelHandOutcome::Blackjack: return VelGameState::PlayerHasBlackjack;
    case VelHandOutcome::Bust: return VelGameState::PlayerBust;
    case VelHandOutcome::Won: return VelGameState::PlayerWon;
    case VelHandOutcome::Lost: return VelGameState::PlayerLost;
    case VelHandOutcome::Push: return VelGameState::DealerPush;
  }
  // Reached only by a value outside the listed outcomes, which is shown as a loss.
  return VelGameState::PlayerLost;
}

}  // namespace

// Starts only between hands, with no replay running and no dealt hand in the journal. The deal is
// rebuilt and checked before anything changes, so a false result leaves the table as it was.
bool VelGameController::ReplayHand(const VelModel::VelHandHistoryRecord& record) {
  if (Replaying() || GameState() != VelGameState::WaitForPlayerBets || HandInProgress() ||
      (Journal && Journal->HandOpen()))
    return false;
  std::vector<VelModel::VelDealtCard> deal = VelModel::RecordedDeal(record);
  if (deal.empty() || record.hands.empty()) return false;
  // Held by the controller because the sequence reads the outcomes at its end, long after this
  // call has returned.
  replayed = record;
  // Stays off until the last step of ReplaySequence turns the bet buttons on again.
  SetBetButtonsActive(false);
  if (ReplayCaption) {
    ReplayCaption->SetText("REPLAY  " + VelModel::HistoryTime(record.time) + "  bet " +
                           std::to_string(record.stake));
    ReplayCaption->GetNode().SetActive(true);
  }
  replay = StartSequence(ReplaySequence(Self(this), std::move(deal)));
  return true;
}

// Deals the cards in recorded order and infers the split and the change of seat from each card's
// target and the counts so far. The deal is taken by value because it must survive the pauses, and
// self is tested again after waits since the table may be gone by then.
Sequence VelGameController::ReplaySequence(Self self, std::vector<VelModel::VelDealtCard> deal) {
  Ref<VelPlayerController> player = self->PlayerController;
  Ref<VelPlayerController> split = self->SplitPlayerController;
  Ref<VelDealerController> dealer = self->DealerController;
  int playerCards = 0, dealerCards = 0;
  bool splitDone = false, onSecondHand = false, revealed = false;
  // Turns the hole card once, whichever comes first: the dealer's third card or the end of the
  // deal.
  auto reveal = [&] {
    if (!revealed && dealer) dealer->RevealClosedCard();
    revealed = true;
  };
  for (const VelModel::VelDealtCard& dealt : deal) {
    if (!self) co_return;
    if (dealt.target == VelCardTarget::Dealer) {
      // Two dealer cards make the starting hand, so a third means the dealer is drawing and the
      // hole card has to be open first. After a split both seats are scaled up again here.
      if (dealerCards >= 2 && !revealed) {
        if (split && splitDone) split->ScaleCards(true);
        if (player && splitDone) player->ScaleCards(true);
        reveal();
        co_await Pause(0.6);
      }
      ++dealerCards;
      if (dealer) co_await dealer->ServeCard(dealt.card);
      co_await Pause(dealerCards > 2 ? 0.6 : 0.1);
      continue;
    }
    if (dealt.target == VelCardTarget::Split && !splitDone && player && split) {
      // The first card meant for the split seat is the sign to split, before that card is served.
      splitDone = true;
      co_await player->SplitCards(split.Get());
      self->currentPlayer = split;
    } else if (dealt.target == VelCardTarget::Player && splitDone && playerCards >= 3 &&
               !onSecondHand && split && player) {
      // A card beyond the split's own deal: the split seat's hand is done and the player
      // seat's comes up, as at the table.
      onSecondHand = true;
      split->ScaleCards(false);
      player->ScaleCards(true);
      self->currentPlayer = player;
      co_await Pause(0.6);
    }
    Ref<VelPlayerController> seat = dealt.target == VelCardTarget::Split ? split : player;
    // Counted after the seat change above is decided. In a split hand the player seat has two
    // cards, its third completes the split's deal, and only a fourth, arriving with the count at
    // 3, brings the seat up.
    if (dealt.target == VelCardTarget::Player) ++playerCards;
    if (seat) co_await seat->ServeCard(dealt.card);
    if (!self) co_return;
    if (dealt.target == VelCardTarget::Player && playerCards == 2 && !splitDone && player)
      player->DisplayBubble();
    if (splitDone && playerCards == 3 && dealt.target == VelCardTarget::Player && player) {
      player->ScaleCards(false);  // the split seat's hand is played first
      co_await Pause(0.4);
    }
    co_await Pause(0.3);
  }
  if (!self) co_return;
  if (splitDone) {
    if (split) split->ScaleCards(true);
    if (player) player->ScaleCards(true);
  }
  // Does nothing if the dealer drew; otherwise the hole card is still closed here and is shown
  // before the results.
  reveal();
  co_await Pause(0.6);
  if (!self || !self->replayed) co_return;
  const VelModel::VelHandHistoryRecord& record = *self->replayed;
  // With two hands the split seat's comes first, as it was played first. Otherwise the first hand
  // decides the banner; ReplayHand has made sure there is one.
  if (record.hands.size() == 2) {
    if (split) split->DisplayResult(VelModel::VelHandOutcomeName(record.hands[0].outcome));
    if (player) player->DisplayResult(VelModel::VelHandOutcomeName(record.hands[1].outcome));
    co_await Pause(1.5);
  } else {
    co_await DisplayResultBanner(self, BannerOf(record.hands[0].outcome));
  }
  if (!self) co_return;
  co_await MoveCardsOut(self);
  if (!self) co_return;
  for (VelPlayerController* seat :
       {self->PlayerController.Get(), self->SplitPlayerController.Get()})
    if (seat) {
      // The hands are emptied and the split mark cleared only after the cards have moved out, so
      // the next hand starts with unsplit seats.
      seat->RemoveCards();
      seat->Hand().SetIsSplit(false);
    }
  if (self->DealerController) self->DealerController->RemoveCards();
  self->currentPlayer = self->PlayerController;
  if (self->ReplayCaption) self->ReplayCaption->GetNode().SetActive(false);
  self->SetBetButtonsActive(true);
}

}  // namespace VelController
