/*
 * Holds the shoe as a vector that stays whole while cardsDrawn marks the next card, so dealing
 * moves an index and removes nothing. Both shuffles and Restore set that index back to 0. The
 * seeded shuffle first rebuilds the unshuffled order, because its result must depend on the seeds
 * alone; the unseeded one permutes whatever order is there.
 */
#include "model/deck.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace VelModel {

namespace {
constexpr VelCardSuit kSuitOrder[] = {VelCardSuit::Clubs, VelCardSuit::Hearts, VelCardSuit::Spades,
                                      VelCardSuit::Diamonds};
constexpr std::size_t kCardsPerDeck = 52;
}  // namespace

VelDeck::VelDeck(int count) : cardsDrawn(0), count(count) {
  // The parameter hides the member, so the raised value has to go through this->count; the message
  // still reports the count that was asked for.
  if (this->count < 1) {
    engine::Log::Error("Deck count " + std::to_string(count) + " is below 1; using one deck");
    this->count = 1;
  }
  Prepare();
  Shuffle();
  engine::Log::Warning("Deck: " + std::to_string(this->count) +
                       " Cards: " + std::to_string(cards.size()));
}

std::vector<VelCard> VelDeck::UnshuffledShoe(int count) {
  std::vector<VelCard> shoe;
  if (count < 1) return shoe;
  std::vector<VelCard> deck;
  deck.reserve(kCardsPerDeck);
  for (const VelCardSuit suit : kSuitOrder) {
    for (int rank = 1; rank <= VelCard::CardsPerSuit; ++rank) deck.emplace_back(suit, rank);
  }
  shoe.reserve(kCardsPerDeck * static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) shoe.insert(shoe.end(), deck.begin(), deck.end());
  return shoe;
}

void VelDeck::Prepare() {
  cards = UnshuffledShoe(count);
}

void VelDeck::Shuffle() {
  cardsDrawn = 0;
  const int n = static_cast<int>(cards.size());
  // Forward Fisher-Yates: j comes from [i, n), never from the whole shoe, or some orders
  // would be more likely than others.
  for (int i = 0; i < n - 1; ++i) {
    const int j = engine::Random::Range(i, n);
    std::swap(cards[static_cast<std::size_t>(i)], cards[static_cast<std::size_t>(j)]);
  }
}

void VelDeck::Shuffle(const VelHandSeeds& seeds) {
  cardsDrawn = 0;
  // Back in the unshuffled order in the same storage: this runs every hand.
  std::size_t at = 0;
  // Writes exactly count * 52 cards, the size that Prepare builds and that Restore insists on, so
  // at stays inside the vector.
  for (int deck = 0; deck < count; ++deck)
    for (const VelCardSuit suit : kSuitOrder)
      for (int rank = 1; rank <= VelCard::CardsPerSuit; ++rank) cards[at++] = VelCard(suit, rank);
  ShuffleCommitted(seeds, cards);
}

bool VelDeck::Restore(const std::vector<VelCard>& order) {
  std::vector<VelCard> sorted = order;
  std::vector<VelCard> whole = UnshuffledShoe(count);
  auto byValue = [](const VelCard& a, const VelCard& b) {
    return std::pair(a.Suit(), a.Rank()) < std::pair(b.Suit(), b.Rank());
  };
  // Sorting both sides compares them regardless of order but with copies counted: in a two-deck
  // shoe each card must appear exactly twice.
  std::sort(sorted.begin(), sorted.end(), byValue);
  std::sort(whole.begin(), whole.end(), byValue);
  if (sorted != whole) return false;
  cards = order;
  cardsDrawn = 0;
  return true;
}

VelCard VelDeck::TopCard() {
  // With one deck, cardsDrawn 52 exceeds 51 and triggers the unseeded shuffle, so cards after that
  // point no longer follow a hand's seeds.
  if (cardsDrawn > static_cast<int>(cards.size()) - 1) Shuffle();
  return cards[static_cast<std::size_t>(cardsDrawn)];
}

VelCard VelDeck::DealCard() {
  // TopCard must run before the increment, since it may reset cardsDrawn to 0.
  const VelCard card = TopCard();
  ++cardsDrawn;
  return card;
}

}  // namespace VelModel
