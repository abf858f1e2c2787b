#include "model/hand.h"

namespace VelModel {

namespace {

constexpr int kAce = 1;
constexpr int kEmptyTotal = -1;

int Points(const VelCard& card) {
  return card.Rank() >= 10 ? 10 : card.Rank();
}

// Face cards share one class so that any two of them may be split; a ten only pairs a ten.
int SplitClass(const VelCard& card) {
  return card.Rank() <= 10 ? card.Rank() : 11;
}

}  // namespace

void VelHand::AddCard(const VelCard& card) {
  // Room for most hands at once: hands are made and replayed several times a deal.
  if (cards.capacity() == 0) cards.reserve(kUsualCards);
  cards.push_back(card);
  computeValue = true;
}

void VelHand::RemoveCardAt(int index) {
  if (index < 0 || index >= CardCount()) return;
  cards.erase(cards.begin() + index);
  computeValue = true;
  // An emptied hand must read (-1, -1) like a cleared one: the table recognises a seat
  // without cards by that value, and the cache would otherwise keep the old totals.
  if (cards.empty()) {
    cardValues = TupleInt(kEmptyTotal, kEmptyTotal);
    computeValue = false;
  }
}

void VelHand::RemoveCards() {
  cards.clear();
  cardValues = TupleInt(kEmptyTotal, kEmptyTotal);
  computeValue = false;
}

TupleInt VelHand::GetCardValues() const {
  if (cards.empty() || !computeValue) return cardValues;
  int hard = 0;
  int aces = 0;
  for (const VelCard& card : cards) {
    hard += Points(card);
    if (card.Rank() == kAce) ++aces;
  }
  cardValues = (aces > 0 && hard + 10 <= TargetScore) ? TupleInt(hard + 10, hard)
                                                      : TupleInt(hard, kEmptyTotal);
  computeValue = false;
  return cardValues;
}

int VelHand::CardValue() const {
  const TupleInt values = GetCardValues();
  if (values.second == kEmptyTotal) return values.first;
  const int larger = TupleInt::Max(values);
  return larger <= TargetScore ? larger : TupleInt::Min(values);
}

bool VelHand::IsBust() const {
  const TupleInt values = GetCardValues();
  if (values.second == kEmptyTotal) return values.first > TargetScore;
  return TupleInt::Min(values) > TargetScore;
}

bool VelHand::IsBlackjack() const {
  if (cards.size() != 2) return false;
  const int a = cards[0].Rank();
  const int b = cards[1].Rank();
  return (a == kAce && b >= 10) || (b == kAce && a >= 10);
}

bool VelHand::CanSplit() const {
  if (cards.size() != 2) return false;
  const int a = SplitClass(cards[0]);
  return a == SplitClass(cards[1]) && a > 1;
}

bool VelHand::IsFirstCardAce() const {
  return cards.size() == 2 && cards[0].Rank() == kAce;
}

bool DealerMayDraw(const VelHand& hand) {
  if (hand.IsEmpty()) return true;
  const TupleInt totals = hand.GetCardValues();
  if (totals.first == 21) return false;
  if (totals.second == -1) return totals.first >= 1 && totals.first <= 16;
  if (totals.second == 21) return false;
  const int hard = TupleInt::Min(totals);
  return hard >= 1 && hard <= 16;
}

}  // namespace VelModel
