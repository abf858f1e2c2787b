// A playing card: suit and rank, immutable, named after its face picture.
#pragma once

#include <cstdint>
#include <string>

namespace VelModel {

enum class VelCardSuit : std::int32_t { Clubs = 0, Hearts = 1, Spades = 2, Diamonds = 3 };

// "Clubs", "Hearts", ...; "" for a value outside the enumeration.
const char* VelCardSuitName(VelCardSuit suit);

class VelCard {
 public:
  static constexpr int CardsPerSuit = 13;

  // rank: 1 ace, 2 to 10 number cards, 11 jack, 12 queen, 13 king.
  constexpr VelCard(VelCardSuit suit, int rank) : suit(suit), rank(rank) {}

  constexpr VelCardSuit Suit() const { return suit; }
  constexpr int Rank() const { return rank; }

  // "Cards_hearts_1" for the ace of hearts: the face picture is "Cards/" + this name.
  std::string ToString() const;

  friend constexpr bool operator==(const VelCard&, const VelCard&) = default;

 private:
  // Not const so that cards can be swapped inside a shoe; nothing outside changes them.
  VelCardSuit suit;
  int rank;
};

}  // namespace VelModel
