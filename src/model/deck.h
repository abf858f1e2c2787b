// The shoe: one or more 52-card decks, shuffled by a hand's seeds (or the engine's shared
// generator) and dealt in order.
#pragma once

#include <vector>

#include "model/card.h"
#include "model/fairness/committed_shoe.h"

namespace VelModel {

class VelDeck {
 public:
  // count is the number of 52-card decks; a count below 1 is raised to 1 (logged as an error)
  // because an empty shoe would have nothing to deal.
  explicit VelDeck(int count);

  int Count() const { return count; }
  // Cards dealt since the last shuffle; also the position of the next card.
  int CardsDrawn() const { return cardsDrawn; }
  // The shoe in dealing order, dealt cards included.
  const std::vector<VelCard>& Cards() const { return cards; }

  // Restarts the shoe and shuffles all of it, dealt cards included.
  void Shuffle();
  // Restarts the shoe as the hand's committed shuffle orders it (CommittedShoe), so that the
  // hand can be checked once its seeds are revealed.
  void Shuffle(const VelHandSeeds& seeds);
  // Takes the given order as the shoe, nothing dealt yet (a hand dealt again as it was);
  // false, and nothing changes, when the order is not a whole shoe of Count() decks.
  bool Restore(const std::vector<VelCard>& order);
  // The next card, counted as dealt. Reshuffles first when every card has been dealt.
  VelCard DealCard();
  // The next card without dealing it. Reshuffles first when every card has been dealt.
  VelCard TopCard();

  // The order of a freshly built shoe before its first shuffle: each deck clubs, hearts,
  // spades, diamonds, ranks ascending, repeated count times. Empty for a count below 1.
  static std::vector<VelCard> UnshuffledShoe(int count);

 private:
  void Prepare();

  std::vector<VelCard> cards;
  int cardsDrawn = 0;
  int count = 1;
};

}  // namespace VelModel
