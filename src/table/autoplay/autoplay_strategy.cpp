#include "table/autoplay/autoplay_strategy.h"

namespace table {

namespace {

// Ace 11, tens and faces 10.
int UpValue(const VelModel::VelCard& card) {
  if (card.Rank() == 1) return 11;
  return card.Rank() >= 10 ? 10 : card.Rank();
}

bool SplitsPair(int rank, int up) {
  switch (rank) {
    case 8: return true;
    case 9: return (up >= 2 && up <= 6) || up == 8 || up == 9;
    case 2:
    case 3:
    case 6:
    case 7: return up >= 2 && up <= 7;
    case 4: return up == 5 || up == 6;
    default: return false;  // fives double as ten, tens stand
  }
}

bool DoublesHard(int total, int up) {
  if (total == 11) return up <= 10;
  if (total == 10) return up >= 2 && up <= 9;
  if (total == 9) return up >= 3 && up <= 6;
  return false;
}

bool DoublesSoft(int total, int up) {
  if (total >= 13 && total <= 16) return up == 5 || up == 6;
  if (total == 17 || total == 18) return up >= 3 && up <= 6;
  return false;
}

}  // namespace

AutoplayMove ChooseMove(const VelModel::VelHand& hand, const VelModel::VelCard& dealerUp,
                        bool canDouble, bool canSplit) {
  const int up = UpValue(dealerUp);
  const TupleInt totals = hand.GetCardValues();
  const bool soft = totals.second != -1;
  const int total = hand.CardValue();

  if (canSplit && hand.CanSplit()) {
    const int rank = hand.Cards()[0].Rank() >= 10 ? 10 : hand.Cards()[0].Rank();
    if (SplitsPair(rank, up)) return AutoplayMove::Split;
  }
  if (canDouble && hand.CardCount() == 2 &&
      (soft ? DoublesSoft(total, up) : DoublesHard(total, up)))
    return AutoplayMove::Double;

  if (soft) {
    if (total >= 19) return AutoplayMove::Stand;
    if (total == 18) return up <= 8 ? AutoplayMove::Stand : AutoplayMove::Hit;
    return AutoplayMove::Hit;
  }
  // This dealer sees the player's total and stops once ahead, so standing on a stiff hand in
  // the hope of a dealer bust pays less than usual: hard hands draw to 17.
  return total >= 17 ? AutoplayMove::Stand : AutoplayMove::Hit;
}

bool TakesInsurance(const VelModel::VelHand& hand) {
  const TupleInt totals = hand.GetCardValues();
  return totals.second == -1 && totals.first == 20;
}

}  // namespace table
