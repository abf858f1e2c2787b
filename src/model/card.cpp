/*
 * Builds text from suits and cards: a capitalised suit name, and a card name joined from a fixed
 * prefix, a lower-case suit word and the rank number, so the king of spades gives
 * "Cards_spades_13".
 */
#include "model/card.h"

namespace VelModel {

namespace {

const char* SuitWord(VelCardSuit suit) {
  switch (suit) {
    case VelCardSuit::Clubs: return "clubs_";
    case VelCardSuit::Hearts: return "hearts_";
    case VelCardSuit::Spades: return "spades_";
    case VelCardSuit::Diamonds: return "diamonds_";
  }
  // Reached only by a value outside the enumeration; ToString then yields a name without a suit,
  // such as "Cards_5".
  return "";
}

}  // namespace

const char* VelCardSuitName(VelCardSuit suit) {
  switch (suit) {
    case VelCardSuit::Clubs: return "Clubs";
    case VelCardSuit::Hearts: return "Hearts";
    case VelCardSuit::Spades: return "Spades";
    case VelCardSuit::Diamonds: return "Diamonds";
  }
  return "";
}

std::string VelCard::ToString() const {
  return std::string("Cards_") + SuitWord(suit) + std::to_string(rank);
}

}  // namespace VelModel
