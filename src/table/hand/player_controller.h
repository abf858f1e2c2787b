// A player's place at the table: the hand, its cards flying in from the shoe, the total and
// result bubbles, and the stake — the only place where the table takes chips from the wallet
// and gives them back.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/ui/animator.h"
#include "engine/ui/sound_player.h"
#include "engine/ui/text_view.h"
#include "model/card.h"
#include "model/hand.h"
#include "online/player_view.h"
#include "table/hand/hand_journal.h"
#include "table/scene/node_template.h"

namespace VelController {

class VelPlayerController : public engine::Component {
 public:
  // --- set by the scene ---
  VelScene::NodeTemplate CardPrefab;
  engine::Ref<engine::Node> HandObject;  // the card holder
  engine::Ref<engine::Node> CardOrigin;  // the shoe
  engine::Ref<engine::TextView> BubbleText;
  engine::Ref<engine::TextView> ResultText;
  engine::Ref<VelModel::VelPlayer> Player;  // the player's profile; its name goes in the log
  // The record of the hand on the table; every change of this seat's stake is written to it
  // together with the wallet. Unset for the split seat, which holds no stake of its own.
  engine::Ref<VelHandJournal> Journal;
  // Horizontal spacings: y between the first two cards, x between each later card and the last.
  engine::Vec2 CardOffset{40.0f, 28.0f};

  VelModel::VelHand& Hand() { return hand; }
  const VelModel::VelHand& Hand() const { return hand; }
  void SetHand(const VelModel::VelHand& value) { hand = value; }

  int Bet() const { return bet; }
  int Cash() const;

  // Takes the amount from the wallet onto the table; false (nothing changes) for an amount of
  // 0 or less or one the cash cannot cover.
  bool PlaceBet(int amount);
  // Gives part of the stake back; false for an amount of 0 or less or more than the stake.
  bool RemoveBet(int amount);
  // Hands chips back to the wallet; every payout of the table comes through here.
  void AddCash(int amount);
  // Forgets the stake without returning it (the hand has been settled).
  void ClearBet() { bet = 0; }

  // Adds the card to the hand and flies its card object in; the caller waits for it.
  engine::Sequence ServeCard(VelModel::VelCard card);
  // Shows the total of the opening two cards 0.4 s later.
  void DisplayBubble();
  void DisplayResult(const std::string& result);
  // Moves this seat's second card to the other seat and marks both hands split.
  engine::Sequence SplitCards(VelPlayerController* second);
  void ScaleCards(bool scaleUp);
  void MoveCardsOut();
  void RemoveCards();

  const std::vector<engine::Ref<engine::Node>>& Cards() const { return cards; }
  // Chips this seat has taken from and handed to the wallet since the scene started; the
  // autoplay's bookkeeping checks the wallet against them.
  long long ChipsStaked() const { return chipsStaked; }
  long long ChipsReturned() const { return chipsReturned; }

 protected:
  void OnWake() override;
  void OnStart() override;

 private:
  static engine::Sequence ServeCardSequence(engine::Ref<VelPlayerController> self,
                                            VelModel::VelCard card);
  static engine::Sequence SplitCardsSequence(engine::Ref<VelPlayerController> self,
                                             engine::Ref<VelPlayerController> second);
  void UpdateBubble();
  engine::Node* LastCard() const;
  void PruneCards();

  VelModel::VelHand hand;
  int bet = 0;
  std::vector<engine::Ref<engine::Node>> cards;
  // The bubble's animator, taken from the bubble text's parent the first time it is needed.
  engine::Animator* BubbleAnimator();
  engine::Ref<engine::Animator> bubbleAnimator;
  engine::Ref<engine::SoundPlayer> audioSource;
  long long chipsStaked = 0;
  long long chipsReturned = 0;
};

}  // namespace VelController
