// A blackjack hand: the cards received and their evaluation (totals, bust, natural, split).
#pragma once

#include <vector>

#include "model/card.h"
#include "model/tuple.h"

namespace VelModel {

class VelHand {
 public:
  static constexpr int TargetScore = 21;

  VelHand() = default;

  const std::vector<VelCard>& Cards() const { return cards; }
  int CardCount() const { return static_cast<int>(cards.size()); }
  bool IsEmpty() const { return cards.empty(); }

  bool IsSplit() const { return isSplit; }
  void SetIsSplit(bool value) { isSplit = value; }

  void AddCard(const VelCard& card);
  // Ignores an index outside the hand.
  void RemoveCardAt(int index);
  // Empties the hand; IsSplit is left as it is (the table clears it).
  void RemoveCards();

  // (soft, hard) for a soft hand, (hard, -1) otherwise, (-1, -1) for an empty hand.
  // Computed at most once per change of the cards.
  TupleInt GetCardValues() const;
  // The total that settles the hand; -1 for an empty hand.
  int CardValue() const;

  bool IsBust() const;
  bool IsBlackjack() const;
  bool CanSplit() const;
  bool IsFirstCardAce() const;

  // True while a change of the cards has not been evaluated yet.
  bool TotalsAreStale() const { return computeValue; }

 private:
  static constexpr std::size_t kUsualCards = 6;
  std::vector<VelCard> cards;
  // The cache is filled lazily by the const readers.
  mutable TupleInt cardValues{-1, -1};
  mutable bool computeValue = false;
  bool isSplit = false;
};

// The dealer's drawing rule: another card on hard 16 or less and on a soft total below 21.
bool DealerMayDraw(const VelHand& hand);

}  // namespace VelModel
