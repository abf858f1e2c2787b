/*
 * Checks how a hand totals its cards, recognises two-card deals and keeps its cached totals in
 * step with added and removed cards. The totals form a pair: the value the hand settles on, then
 * the lower total while an ace counts 11, or -1 when there is no second total. Adding or removing
 * a card marks the pair stale, and the next read computes it again.
 */
#include "model/hand.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

void PrintTo(const TupleInt& t, std::ostream* os) {
  *os << '(' << t.first << ", " << t.second << ')';
}

namespace {

using VelModel::VelCard;
using VelModel::VelCardSuit;
using VelModel::VelHand;

VelHand HandOf(const std::vector<int>& ranks) {
  VelHand hand;
  int suit = 0;
  // The suit cycles through the four values, so up to four cards of equal rank in a row are still
  // distinct cards.
  for (const int rank : ranks) hand.AddCard(VelCard(static_cast<VelCardSuit>(suit++ % 4), rank));
  return hand;
}

TEST(Hand, TotalsAndSettlingValue) {
  struct Case {
    std::vector<int> ranks;
    TupleInt pair;
    int value;
    bool bust;
  };
  // One ace counts 11 if that stays within 21: {1, 1, 9} is 11 + 1 + 9 = 21, or 11 with both aces
  // low. {1, 6, 10} would reach 27, so only 17 remains.
  const Case cases[] = {
      {{}, {-1, -1}, -1, false},         {{1, 6}, {17, 7}, 17, false},
      {{1, 6, 10}, {17, -1}, 17, false}, {{1, 1}, {12, 2}, 12, false},
      {{1, 1, 9}, {21, 11}, 21, false},  {{13, 12, 5}, {25, -1}, 25, true},
      {{11, 1}, {21, 11}, 21, false},    {{10, 9, 2}, {21, -1}, 21, false},
      {{10, 9, 3}, {22, -1}, 22, true},  {{1, 1, 1, 1, 10, 8}, {22, -1}, 22, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.ranks));
    const VelHand hand = HandOf(c.ranks);
    EXPECT_EQ(hand.GetCardValues(), c.pair);
    EXPECT_EQ(hand.CardValue(), c.value);
    EXPECT_EQ(hand.IsBust(), c.bust);
  }
}

TEST(Hand, BlackjackSplitAndAceUp) {
  struct Case {
    std::vector<int> ranks;
    bool blackjack;
    bool split;
    bool firstAce;
  };
  // Faces split with each other, but a 10 splits only with a 10, and two aces do not split. The
  // ace-up answer needs exactly two cards, so {1} and {1, 5, 5} say no.
  const Case cases[] = {
      {{10, 1}, true, false, false},  {{1, 11}, true, false, true},
      {{1, 13}, true, false, true},   {{1, 5, 5}, false, false, false},
      {{1, 9}, false, false, true},   {{11, 12}, false, true, false},
      {{12, 13}, false, true, false}, {{10, 13}, false, false, false},
      {{10, 10}, false, true, false}, {{8, 8}, false, true, false},
      {{1, 1}, false, false, true},   {{8, 8, 8}, false, false, false},
      {{1}, false, false, false},     {{}, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.ranks));
    const VelHand hand = HandOf(c.ranks);
    EXPECT_EQ(hand.IsBlackjack(), c.blackjack);
    EXPECT_EQ(hand.CanSplit(), c.split);
    EXPECT_EQ(hand.IsFirstCardAce(), c.firstAce);
  }
}

TEST(Hand, TotalsAreComputedOnlyAfterAChange) {
  VelHand hand;
  EXPECT_FALSE(hand.TotalsAreStale());
  hand.AddCard({VelCardSuit::Clubs, 1});
  hand.AddCard({VelCardSuit::Hearts, 6});
  EXPECT_TRUE(hand.TotalsAreStale());

  EXPECT_EQ(hand.CardValue(), 17);
  EXPECT_FALSE(hand.TotalsAreStale());
  // Reads between deals reuse the cached pair.
  EXPECT_FALSE(hand.IsBust());
  EXPECT_EQ(hand.GetCardValues(), TupleInt(17, 7));
  EXPECT_FALSE(hand.TotalsAreStale());

  hand.AddCard({VelCardSuit::Spades, 10});
  EXPECT_TRUE(hand.TotalsAreStale());
  EXPECT_EQ(hand.GetCardValues(), TupleInt(17, -1));

  hand.RemoveCardAt(2);
  EXPECT_TRUE(hand.TotalsAreStale());
  EXPECT_EQ(hand.GetCardValues(), TupleInt(17, 7));
}

TEST(Hand, RemovingCards) {
  VelHand hand = HandOf({8, 8});
  // Fills the cache first; otherwise the hand would still be stale from dealing, and the check
  // below could not show that removals outside the range change nothing.
  hand.GetCardValues();
  for (const int outside : {-1, 2, 100}) hand.RemoveCardAt(outside);
  EXPECT_EQ(hand.CardCount(), 2);
  EXPECT_FALSE(hand.TotalsAreStale());

  // A split moves the second card away; the hand keeps the first.
  hand.RemoveCardAt(1);
  ASSERT_EQ(hand.CardCount(), 1);
  EXPECT_EQ(hand.Cards()[0].Rank(), 8);
  EXPECT_EQ(hand.CardValue(), 8);

  // Emptied card by card, the hand reads like a cleared one, not its last totals.
  hand.RemoveCardAt(0);
  EXPECT_TRUE(hand.IsEmpty());
  EXPECT_EQ(hand.GetCardValues(), TupleInt(-1, -1));
  EXPECT_EQ(hand.CardValue(), -1);
  EXPECT_FALSE(hand.IsBust());
}

TEST(Hand, ClearingKeepsTheSplitMark) {
  VelHand hand = HandOf({1, 6});
  hand.SetIsSplit(true);
  hand.RemoveCards();
  EXPECT_TRUE(hand.IsSplit());
  EXPECT_TRUE(hand.IsEmpty());
  EXPECT_EQ(hand.GetCardValues(), TupleInt(-1, -1));
  EXPECT_FALSE(hand.TotalsAreStale());
}

}  // namespace
