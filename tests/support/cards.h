// Cards, hands and shoes written as short texts: ranks A, 2-10, J, Q, K followed by a suit
// letter S, H, D or C, separated by spaces — Cards("AS 10H KD") is the ace of spades, the ten of
// hearts and the king of diamonds. A text that is no card fails the test.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "model/card.h"
#include "model/hand.h"

namespace support {

inline VelModel::VelCard Card(std::string_view text) {
  using VelModel::VelCardSuit;
  const std::string_view rank = text.substr(0, text.empty() ? 0 : text.size() - 1);
  const char suit = text.empty() ? '?' : text.back();
  constexpr std::string_view kRanks[] = {"A", "2", "3",  "4", "5", "6", "7",
                                         "8", "9", "10", "J", "Q", "K"};
  int value = 0;
  for (int r = 1; r <= 13; ++r)
    if (rank == kRanks[r - 1]) value = r;
  VelCardSuit suitValue = VelCardSuit::Spades;
  switch (suit) {
    case 'S': suitValue = VelCardSuit::Spades; break;
    case 'H': suitValue = VelCardSuit::Hearts; break;
    case 'D': suitValue = VelCardSuit::Diamonds; break;
    case 'C': suitValue = VelCardSuit::Clubs; break;
    default: value = 0;
  }
  if (value < 1 || value > 13) {
    ADD_FAILURE() << "'" << text << "' is no card";
    return {VelCardSuit::Spades, 1};
  }
  return {suitValue, value};
}

inline std::vector<VelModel::VelCard> Cards(std::string_view text) {
  std::vector<VelModel::VelCard> cards;
  std::istringstream words{std::string(text)};
  for (std::string word; words >> word;) cards.push_back(Card(word));
  return cards;
}

inline VelModel::VelHand Hand(const std::vector<VelModel::VelCard>& cards) {
  VelModel::VelHand hand;
  for (const VelModel::VelCard& card : cards) hand.AddCard(card);
  return hand;
}

inline VelModel::VelHand Hand(std::string_view text) {
  return Hand(Cards(text));
}

}  // namespace support
