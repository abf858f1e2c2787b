#include "tools/exact_play.h"

#include <algorithm>

namespace exact_play {

namespace {

using Cards = VelModel::BestPlay::Cards;

constexpr int kBust = 22;        // the total every bust hand is counted with
constexpr int kLowestLimit = 4;  // no hand stands below two twos
constexpr int kHighestLimit = 20;
constexpr int kLimits = kHighestLimit - kLowestLimit + 1;

// Where a limit's wins start in DealerWins: each limit L holds the totals L to 21.
constexpr int Offset(int limit) {
  return (limit - kLowestLimit) * 22 - ((limit - 1) * limit / 2 - 6);
}
static_assert(Offset(kHighestLimit + 1) == 170);

int TotalOf(Cards hand) {
  return hand.hard > 21 ? kBust : hand.Value();
}

// Calls each(chance, shoe after, hand after, its total) for every card the shoe may give next.
template <class Each>
void ForEachCard(const VelModel::ShoeCounts& from, Cards hand, const Each& each) {
  for (int points = 1; points <= 10; ++points) {
    const double chance = from.Chance(points);
    if (chance == 0.0) continue;
    VelModel::ShoeCounts after = from;
    after.Remove(points);
    const Cards drawn = hand.With(points);
    each(chance, after, drawn, TotalOf(drawn));
  }
}

// The dealer's draws from the up card, for every limit at once: each hand it may reach is
// visited once, with the lowest limit that lets it get there (the highest total on the way),
// and a final hand ends the draws of every limit from there up. Finals are kept as differences
// over the limits, summed once the walk is over.
class DealerWalk {
 public:
  DealerWalk(const VelModel::ShoeCounts& shoe, const VelModel::ShoeCounts& full) : full(full) {
    for (int points = 1; points <= 10; ++points) counts[points - 1] = shoe.Count(points);
    total = shoe.Total();
  }

  // Chances of each final total (0..21, 22 bust) under each limit.
  std::array<std::array<double, 23>, kLimits> Finals(int up) {
    Draw(Cards{}.With(up), kLowestLimit, 1.0);
    std::array<std::array<double, 23>, kLimits> finals{};
    for (int d = 0; d <= kBust; ++d) {
      double sum = 0.0;
      for (int l = 0; l < kLimits; ++l) {
        sum += differences[d][l];
        finals[l][d] = sum;
      }
    }
    return finals;
  }

 private:
  // The dealer holds `hand` (two cards or more), reached by every limit from `lowest` up.
  void Reach(Cards hand, int lowest, double chance) {
    if (hand.hard > 21) return End(kBust, lowest, kHighestLimit, chance);
    const int v = hand.Value();
    const bool soft = hand.ace && hand.hard + 10 <= 21;
    if (v == 21 || (!soft && v > 16)) return End(v, lowest, kHighestLimit, chance);
    // Limits below its total stop here; the others let it draw.
    if (v > lowest) End(v, lowest, std::min(v - 1, kHighestLimit), chance);
    const int drawing = std::max(lowest, v);
    if (drawing <= kHighestLimit) Draw(hand, drawing, chance);
  }

  void Draw(Cards hand, int lowest, double chance) {
    if (total == 0) {
      // Every card is out: the table reshuffles the whole shoe.
      const auto keptCounts = counts;
      for (int points = 1; points <= 10; ++points) counts[points - 1] = full.Count(points);
      total = full.Total();
      Draw(hand, lowest, chance);
      counts = keptCounts;
      total = 0;
      return;
    }
    const double each = chance / total;
    for (int points = 1; points <= 10; ++points) {
      int& left = counts[points - 1];
      if (left == 0) continue;
      const double p = each * left;
      --left;
      --total;
      Reach(hand.With(points), lowest, p);
      ++left;
      ++total;
    }
  }

  void End(int final, int fromLimit, int toLimit, double chance) {
    differences[final][fromLimit - kLowestLimit] += chance;
    differences[final][toLimit - kLowestLimit + 1] -= chance;
  }

