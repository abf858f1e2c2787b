/*
 * Keeps the dealer's hand twice, as card values for the rules and as nodes for the picture.
 * Serving a card updates the values first, then flies the node in and refreshes the bubble when it
 * lands. The second card stays face down in closedCard until RevealClosedCard, which works only
 * while the hand has two cards. RemoveCards resets values, nodes and bubble together for the next
 * hand.
 */
#include "table/hand/dealer_controller.h"

#include "table/hand/seat_support.h"
#include "table/scene/card_and_chip_flight.h"

namespace VelController {

using engine::Node;
using engine::Ref;
using engine::Sequence;

void VelDealerController::OnWake() {
  hand = VelModel::VelHand();
  cards.clear();
  audioSource = GetNode().GetComponent<engine::SoundPlayer>();
}

void VelDealerController::OnStart() {
  BubbleAnimator();
}

engine::Animator* VelDealerController::BubbleAnimator() {
  if (!bubbleAnimator && BubbleText)
    bubbleAnimator = VelScene::BubbleAnimatorOf(&BubbleText->GetNode());
  return bubbleAnimator.Get();
}

// Skips references whose node is gone, and gives null when none is left.
Node* VelDealerController::LastCard() const {
  for (auto it = cards.rbegin(); it != cards.rend(); ++it)
    if (Node* card = it->Get()) return card;
  return nullptr;
}

Sequence VelDealerController::ServeCard(VelModel::VelCard card) {
  return ServeCardSequence(Ref<VelDealerController>(this), card);
}

// Static with a Ref instead of a member, so that the sequence can notice when the component is
// gone after a wait.
Sequence VelDealerController::ServeCardSequence(Ref<VelDealerController> self,
                                                VelModel::VelCard card) {
  // The value is added before the node exists, so the total still counts a card whose object could
  // not be created.
  self->hand.AddCard(card);
  Node* object =
      VelScene::CreateCardObject(self->CardPrefab, self->HandObject.Get(), self->CardOrigin.Get());
  if (!object) co_return;
  Ref<Node> flying(object);
  if (self->hand.CardCount() == 2) {
    VelScene::ShowCardPicture(*object, VelScene::kCardBackPicture);
    self->closedCard = flying;
  } else {
    VelScene::ShowCardPicture(*object, VelScene::CardFacePicture(card));
  }

  if (self->cards.size() == 2 && self->cards[0] && self->cards[1]) {
    // The third card: the second one moves to the regular spacing at once.
    self->cards[1]->Layout().position.x = self->cards[0]->Layout().position.x + self->CardOffset.x;
  }

  // The first two cards are spaced sideways by CardOffset.y, the later ones by CardOffset.x. With
  // the defaults 40 and 28 the second lies 28 right of the first; when a third comes, they lie at
  // 0, 40 and 80 from the first.
  float x;
  Node* last = self->LastCard();
  if (self->cards.size() < 2 || !last)
    x = self->GetNode().Layout().position.x +
        self->CardOffset.y * static_cast<float>(self->hand.CardCount() - 1);
  else
    x = last->Layout().position.x + self->CardOffset.x;

  self->cards.push_back(flying);
  VelScene::PlayDealSound(self->audioSource.Get());
  co_await VelScene::FlyTo(flying, {x, 0.0f});
  // The component may have been destroyed during the flight, so nothing of it may be touched
  // before this check.
  if (!self) co_return;
  if (self->cards.size() > 2)
    self->UpdateBubble();
  else if (self->cards.size() == 2 && self->closedCard)
    self->ShowUpCardTotal();
}

void VelDealerController::RevealClosedCard() {
  // The size check keeps index 1 valid below. closedCard is not cleared by the reveal; RemoveCards
  // does that.
  if (!closedCard || hand.CardCount() != 2) return;
  VelScene::ShowCardPicture(*closedCard, VelScene::CardFacePicture(hand.Cards()[1]));
  UpdateBubble();
}

void VelDealerController::UpdateBubble() {
  Node* last = LastCard();
  if (!BubbleText || !BubbleAnimator() || !last) return;
  Node* bubble = BubbleText->GetNode().Parent();
  if (!bubble) return;
  bubble->SetParent(last);
  bubble->Layout().position = {last->Layout().size.x * 0.5f, 0.0f};
  // Cancels the card's tilt, so the bubble stays upright as its child.
  bubble->Layout().rotation = -last->Layout().rotation;
  BubbleText->SetText(VelScene::TotalsText(hand));
  BubbleAnimator()->SetTrigger(cards.size() == 2 ? "BubblePop" : "BubbleFlash");
}

void VelDealerController::ShowUpCardTotal() {
  Node* last = LastCard();
  if (!BubbleText || !BubbleAnimator() || !last || hand.CardCount() < 1) return;
  Node* bubble = BubbleText->GetNode().Parent();
  if (!bubble) return;
  bubble->SetParent(last);
  bubble->Layout().position = {last->Layout().size.x * 0.5f, 0.0f};
  bubble->Layout().rotation = -last->Layout().rotation;
  // A hand of one card makes the total leave out the closed card.
  VelModel::VelHand upCard;
  upCard.AddCard(hand.Cards()[0]);
  BubbleText->SetText(VelScene::TotalsText(upCard));
  BubbleAnimator()->SetTrigger("BubblePop");
}

bool VelDealerController::CanHit() const {
  return VelModel::DealerMayDraw(hand);
}

void VelDealerController::RemoveCards() {
  hand.RemoveCards();
  VelScene::SendTrigger(BubbleAnimator(), "BubbleDefault");
  // The bubble goes back to the hand object before the cards are destroyed, so that it is not
  // still the child of one.
  if (BubbleText && HandObject)
    if (Node* bubble = BubbleText->GetNode().Parent()) bubble->SetParent(HandObject.Get());
  for (auto& card : cards)
    if (card) card->Destroy();
  cards.clear();
  closedCard.Reset();
}

}  // namespace VelController
