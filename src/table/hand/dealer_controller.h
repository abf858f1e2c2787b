// The dealer's place at the table: the dealer's hand, its cards flying in from the shoe with
// the second one face down until the table reveals it, the total bubble, and the drawing rule.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/ui/animator.h"
#include "engine/ui/sound_player.h"
#include "engine/ui/text_view.h"
#include "model/card.h"
#include "model/hand.h"
#include "table/scene/node_template.h"

namespace VelController {

class VelDealerController : public engine::Component {
 public:
  // --- set by the scene ---
  VelScene::NodeTemplate CardPrefab;
  engine::Ref<engine::Node> HandObject;
  engine::Ref<engine::Node> CardOrigin;
  engine::Ref<engine::TextView> BubbleText;
  engine::Vec2 CardOffset{40.0f, 28.0f};

  VelModel::VelHand& Hand() { return hand; }
  const VelModel::VelHand& Hand() const { return hand; }
  void SetHand(const VelModel::VelHand& value) { hand = value; }

  // Adds the card to the hand and flies its card object in (the second one face down).
  engine::Sequence ServeCard(VelModel::VelCard card);
  // Turns the face-down card up and shows the total; nothing once a third card is dealt.
  void RevealClosedCard();
  // The dealer's own rule: hard 16 or less draws; a soft hand draws while below soft 21.
  bool CanHit() const;
  void RemoveCards();

  const std::vector<engine::Ref<engine::Node>>& Cards() const { return cards; }
  bool HasClosedCard() const { return static_cast<bool>(closedCard); }

 protected:
  void OnWake() override;
  void OnStart() override;

 private:
  static engine::Sequence ServeCardSequence(engine::Ref<VelDealerController> self,
                                            VelModel::VelCard card);
  void UpdateBubble();
  // While the hole card is down the bubble tells what the face-up card counts.
  void ShowUpCardTotal();
  engine::Node* LastCard() const;

  VelModel::VelHand hand;
  std::vector<engine::Ref<engine::Node>> cards;
  engine::Ref<engine::Node> closedCard;
  // The bubble's animator, taken from the bubble text's parent the first time it is needed.
  engine::Animator* BubbleAnimator();
  engine::Ref<engine::Animator> bubbleAnimator;
  engine::Ref<engine::SoundPlayer> audioSource;
};

}  // namespace VelController
