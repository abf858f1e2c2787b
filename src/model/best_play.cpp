/*
 * Values a decision by trying the cards that can come, weighting each result by its chance and
 * working back from the settled hand. Evaluate takes the visible cards out of the full shoe,
 * refuses positions it cannot value, and turns units of stake into chips. A hand without a split
 * runs through BestUnits to StandUnits; a split runs through FirstSplitHand, FirstSplitHandEnds
 * and SecondSplitHand to SplitSettled. Both paths end in DealerFromUp and share memos keyed by
 * shoe and packed state. BeginDeal has to come first, since StandUnits and BestUnits may depend on
 * the opening cards.
 */
#include "model/best_play.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/hand.h"

namespace VelModel {

namespace {

constexpr int Bust = 22;  // the total every bust hand is counted with

enum Kind : std::uint64_t { DealerHand, DealerUp, Unsplit, FirstHand, SecondHand };

// Six bits a field after the kind.
std::uint64_t Pack(Kind kind, int a, int b = 0, int c = 0, int d = 0, int e = 0, int f = 0) {
  // The kind sits above the six fields, so unsplit, first and second split hands with the same
  // numbers keep separate entries in the one player memo. A field holds 0 to 63; a larger value
  // would lose its high bits and could share a key with another state.
  std::uint64_t key = kind;
  for (int v : {a, b, c, d, e, f}) key = key << 6 | static_cast<std::uint64_t>(v & 63);
  return key;
}

// What a standing hand of total v (Bust when bust) wins against a dealer final total d.
int Result(int v, int d) {
  // The player's bust is tested first, so a bust split hand loses even when the dealer busts too.
  if (v > 21) return -1;
  if (d > 21) return 1;
  return v < d ? -1 : (v == d ? 0 : 1);
}

bool DealerMayDraw(BestPlay::Cards dealer) {
  const int v = dealer.Value();
  if (v == 21) return false;
  // An ace with a 6 is hard 7, counted as 17: still soft, so the dealer draws. A 10 with a 7 is
  // also 17 but hard, and the dealer stands.
  const bool soft = dealer.ace && dealer.hard + 10 <= 21;
  return soft || v <= 16;
}

// The outcome of a dealer who stands (or is bust) on v.
BestPlayOutcome Final(int v) {
  // Row v gives total v the chance 1. The table is static because the returned outcome only points
  // into it.
  static const auto finals = [] {
    std::array<std::array<double, 23>, 23> table{};
    for (int total = 0; total <= Bust; ++total) table[total][total] = 1.0;
    return table;
  }();
  return {finals[static_cast<std::size_t>(v)].data(), 0};
}

constexpr std::array<BestPlayAction, 3> HandActions{BestPlayAction::Stand, BestPlayAction::Hit,
                                                    BestPlayAction::Double};

// The value of one action on the hand in play. ends(shoe, total, multiplier, canDouble) values
// the hand once it is over (total Bust when bust); next(shoe, hand, canDouble) values the same
// hand still in play after a hit.
// With frozen set, cards are drawn without taking them out of the shoe.
template <class Ends, class Next>
double ActionUnits(const ShoeCounts& shoe, BestPlay::Cards hand, bool canDouble,
                   BestPlayAction action, const Ends& ends, const Next& next, bool frozen = false) {
  // Standing passes canDouble on, so the second split hand can still use a double that the first
  // left unused.
  if (action == BestPlayAction::Stand) return ends(shoe, hand.Value(), 1, canDouble);
  double sum = 0.0;
  for (int points = 1; points <= 10; ++points) {
    const double chance = shoe.Chance(points);
    if (chance == 0.0) continue;
    ShoeCounts after = shoe;
    if (!frozen) after.Remove(points);
    const BestPlay::Cards drawn = hand.With(points);
    const int total = drawn.hard > 21 ? Bust : drawn.Value();
    double value;
    if (action == BestPlayAction::Double) {
      // A doubled hand takes exactly one card, whatever total it makes. It passes false because
      // the double is now used up for both split hands.
      value = ends(after, total, 2, false);
    } else if (total == Bust || total == 21) {
      value = ends(after, total, 1, canDouble);  // a hand on 21 stands by itself
    } else {
      value = next(after, drawn, canDouble);
    }
    sum += chance * value;
  }
  return sum;
}

template <class Ends, class Next>
double BestOf(const ShoeCounts& shoe, BestPlay::Cards hand, bool canDouble, const Ends& ends,
              const Next& next, bool frozen = false) {
  // Standing and hitting are tried in every case, so the infinity never comes back as a value.
  double best = -std::numeric_limits<double>::infinity();
  for (BestPlayAction action : HandActions) {
    if (action == BestPlayAction::Double && !canDouble) continue;
    best = std::max(best, ActionUnits(shoe, hand, canDouble, action, ends, next, frozen));
  }
  return best;
}

BestPlay::Cards CardsOf(const std::vector<VelCard>& cards) {
  BestPlay::Cards hand;
  for (const VelCard& card : cards) hand = hand.With(ShoeCounts::PointsOf(card));
  return hand;
}

int TotalOf(BestPlay::Cards hand) {
  // Gives a bust hand the same 22 that ActionUnits uses, so a finished first split hand meets the
  // same memo keys whether it was played out here or came with the position.
  return hand.hard > 21 ? Bust : hand.Value();
}

// The dealer stops above the limit or where its own rule stands (17 and up), so its final
// totals start here.
int LowestFinal(int limit) {
  // With limit 14 the dealer may stop on 15, so 15 is the lowest. With limit 18 it still stands on
  // a hard 17, so 17 is.
  return limit + 1 < 17 ? limit + 1 : 17;
}

}  // namespace

const char* BestPlayActionName(BestPlayAction action) {
  switch (action) {
    case BestPlayAction::Stand: return "Stand";
    case BestPlayAction::Hit: return "Hit";
    case BestPlayAction::Double: return "Double";
    case BestPlayAction::Split: return "Split";
    case BestPlayAction::Insure: return "Insure";
    case BestPlayAction::DeclineInsurance: return "DeclineInsurance";
  }
  return "";
}

double BestPlayAnswer::ValueOf(BestPlayAction action) const {
  for (const BestPlayValue& value : values)
    if (value.action == action) return value.chips;
  return std::numeric_limits<double>::quiet_NaN();
}

// One deck values the dealer on the current shoe, two or more on the shoe after the deal; split
// hands are frozen either way. A count outside 1 to 8 is pulled to the nearer end. The
// constructors that take a shoe leave firstMoves null, so their first decisions are worked out by
// recursion.
BestPlay::BestPlay(int decks)
    : BestPlay(ShoeCounts::Decks(std::clamp(decks, 1, 8)),
               Approximations{decks >= DealerFromDealDecks, true}) {
  firstMoves = BestPlayFirstMoves::Shipped();
  firstMovesDecks = std::clamp(decks, 1, 8);
}

BestPlay::BestPlay(const ShoeCounts& fullShoe) : BestPlay(fullShoe, Approximations{false, true}) {}

BestPlay::BestPlay(const ShoeCounts& fullShoe, Approximations approximations)
    : full(fullShoe),
      dealerFromDeal(approximations.dealerFromDeal),
      frozenSplits(approximations.splitsFromSplitShoe) {}

const ShoeCounts& BestPlay::Drawable(const ShoeCounts& shoe) const {
  // Once every card is out the table reshuffles the whole shoe.
  return shoe.Total() == 0 ? full : shoe;
}

// --- the dealer --------------------------------------------------------------------------------

BestPlayOutcome BestPlay::DealerFrom(const ShoeCounts& shoe, Cards hand, int limit, bool frozen) {
  if (hand.hard > 21) return Final(Bust);
  const int v = hand.Value();
  // The dealer also stops once it is above the limit: with limit 15 a hard 16 ends here, though
  // its own rule would let it draw.
  if (v > limit || !DealerMayDraw(hand)) return Final(v);
  // From a hard 12 on no total is soft again, so the dealer stops on 17 and up whatever limit
  // above 16 it plays to: those limits share one entry.
  if (hand.hard >= 12 && limit > 16) limit = 16;
  const Key key{shoe.Key(), Pack(DealerHand, hand.hard, hand.ace, limit, frozen)};
  if (const BestPlayOutcome* found = dealerDrawing.Find(key)) return *found;
  return dealerDrawing.Insert(key, DealerDraws(shoe, hand, limit, frozen), LowestFinal(limit));
}

BestPlay::Outcome BestPlay::DealerDraws(const ShoeCounts& shoe, Cards hand, int limit,
                                        bool frozen) {
  // Summed in a local array, since the recursive calls below insert into the memo and chances read
  // from it hold only until the next call.
  Outcome outcome{};
  const int lowest = LowestFinal(limit);
  ShoeCounts from = Drawable(shoe);
  for (int points = 1; points <= 10; ++points) {
    const double chance = from.Chance(points);
    if (chance == 0.0) continue;
    // One copy of the shoe serves the whole loop: the card is out during the recursion and back
    // before the next rank, so every rank's chance is taken from the same shoe.
    if (!frozen) from.Remove(points);
    const BestPlayOutcome next = DealerFrom(from, hand.With(points), limit, frozen);
    for (int d = lowest; d <= Bust; ++d) outcome[d] += chance * next[d];
    if (!frozen) from.Add(points);
  }
  return outcome;
}

// Goes straight to DealerDraws, not DealerFrom, so the hole card is drawn in any case. With a 10
// up and a player on 8, the limit test in DealerFrom would stop the dealer on its single card.
BestPlayOutcome BestPlay::DealerFromUp(const ShoeCounts& shoe, int up, int limit, bool frozen) {
  limit = std::min(limit, 20);  // the dealer never draws on 21, so 20 and 21 play alike
  const Key key{shoe.Key(), Pack(DealerUp, up, limit, frozen)};
  if (const BestPlayOutcome* found = dealer.Find(key)) return *found;
  // The hole card was dealt before the player drew, but as an unseen card it is as likely to
  // be any card left as the next card is.
  return dealer.Insert(key, DealerDraws(shoe, Cards{}.With(up), limit, frozen), LowestFinal(limit));
}

// Keeps the full shoe less the three opening cards. With dealerFromDeal set, StandUnits values the
// dealer on it, so a deal left over from another hand would give chances for the wrong cards.
void BestPlay::BeginDeal(int first, int second, int up) {
  dealFirst = first;
  dealSecond = second;
  dealShoe = full;
  for (int points : {first, second, up}) dealShoe.Remove(points);
}

double BestPlay::StandUnits(const ShoeCounts& shoe, int up, int total, int multiplier) {
  // A bust loses before the dealer plays, so no dealer chances are needed.
  if (total > 21) return -multiplier;
  // The player's total is the dealer's limit. On 18 with multiplier 2, chances of 0.2 for 17, 0.1
  // for 18, 0.5 for 19 to 21 and 0.2 for a bust sum to 0.2 - 0.5 + 0.2 = -0.1, which gives -0.2
  // units.
  const BestPlayOutcome outcome = DealerFromUp(dealerFromDeal ? dealShoe : shoe, up, total);
  double sum = 0.0;
  for (int d = LowestFinal(total); d <= Bust; ++d)
    if (outcome[d] != 0.0) sum += outcome[d] * Result(total, d);
  return multiplier * sum;
}

// --- a hand without a split ---------------------------------------------------------------------

double BestPlay::BestUnits(const ShoeCounts& shoe, int up, Cards hand, bool canDouble) {
  // With dealerFromDeal set, the opening cards belong in the key: 2, 3 and a drawn 5 leave the
  // same shoe and total as 2, 5 and a drawn 3, but the dealer is valued on different shoes.
  // Otherwise both fields are 0 and such hands share an entry.
  const Key key{shoe.Key(), Pack(Unsplit, up, hand.hard, hand.ace, canDouble,
                                 dealerFromDeal ? dealFirst : 0, dealerFromDeal ? dealSecond : 0)};
  if (const double* found = player.Find(key)) return *found;
  const double best = BestOf(
      Drawable(shoe), hand, canDouble,
      [&](const ShoeCounts& s, int total, int m, bool) { return StandUnits(s, up, total, m); },
      [&](const ShoeCounts& s, Cards h, bool d) { return BestUnits(s, up, h, d); });
  player.Insert(key, best);
  return best;
}

// Fixes only the first action. After the card BestUnits plays on, so with canDouble set the value
// includes the chance to double later.
double BestPlay::HitUnits(const ShoeCounts& shoe, int up, Cards hand, bool canDouble) {
  return ActionUnits(
      Drawable(shoe), hand, canDouble, BestPlayAction::Hit,
      [&](const ShoeCounts& s, int total, int m, bool) { return StandUnits(s, up, total, m); },
      [&](const ShoeCounts& s, Cards h, bool d) { return BestUnits(s, up, h, d); });
}

// The second function only completes the template's arguments: after its one card a double goes to
// the first.
double BestPlay::DoubleUnits(const ShoeCounts& shoe, int up, Cards hand) {
  return ActionUnits(
      Drawable(shoe), hand, true, BestPlayAction::Double,
      [&](const ShoeCounts& s, int total, int m, bool) { return StandUnits(s, up, total, m); },
      [&](const ShoeCounts& s, Cards h, bool d) { return BestUnits(s, up, h, d); });
}

// --- split hands --------------------------------------------------------------------------------

double BestPlay::SplitSettled(const ShoeCounts& shoe, int up, int firstTotal, int firstMultiplier,
                              int secondTotal, int secondMultiplier) {
  // With both hands bust the dealer's cards change nothing: one plain and one doubled hand lose 3
  // units.
  if (firstTotal > 21 && secondTotal > 21) return -(firstMultiplier + secondMultiplier);
  // Worked out anew each time from the dealer's memo: a few products, where keeping them took
  // as many entries as all the split hands' own.
  // The dealer draws while it is not above either live hand.
  const int limit = std::min(firstTotal, secondTotal);
  const BestPlayOutcome outcome = DealerFromUp(shoe, up, limit, frozenSplits);
  double sum = 0.0;
  for (int d = LowestFinal(limit); d <= Bust; ++d) {
    if (outcome[d] == 0.0) continue;
    sum += outcome[d] *
           (firstMultiplier * Result(firstTotal, d) + secondMultiplier * Result(secondTotal, d));
  }
  return sum;
}

double BestPlay::SecondSplitHand(const ShoeCounts& shoe, int up, Cards second, int firstTotal,
                                 int firstMultiplier, bool canDouble) {
  // The first hand's total and multiplier are part of the key because both hands are settled
  // together, and the best play of the second depends on what the first needs from the dealer.
  const Key key{shoe.Key(), Pack(SecondHand, up, second.hard, second.ace, firstTotal,
                                 firstMultiplier, canDouble)};
  if (const double* found = player.Find(key)) return *found;
  const double best = BestOf(
      Drawable(shoe), second, canDouble,
      [&](const ShoeCounts& s, int total, int m, bool) {
        return SplitSettled(s, up, firstTotal, firstMultiplier, total, m);
      },
      [&](const ShoeCounts& s, Cards h, bool d) {
        return SecondSplitHand(s, up, h, firstTotal, firstMultiplier, d);
      },
      frozenSplits);
  player.Insert(key, best);
  return best;
}

double BestPlay::FirstSplitHandEnds(const ShoeCounts& shoe, int up, int pairPoints,
                                    int waitingPoints, int firstTotal, int firstMultiplier,
                                    bool canDouble) {
  const Cards second = Cards{}.With(pairPoints).With(waitingPoints);
  // A waiting hand of 21, such as a ten and an ace, has no decision left. It is settled with
  // multiplier 1, as an ordinary 21 and not as a natural.
  if (second.Value() == 21) return SplitSettled(shoe, up, firstTotal, firstMultiplier, 21, 1);
  return SecondSplitHand(shoe, up, second, firstTotal, firstMultiplier, canDouble);
}

// The value covers both hands: when the first is over, FirstSplitHandEnds plays the second. The
// waiting hand's two cards are therefore in the key, although they do not change while this hand
// draws.
double BestPlay::FirstSplitHand(const ShoeCounts& shoe, int up, Cards first, int pairPoints,
                                int waitingPoints, bool canDouble) {
  const Key key{shoe.Key(),
                Pack(FirstHand, up, first.hard, first.ace, pairPoints, waitingPoints, canDouble)};
  if (const double* found = player.Find(key)) return *found;
  const double best = BestOf(
      Drawable(shoe), first, canDouble,
      [&](const ShoeCounts& s, int total, int m, bool d) {
        return FirstSplitHandEnds(s, up, pairPoints, waitingPoints, total, m, d);
      },
      [&](const ShoeCounts& s, Cards h, bool d) {
        return FirstSplitHand(s, up, h, pairPoints, waitingPoints, d);
      },
      frozenSplits);
  player.Insert(key, best);
  return best;
}

// Expects a shoe without the opening cards. The result is in units of one hand's stake, summed
// over both hands.
double BestPlay::SplitUnits(const ShoeCounts& shoe, int up, int pairPoints, bool canDouble) {
  // The first hand (played first) gets its card, then the second hand.
  double sum = 0.0;
  ShoeCounts from = Drawable(shoe);
  for (int x = 1; x <= 10; ++x) {
    const double chanceX = from.Chance(x);
    if (chanceX == 0.0) continue;
    ShoeCounts afterX = from;
    if (!frozenSplits) afterX.Remove(x);
    for (int y = 1; y <= 10; ++y) {
      // Drawable is asked again because x may have been the last card in the shoe.
      const double chanceY = Drawable(afterX).Chance(y);
      if (chanceY == 0.0) continue;
      ShoeCounts after = afterX;
      if (!frozenSplits) after.Remove(y);
      const Cards first = Cards{}.With(pairPoints).With(x);
      // A first hand of 21 skips its own decisions and leaves canDouble untouched for the second
      // hand.
      const double value = first.Value() == 21
                               ? FirstSplitHandEnds(after, up, pairPoints, y, 21, 1, canDouble)
                               : FirstSplitHand(after, up, first, pairPoints, y, canDouble);
      sum += chanceX * chanceY * value;
    }
  }
  return sum;
}

// --- positions ----------------------------------------------------------------------------------

namespace {

void SortBestFirst(BestPlayAnswer& answer) {
  // Stable, so equal values keep the order they were added in: Stand comes before Hit, and Insure
  // before DeclineInsurance.
  std::stable_sort(
      answer.values.begin(), answer.values.end(),
      [](const BestPlayValue& a, const BestPlayValue& b) { return a.chips > b.chips; });
}

// A refused answer has no values, and Best() reads the first one, so Ok() has to be checked before
// it.
BestPlayAnswer Refused(std::string why) {
  BestPlayAnswer answer;
  answer.error = std::move(why);
  return answer;
}

}  // namespace

BestPlayAnswer BestPlay::Evaluate(const BestPlayPosition& p) {
  // Done before anything is valued, while no outcome that points into the memo is in use.
  BoundDealerDrawing();
  if (p.stake <= 0) return Refused("nothing is staked");
  if (p.hand.size() < 2) return Refused("a hand in play holds at least two cards");

  ShoeCounts shoe = full;
  bool inShoe = shoe.Remove(ShoeCounts::PointsOf(p.dealerUp));
  // Remove stands to the left of && so that it runs for every card, even after one has failed.
  for (const VelCard& card : p.hand) inShoe = shoe.Remove(ShoeCounts::PointsOf(card)) && inShoe;
  for (const VelCard& card : p.otherHand)
    inShoe = shoe.Remove(ShoeCounts::PointsOf(card)) && inShoe;
  if (!inShoe) return Refused("the cards on the table are more than this shoe holds");

  const int up = ShoeCounts::PointsOf(p.dealerUp);
  const Cards hand = CardsOf(p.hand);
  // The first two cards of the hand count as the opening cards, also after later hits. The size
  // check above makes both indices valid.
  BeginDeal(ShoeCounts::PointsOf(p.hand[0]), ShoeCounts::PointsOf(p.hand[1]), up);
  if (hand.hard > 21) return Refused("the hand is bust: there is nothing to decide");
  if (hand.Value() == 21) return Refused("a hand on 21 stands by itself");
  if (p.split) return EvaluateSplit(p, shoe, up, hand);

  if (!p.otherHand.empty()) return Refused("only a split hand has another hand beside it");
  VelHand cards;
  for (const VelCard& card : p.hand) cards.AddCard(card);
  if (cards.IsBlackjack()) return Refused("a natural is paid at once");
  if (p.canSplit && (!cards.CanSplit() || p.insuranceOffered))
    return Refused("this hand cannot be split here");
  if (p.insuranceOffered && (up != 1 || p.hand.size() != 2))
    return Refused("insurance is offered only on the first two cards against an ace");

  BestPlayAnswer answer;
  const double stake = p.stake;
  // Shipped values cover two-card hands only; with a third card, or where no table is loaded, the
  // pointer is null and the recursion does the work.
  const BestPlayFirstMove* exact =
      p.hand.size() == 2
          ? ExactFirstMove(ShoeCounts::PointsOf(p.hand[0]), ShoeCounts::PointsOf(p.hand[1]), up)
          : nullptr;
  const double stand = exact ? exact->stand : StandUnits(shoe, up, hand.Value());
  // Hitting is worth less when no later double is allowed, so the shipped move holds a value for
  // each case.
  const double hit = !exact        ? HitUnits(shoe, up, hand, p.canDouble)
                     : p.canDouble ? exact->hit
                                   : exact->hitWithoutDouble;
  // The -1e9 only keeps a forbidden double from winning the max below; it is never put in the
  // answer.
  const double twice = !p.canDouble ? -1e9 : exact ? exact->twice : DoubleUnits(shoe, up, hand);
  if (p.insuranceOffered) {
    const double main = stake * std::max({stand, hit, twice});
    // Half the stake returns twice itself when the hole card makes a natural.
    const int insurance = p.stake / 2;
    // The up card is an ace here, so a ten in the hole makes the natural. A stake of 25 insures
    // for 12; with a ten's chance at 0.3 that is 24 * 0.3 - 12 = -4.8 chips. Insuring pays once
    // the chance is above one third.
    const double insured = 2.0 * insurance * shoe.Chance(10) - insurance;
    answer.values = {{BestPlayAction::Insure, main + insured},
                     {BestPlayAction::DeclineInsurance, main}};
  } else {
    answer.values = {{BestPlayAction::Stand, stake * stand}, {BestPlayAction::Hit, stake * hit}};
    if (p.canDouble) answer.values.push_back({BestPlayAction::Double, stake * twice});
    // The shipped split value is used only while doubling is allowed; otherwise SplitUnits works
    // it out without doubles.
    if (p.canSplit)
      answer.values.push_back(
          {BestPlayAction::Split,
           stake * (exact && p.canDouble && exact->CanSplit()
                        ? exact->split
                        : SplitUnits(shoe, up, ShoeCounts::PointsOf(p.hand[0]), p.canDouble))});
  }
  SortBestFirst(answer);
  return answer;
}

BestPlayAnswer BestPlay::EvaluateSplit(const BestPlayPosition& p, ShoeCounts shoe, int up,
                                       Cards hand) {
  if (p.canSplit || p.insuranceOffered) return Refused("a split hand cannot be split or insured");
  if (p.otherHand.size() < 2) return Refused("a split hand has the other hand beside it");

  BestPlayAnswer answer;
  const double stake = p.stake;
  if (p.playingFirstSplitHand) {
    // The waiting hand must be the pair card followed by the card dealt to it, since the two are
    // read by position below.
    if (p.otherHand.size() != 2) return Refused("the second split hand waits with two cards");
    const int pair = ShoeCounts::PointsOf(p.otherHand[0]);
    const int waiting = ShoeCounts::PointsOf(p.otherHand[1]);
    // Calls ActionUnits for each action instead of BestOf, because the answer lists them all. Even
    // Stand covers both hands: its value includes the best play of the second.
    for (BestPlayAction action : HandActions) {
      if (action == BestPlayAction::Double && !p.canDouble) continue;
      const double units = ActionUnits(
          Drawable(shoe), hand, p.canDouble, action,
          [&](const ShoeCounts& s, int total, int m, bool d) {
            return FirstSplitHandEnds(s, up, pair, waiting, total, m, d);
          },
          [&](const ShoeCounts& s, Cards h, bool d) {
            return FirstSplitHand(s, up, h, pair, waiting, d);
          },
          frozenSplits);
      answer.values.push_back({action, stake * units});
    }
  } else {
    // The first hand is finished, so only its total and multiplier matter. The shoe already lacks
    // both hands' cards, and with frozenSplits set the remaining draws all come from it unchanged.
    const int firstTotal = TotalOf(CardsOf(p.otherHand));
    const int firstMultiplier = p.otherHandDoubled ? 2 : 1;
    for (BestPlayAction action : HandActions) {
      if (action == BestPlayAction::Double && !p.canDouble) continue;
      const double units = ActionUnits(
          Drawable(shoe), hand, p.canDouble, action,
          [&](const ShoeCounts& s, int total, int m, bool) {
            return SplitSettled(s, up, firstTotal, firstMultiplier, total, m);
          },
          [&](const ShoeCounts& s, Cards h, bool d) {
            return SecondSplitHand(s, up, h, firstTotal, firstMultiplier, d);
          },
          frozenSplits);
      answer.values.push_back({action, stake * units});
    }
  }
  SortBestFirst(answer);
  return answer;
}

}  // namespace VelModel
