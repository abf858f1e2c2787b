/*
 * Pins the text a card yields, suit name then unpadded rank, and the integer values at both ends
 * of the suit enum.
 */
#include "model/card.h"

#include <gtest/gtest.h>

namespace {

using VelModel::VelCard;
using VelModel::VelCardSuit;

TEST(Card, NameIsTheFacePictureName) {
  struct Case {
    VelCard card;
    const char* name;
  };
  const Case cases[] = {
      {{VelCardSuit::Hearts, 1}, "Cards_hearts_1"},
      {{VelCardSuit::Spades, 13}, "Cards_spades_13"},
      {{VelCardSuit::Clubs, 10}, "Cards_clubs_10"},
      {{VelCardSuit::Diamonds, 7}, "Cards_diamonds_7"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.card.ToString(), c.name);
}

TEST(Card, SuitNamesAndValues) {
  EXPECT_EQ(static_cast<int>(VelCardSuit::Clubs), 0);
  EXPECT_EQ(static_cast<int>(VelCardSuit::Diamonds), 3);
  EXPECT_STREQ(VelModel::VelCardSuitName(VelCardSuit::Hearts), "Hearts");
  // The cast makes a value beyond the four suits, so the lookup needs a fallback that returns a
  // string, not null.
  EXPECT_STREQ(VelModel::VelCardSuitName(static_cast<VelCardSuit>(9)), "");
}

}  // namespace
