/*
 * Runs one seat at the table: it moves chips between the shared wallet and the seat's stake, and
 * keeps the card objects in step with the hand. The hand changes at once while the card objects
 * follow over several frames, so the two can differ during a deal. Both sequences hold the seat by
 * Ref and test it after their waits, because it may be destroyed meanwhile. The bubbles travel as
 * children of the last card and have to return to HandObject before that card goes.
 */
#include "table/hand/player_controller.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/key_value_store.h"
#include "model/player_wallet.h"
#include "table/hand/seat_support.h"
#include "table/hand/table_timing.h"
#include "table/scene/card_and_chip_flight.h"
#include "table/scene/placement.h"

namespace VelController {

using engine::Node;
using engine::Ref;
using engine::Sequence;
using VelModel::VelPlayerWallet;

namespace {
constexpr float kEdgeAllowance = 10.0f;  // a bubble may stick out this far past the screen edge
}  // namespace

void VelPlayerController::OnWake() {
  hand = VelModel::VelHand();
  cards.clear();
  audioSource = GetNode().GetComponent<engine::SoundPlayer>();
}

void VelPlayerController::OnStart() {
  BubbleAnimator();
}

engine::Animator* VelPlayerController::BubbleAnimator() {
  // A failed lookup is not remembered: while the ref is empty, each call tries again.
  if (!bubbleAnimator && BubbleText)
    bubbleAnimator = VelScene::BubbleAnimatorOf(&BubbleText->GetNode());
  return bubbleAnimator.Get();
}

int VelPlayerController::Cash() const {
  return VelPlayerWallet::Standard().Cash();
}

bool VelPlayerController::PlaceBet(int amount) {
  VelPlayerWallet& wallet = VelPlayerWallet::Standard();
  if (amount <= 0 || wallet.Cash() < amount) return false;
  // The chips leave the wallet and land on the table in one write: a crash keeps both or none.
  engine::StoreBatch batch;
  wallet.PlaceBet(amount);
  wallet.PayBet(1);
  bet += amount;
  // The journal receives the whole stake, not the change: placing 50 on top of 100 reports 150.
  if (Journal) Journal->StakeChanged(bet);
  chipsStaked += amount;
  if (Player && engine::Log::Wanted())
    engine::Log::Info("Player '" + Player->Name() + "' placed bet " + std::to_string(amount));
  return true;
}

bool VelPlayerController::RemoveBet(int amount) {
  if (amount <= 0 || bet < amount) return false;
  // Covers both the wallet's credit and the journal's new stake, so it has to be open before
  // AddCash.
  engine::StoreBatch batch;
  // The refund counts as chips returned and chipsStaked stays as it was: after staking 50 and
  // removing 20, the counters read 50 and 20 and the bet is 30.
  AddCash(amount);
  bet -= amount;
  if (Journal) Journal->StakeChanged(bet);
  return true;
}

// Leaves the stake alone, so after a payout the caller still has to use ClearBet.
void VelPlayerController::AddCash(int amount) {
  if (amount > 0) chipsReturned += amount;
  VelPlayerWallet::Standard().AddCash(amount);
}

// --- cards ------------------------------------------------------------------------------------

Node* VelPlayerController::LastCard() const {
  for (auto it = cards.rbegin(); it != cards.rend(); ++it)
    if (Node* card = it->Get()) return card;
  return nullptr;
}

// Drops refs whose node has been destroyed; the size of the list decides spacing and bubbles, so
// dead entries would miscount.
void VelPlayerController::PruneCards() {
  std::erase_if(cards, [](const Ref<Node>& card) { return !card; });
}

Sequence VelPlayerController::ServeCard(VelModel::VelCard card) {
  return ServeCardSequence(Ref<VelPlayerController>(this), card);
}

Sequence VelPlayerController::ServeCardSequence(Ref<VelPlayerController> self,
                                                VelModel::VelCard card) {
  // The hand takes the card before any object exists, and keeps it even when no object can be
  // created.
  self->hand.AddCard(card);
  self->PruneCards();
  Node* object =
      VelScene::CreateCardObject(self->CardPrefab, self->HandObject.Get(), self->CardOrigin.Get());
  if (!object) co_return;
  VelScene::ShowCardPicture(*object, VelScene::CardFacePicture(card));
  Ref<Node> flying(object);

  // The new card is not in the list yet, so a size of 2 means this is the third.
  if (self->cards.size() == 2) {
    // The third card: the opening pair closes up to the regular spacing first.
    Node& first = *self->cards[0];
    Node& second = *self->cards[1];
    VelScene::SendTrigger(first, "Default");
    VelScene::SendTrigger(second, "Default");
    co_await VelScene::FlyTo(Ref<Node>(&second), {first.Layout().position.x + self->CardOffset.x,
                                                  second.Layout().position.y});
    if (!self || !flying) co_return;
  }

  // With the seat at x 0 and offsets of 40 and 28, the opening cards land at 0 and 28; the third
  // card first sends the second to 40, then lands at 80 itself. A split hand measures from its
  // last card even when it holds only one.
  float x;
  Node* last = self->LastCard();
  if (last && (self->cards.size() > 1 || self->hand.IsSplit()))
    x = last->Layout().position.x + self->CardOffset.x;
  else
    x = self->GetNode().Layout().position.x +
        self->CardOffset.y * static_cast<float>(self->hand.CardCount() - 1);

  // Added after x is known, or LastCard would return the new card itself, and before the flight,
  // so that RemoveCards also destroys a card still in the air.
  self->cards.push_back(flying);
  VelScene::PlayDealSound(self->audioSource.Get());
  co_await VelScene::FlyTo(flying, {x, 0.0f});
  if (!self) co_return;
  // The opening two cards of an unsplit hand are left to DisplayBubble.
  if (self->cards.size() > 2 || self->hand.IsSplit()) self->UpdateBubble();
}

void VelPlayerController::DisplayBubble() {
  if (cards.size() != 2) return;
  CallLater("UpdateBubble", VelScene::TableTiming::Of(0.4), [this] { UpdateBubble(); });
}

void VelPlayerController::UpdateBubble() {
  Node* last = LastCard();
  if (!BubbleText || !BubbleAnimator() || !last) return;
  Node* bubble = BubbleText->GetNode().Parent();
  if (!bubble) return;
  bubble->SetParent(last);
  const engine::Vec2 cardSize = last->Layout().size;
  bubble->Layout().position = {cardSize.x, cardSize.y * 0.5f};
  const float screenRight = engine::Engine::Current().GetScreen().Stage().x1;
  // Measured only after the bubble has its new parent and position, since the result depends on
  // both.
  const float excess = VelScene::ScreenRightEdge(*bubble) - screenRight;
  // Past the allowance the bubble moves back by the whole excess: on a card 100 wide, an excess of
  // 25 puts it at 75, while an excess of 10 leaves it at 100.
  if (excess > kEdgeAllowance) bubble->Layout().position.x = cardSize.x - excess;
  // Cancels the card's own turn so the text stays level.
  bubble->Layout().rotation = -last->Layout().rotation;
  BubbleText->SetText(VelScene::TotalsText(hand));
  BubbleAnimator()->SetTrigger(cards.size() == 2 ? "BubblePop" : "BubbleFlash");
}

void VelPlayerController::DisplayResult(const std::string& result) {
  Node* last = LastCard();
  if (!ResultText || result.empty() || !last) return;
  Node* bubble = ResultText->GetNode().Parent();
  if (!bubble) return;
  bubble->SetParent(last);
  const engine::Vec2 cardSize = last->Layout().size;
  bubble->Layout().position = {-0.5f * cardSize.x, -0.7f * cardSize.y};
  ResultText->SetText(result);
  // A split hand that busts can get its result twice, once when it busts and again at settlement;
  // a bubble already popped flashes instead.
  if (auto* animator = bubble->GetComponent<engine::Animator>())
    animator->SetTrigger(animator->IsInState("BubblePop") ? "BubbleFlash" : "BubblePop");
}

Sequence VelPlayerController::SplitCards(VelPlayerController* second) {
  return SplitCardsSequence(Ref<VelPlayerController>(this), Ref<VelPlayerController>(second));
}

Sequence VelPlayerController::SplitCardsSequence(Ref<VelPlayerController> self,
                                                 Ref<VelPlayerController> second) {
  self->PruneCards();
  if (self->cards.size() != 2) {
    co_await engine::NextFrame{};
    if (!self) co_return;
  }
  for (auto& card : self->cards)
    if (card) VelScene::SendTrigger(*card, "Default");
  VelScene::SendTrigger(self->BubbleAnimator(), "BubbleDefault");
  co_await VelScene::Pause(0.4);
  if (!self) co_return;

  if (self->cards.size() >= 2) {
    Ref<Node> first = self->cards[0];
    Ref<Node> moved = self->cards[1];
    // The pair parts unevenly: with cards 100 wide at 0 and 28, the first goes to -100 and the
    // second to 58.
    if (first)
      co_await VelScene::FlyTo(
          first, {first->Layout().position.x - first->Layout().size.x, first->Layout().position.y});
    if (!self) co_return;
    if (moved)
      co_await VelScene::FlyTo(moved, {moved->Layout().position.x + 0.3f * moved->Layout().size.x,
                                       moved->Layout().position.y});
    if (!self) co_return;
  }

  // Both hands are marked before their next cards are dealt, because ServeCardSequence places and
  // totals a split hand differently.
  self->hand.SetIsSplit(true);
  if (second) {
    second->hand.SetIsSplit(true);
    // The second card has to be copied to the other seat before RemoveCardAt and erase take it
    // from this one.
    if (self->hand.CardCount() >= 2) second->hand.AddCard(self->hand.Cards()[1]);
    if (self->cards.size() >= 2) second->cards.push_back(self->cards[1]);
  }
  self->hand.RemoveCardAt(1);
  if (self->cards.size() >= 2) self->cards.erase(self->cards.begin() + 1);
  // The bubble may hang on the card just handed over, so it goes back to this seat's holder.
  if (self->BubbleText && self->HandObject)
    if (Node* bubble = self->BubbleText->GetNode().Parent())
      bubble->SetParent(self->HandObject.Get());
}

void VelPlayerController::ScaleCards(bool scaleUp) {
  for (auto& card : cards)
    if (card) VelScene::SendTrigger(*card, scaleUp ? "ScaleUp" : "ScaleDown");
}

void VelPlayerController::MoveCardsOut() {
  for (auto& card : cards)
    if (card) VelScene::SendTrigger(*card, "MoveOutLeft");
}

void VelPlayerController::RemoveCards() {
  hand.RemoveCards();
  VelScene::SendTrigger(BubbleAnimator(), "BubbleDefault");
  // Both bubbles leave the cards before the loop below, or they would be destroyed along with
  // their parent.
  if (BubbleText && HandObject)
    if (Node* bubble = BubbleText->GetNode().Parent()) bubble->SetParent(HandObject.Get());
  if (ResultText && HandObject)
    if (Node* bubble = ResultText->GetNode().Parent()) {
      bubble->SetParent(HandObject.Get());
      VelScene::SendTrigger(*bubble, "BubbleDefault");
    }
  for (auto& card : cards)
    if (card) card->Destroy();
  cards.clear();
}

}  // namespace VelController