  const VelModel::ShoeCounts& full;
  std::array<int, 10> counts{};
  int total = 0;
  double differences[23][kLimits + 1] = {};
};

}  // namespace

double ExactPlay::DealerWins::At(int limit, int total) const {
  limit = std::clamp(limit, kLowestLimit, kHighestLimit);
  return byLimit[Offset(limit) + total - limit];
}

ExactPlay::ExactPlay(const Shoe& fullShoe) : full(fullShoe) {}

ExactPlay::DealerWins ExactPlay::DealerOn(const Shoe& shoe) const {
  const auto finals = DealerWalk(shoe, full).Finals(up);
  DealerWins wins;
  for (int limit = kLowestLimit; limit <= kHighestLimit; ++limit) {
    const auto& p = finals[limit - kLowestLimit];
    // below[t]: the chance of a final total under t; the rest of the totals up to 21 beat t.
    double below = 0.0, upTo21 = 0.0;
    for (int d = 0; d <= 21; ++d) upTo21 += p[d];
    for (int t = 0; t <= 21; ++t) {
      if (t >= limit)
        wins.byLimit[Offset(limit) + t - limit] = p[kBust] + below - (upTo21 - below - p[t]);
      below += p[t];
    }
  }
  return wins;
}

const ExactPlay::DealerWins& ExactPlay::Dealer(const Shoe& shoe) {
  const VelModel::BestPlayKey key{shoe.Key(), 0};
  if (const DealerWins* found = dealer.Find(key)) return *found;
  return dealer.Insert(key, DealerOn(shoe));
}

// --- one hand -----------------------------------------------------------------------------------

double ExactPlay::Stand(const Shoe& shoe, int total) {
  return Dealer(shoe).At(total, total);
}

double ExactPlay::Best(const Shoe& shoe, Cards hand, bool canDouble) {
  const VelModel::BestPlayKey key{shoe.Key(), canDouble ? 1u : 0u};
  if (const double* found = single.Find(key)) return *found;
  double best = std::max(Stand(shoe, hand.Value()), Hit(shoe, hand, canDouble));
  if (canDouble) best = std::max(best, Double(shoe, hand));
  single.Insert(key, best);
  return best;
}

double ExactPlay::Hit(const Shoe& shoe, Cards hand, bool canDouble) {
  double sum = 0.0;
  ForEachCard(Drawable(shoe), hand, [&](double chance, const Shoe& after, Cards drawn, int total) {
    if (total == kBust)
      sum -= chance;
    else if (total == 21)
      sum += chance * Stand(after, 21);  // a hand on 21 stands by itself
    else
      sum += chance * Best(after, drawn, canDouble);
  });
  return sum;
}

double ExactPlay::Double(const Shoe& shoe, Cards hand) {
  double sum = 0.0;
  ForEachCard(Drawable(shoe), hand, [&](double chance, const Shoe& after, Cards, int total) {
    sum += chance * (total == kBust ? -2.0 : 2.0 * Stand(after, total));
  });
  return sum;
}

// --- a split ------------------------------------------------------------------------------------
// The first hand (the pair's second card and a new card) is played first, knowing the card the
// second hand waits with; a double on either hand uses up the double of both.

double ExactPlay::Settled(const Shoe& shoe, int firstTotal, int firstMultiplier, int secondTotal,
                          int secondMultiplier) {
  if (firstTotal == kBust && secondTotal == kBust) return -(firstMultiplier + secondMultiplier);
  return Settled(Dealer(shoe), firstTotal, firstMultiplier, secondTotal, secondMultiplier);
}

double ExactPlay::Settled(const DealerWins& wins, int firstTotal, int firstMultiplier,
                          int secondTotal, int secondMultiplier) {
  if (firstTotal == kBust && secondTotal == kBust) return -(firstMultiplier + secondMultiplier);
  // The dealer draws while it is not above either live hand.
  const int limit = std::min(firstTotal, secondTotal);
  auto one = [&](int total, int multiplier) {
    return multiplier * (total == kBust ? -1.0 : wins.At(limit, total));
  };
  return one(firstTotal, firstMultiplier) + one(secondTotal, secondMultiplier);
}

double ExactPlay::SecondHand(const Shoe& shoe, Cards hand, int firstTotal, int firstMultiplier,
                             const DealerWins* wins) {
  const VelModel::BestPlayKey key{
      shoe.Key(), static_cast<std::uint64_t>(hand.hard | hand.ace << 5 | firstTotal << 6 |
                                             firstMultiplier << 11)};
  if (const double* found = second.Find(key)) return *found;
  const bool canDouble = firstMultiplier == 1;
  double hit = 0.0, twice = 0.0;
  ForEachCard(Drawable(shoe), hand, [&](double chance, const Shoe& after, Cards drawn, int total) {
    if (firstTotal == kBust && total == kBust) {
      hit -= chance * (firstMultiplier + 1);
      twice -= chance * (firstMultiplier + 2);
      return;
    }
    // The hand drawn to, its double and its bust all meet the dealer on this shoe.
    const DealerWins& then = Dealer(after);
    hit += chance * (total == kBust || total == 21
                         ? Settled(then, firstTotal, firstMultiplier, total, 1)
                         : SecondHand(after, drawn, firstTotal, firstMultiplier, &then));
    if (canDouble) twice += chance * Settled(then, firstTotal, firstMultiplier, total, 2);
  });
  const DealerWins& now = wins ? *wins : Dealer(shoe);
  double best = std::max(Settled(now, firstTotal, firstMultiplier, hand.Value(), 1), hit);
  if (canDouble) best = std::max(best, twice);
  second.Insert(key, best);
  return best;
}

double ExactPlay::SecondHandFrom(const Shoe& shoe, int waiting, int firstTotal,
                                 int firstMultiplier) {
  const Cards hand = Cards{}.With(pair).With(waiting);
  if (hand.Value() == 21) return Settled(shoe, firstTotal, firstMultiplier, 21, 1);
  return SecondHand(shoe, hand, firstTotal, firstMultiplier);
}

double ExactPlay::FirstHand(const Shoe& shoe, Cards hand, int waiting, bool canDouble) {
  const VelModel::BestPlayKey key{shoe.Key(), static_cast<std::uint64_t>(waiting | canDouble << 4)};
  if (const double* found = first.Find(key)) return *found;
  double hit = 0.0, twice = 0.0;
  ForEachCard(Drawable(shoe), hand, [&](double chance, const Shoe& after, Cards drawn, int total) {
    hit += chance * (total == kBust || total == 21 ? SecondHandFrom(after, waiting, total, 1)
                                                   : FirstHand(after, drawn, waiting, canDouble));
    if (canDouble) twice += chance * SecondHandFrom(after, waiting, total, 2);
  });
  double best = std::max(SecondHandFrom(shoe, waiting, hand.Value(), 1), hit);
  if (canDouble) best = std::max(best, twice);
  first.Insert(key, best);
  return best;
}

double ExactPlay::Split(const Shoe& shoe) {
  const Shoe& from = Drawable(shoe);
  double sum = 0.0;
  for (int x = 1; x <= 10; ++x) {
    const double chanceX = from.Chance(x);
    if (chanceX == 0.0) continue;
    Shoe afterX = from;
    afterX.Remove(x);
    const Shoe& fromX = Drawable(afterX);
    for (int y = 1; y <= 10; ++y) {
      const double chanceY = fromX.Chance(y);
      if (chanceY == 0.0) continue;
      Shoe after = fromX;
      after.Remove(y);
      const Cards firstHand = Cards{}.With(pair).With(x);
      const double value = firstHand.Value() == 21 ? SecondHandFrom(after, y, 21, 1)
                                                   : FirstHand(after, firstHand, y, true);
      sum += chanceX * chanceY * value;
    }
    // The second hands of the next first card share little with these: let them go.
    NotePeak();
    second.Clear();
  }
  return sum;
}

void ExactPlay::NotePeak() {
  peak = std::max(peak, dealer.Size() + single.Size() + first.Size() + second.Size());
}

VelModel::BestPlayFirstMove ExactPlay::FirstMove(int firstCard, int secondCard, int upCard,
                                                 bool split) {
  dealer.Clear();
  single.Clear();
  first.Clear();
  second.Clear();
  peak = 0;
  up = upCard;
  pair = firstCard;

  Shoe shoe = full;
  shoe.Remove(firstCard);
  shoe.Remove(secondCard);
  shoe.Remove(upCard);
  const Cards hand = Cards{}.With(firstCard).With(secondCard);
  VelModel::BestPlayFirstMove move;
  move.stand = Stand(shoe, hand.Value());
  move.hit = Hit(shoe, hand, true);
  move.hitWithoutDouble = Hit(shoe, hand, false);
  move.twice = Double(shoe, hand);
  if (split && VelModel::BestPlayFirstMoves::Splits(firstCard, secondCard, upCard))
    move.split = Split(shoe);
  NotePeak();
  return move;
}

}  // namespace exact_play
