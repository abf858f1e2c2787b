// The committed shuffle at the table. Before each bet the hand gets a new secret seed, whose
// commitment (its SHA-256) the felt shows; the deal shuffles the shoe by the secret, the
// player's seed as it is then and the hand's number; when the hand is over the secret is
// revealed, so that anyone can shuffle the same shoe again (docs/fairness.md).
#pragma once

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/text_view.h"
#include "model/card.h"
#include "model/fairness/committed_shoe.h"

namespace VelModel {
class VelDeck;
}

namespace VelController {

class VelFairDeal : public engine::Component {
 public:
  // --- set by the scene (either may be missing) ---
  engine::Ref<engine::TextView> CommitmentText;  // the next (or current) hand's commitment
  engine::Ref<engine::TextView> RevealedText;    // the last hand's secret, between hands

  // A new secret seed for the next hand; its commitment shows from now on.
  void NewHand();
  // The seeds the deal shuffles by: the secret whose commitment is shown, the player's seed as
  // it is now, the number after the last hand dealt.
  VelModel::VelHandSeeds SeedsForDeal() const;
  // Shuffles the shoe for the deal by those seeds.
  void Shuffle(VelModel::VelDeck& deck, const VelModel::VelHandSeeds& seeds) const;
  // The hand was dealt with these seeds (or is a hand of an earlier run dealt again).
  void Dealt(const VelModel::VelHandSeeds& seeds);
  // The hand is over: its secret is revealed.
  void Reveal();

  const VelModel::VelSeed& Commitment() const { return commitment; }
  // The hand on the table from its deal on (its secret is not shown before it is over).
  const std::optional<VelModel::VelHandSeeds>& HandSeeds() const { return hand; }
  // The last hand that is over, its secret revealed.
  const std::optional<VelModel::VelHandSeeds>& Revealed() const { return revealed; }

  // The short form the felt shows: the first eight hex digits.
  static std::string ShortHex(const VelModel::VelSeed& seed);

  // Tests only: the next deal puts these cards on top of its shoe, in this order, the rest as
  // the seeds shuffled them (such a hand does not check out against its seeds, of course).
  static void StackNextDeal(std::vector<VelModel::VelCard> top);
  static void ClearStack();

 private:
  void Show();

  VelModel::VelSeed secret{};
  VelModel::VelSeed commitment = VelModel::Commitment(secret);  // always the secret's
  std::optional<VelModel::VelHandSeeds> hand;
  std::optional<VelModel::VelHandSeeds> revealed;
};

}  // namespace VelController
