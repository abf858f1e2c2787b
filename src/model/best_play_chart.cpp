#include "model/best_play_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace VelModel {

namespace {

using Cards = BestPlay::Cards;

// Visits every opening deal: first card, up card, second card, with its chance.
void ForEachDeal(const ShoeCounts& full,
                 const std::function<void(int, int, int, double, const ShoeCounts&)>& visit) {
  for (int first = 1; first <= 10; ++first) {
    ShoeCounts afterFirst = full;
    const double chanceFirst = full.Chance(first);
    if (!afterFirst.Remove(first)) continue;
    for (int up = 1; up <= 10; ++up) {
      ShoeCounts afterUp = afterFirst;
      const double chanceUp = afterFirst.Chance(up);
      if (!afterUp.Remove(up)) continue;
      for (int second = 1; second <= 10; ++second) {
        ShoeCounts after = afterUp;
        const double chanceSecond = afterUp.Chance(second);
        if (!after.Remove(second)) continue;
        visit(first, up, second, chanceFirst * chanceUp * chanceSecond, after);
      }
    }
  }
}

// Of two ten-valued cards, the chance that both are tens or both faces (only those pairs may
// be split), the ranks of the up card taken in proportion when it is ten-valued too.
double TenPairSplittable(const ShoeCounts& full, int up) {
  const double upTen = up == 10 ? 1.0 : 0.0;
  const double all = full.Count(10) - upTen;
  const double tens = full.Count(10) / 4.0 - upTen / 4.0;
  const double faces = all - tens;
  if (all < 2) return 0.0;
  return (tens * (tens - 1) + faces * (faces - 1)) / (all * (all - 1));
}

struct FirstMoves {
  double stand, hit, twice, split;  // split is -inf where not allowed
};

// Worked out by the engine, which keeps what it worked out for the decisions that follow.
FirstMoves LiveMovesOf(BestPlay& engine, const ShoeCounts& shoe, int up, int first, int second) {
  const Cards hand = Cards{}.With(first).With(second);
  engine.BeginDeal(first, second, up);
  FirstMoves moves{engine.StandUnits(shoe, up, hand.Value()), engine.HitUnits(shoe, up, hand, true),
                   engine.DoubleUnits(shoe, up, hand), -INFINITY};
  // Against an ace insurance is offered, and that closes the split.
  if (first == second && first != 1 && up != 1)
    moves.split = engine.SplitUnits(shoe, up, first, true);
  return moves;
}

// The exact values where the engine has them.
FirstMoves MovesOf(BestPlay& engine, const ShoeCounts& shoe, int up, int first, int second) {
  const BestPlayFirstMove* exact = engine.ExactFirstMove(first, second, up);
  if (!exact) return LiveMovesOf(engine, shoe, up, first, second);
  return {exact->stand, exact->hit, exact->twice, exact->CanSplit() ? exact->split : -INFINITY};
}

double BestWithoutSplit(const FirstMoves& m) {
  return std::max({m.stand, m.hit, m.twice});
}

}  // namespace

namespace {
// About 5 MB; a single deck's exact dealer shares far more between deals, and keeps about 25 MB
// of it so that its memo is built as fast.
constexpr std::size_t kDealerDrawingKept = 20000;
constexpr std::size_t kExactDealerDrawingKept = 100000;
}  // namespace

bool BestPlay::PrepareSome(int deals) {
  const bool wasPrepared = prepared >= 1000;
  // Deal number n is first card n / 100, up card n / 10 % 10, second card n % 10.
  for (; prepared < 1000 && deals > 0; ++prepared) {
    const int first = prepared / 100 + 1, up = prepared / 10 % 10 + 1, second = prepared % 10 + 1;
    ShoeCounts shoe = full;
    if (!shoe.Remove(first) || !shoe.Remove(up) || !shoe.Remove(second)) continue;
    if (Cards{}.With(first).With(second).Value() == 21) continue;
    LiveMovesOf(*this, shoe, up, first, second);
    BoundDealerDrawing();
    --deals;
  }
  // The draws on the way kept for the deals are of little use to the play that follows: their
  // room goes back, and play fills only what it needs.
  if (!wasPrepared && prepared >= 1000) dealerDrawing = BestPlayOutcomeMemo();
  return prepared >= 1000;
}

void BestPlay::BoundDealerDrawing() {
  // What the dealer may draw to on the way is little shared once a deal's or a position's hands
  // are valued (their values are kept), so past a bound it is let go: the memo stays a few
  // megabytes.
  if (DealerDrawingSize() > (dealerFromDeal ? kDealerDrawingKept : kExactDealerDrawingKept))
    ClearDealerDrawing();
}

double BestPlay::OpeningValue(int stake) {
  double sum = 0.0;
  ForEachDeal(full, [&](int first, int up, int second, double chance, const ShoeCounts& shoe) {
    const Cards hand = Cards{}.With(first).With(second);
    double value;
    if (hand.Value() == 21) {
      // A natural is paid at once unless the dealer holds one too.
      const double dealerNatural = up == 1 ? shoe.Chance(10) : (up == 10 ? shoe.Chance(1) : 0.0);
      value = (1.0 - dealerNatural) * (std::floor(2.5 * stake) - stake);
    } else {
      const FirstMoves moves = MovesOf(*this, shoe, up, first, second);
      double best = BestWithoutSplit(moves);
      if (moves.split > best) {
        const double splittable = first == 10 ? TenPairSplittable(full, up) : 1.0;
        best = splittable * moves.split + (1.0 - splittable) * best;
      }
      value = stake * best;
      if (up == 1) {
        const int insurance = stake / 2;
        value += std::max(0.0, 2.0 * insurance * shoe.Chance(10) - insurance);
      }
    }
    sum += chance * value;
  });
  return sum;
}

BestPlayChart MakeBestPlayChart(BestPlay& engine) {
  // Each cell weighs the two-card starts that make its row by how often they are dealt.
  struct Cell {
    double weight = 0, stand = 0, hit = 0, twice = 0, split = 0;
    bool canSplit = false;
  };
  Cell hard[15][BestPlayChart::Ups]{}, soft[8][BestPlayChart::Ups]{},
      pairs[10][BestPlayChart::Ups]{};
  BestPlayChart chart{};

  ForEachDeal(engine.FullShoe(),
              [&](int first, int up, int second, double chance, const ShoeCounts& shoe) {
                const Cards hand = Cards{}.With(first).With(second);
                if (hand.Value() == 21) return;
                const int column = up == 1 ? 9 : up - 2;
                Cell* cell;
                if (first == second) {
                  cell = &pairs[first == 1 ? 9 : first - 2][column];
                } else if (hand.ace) {
                  cell = &soft[hand.Value() - 13][column];
                } else {
                  cell = &hard[hand.Value() - 5][column];
                }
                const FirstMoves m = MovesOf(engine, shoe, up, first, second);
                cell->weight += chance;
                cell->stand += chance * m.stand;
                cell->hit += chance * m.hit;
                cell->twice += chance * m.twice;
                if (std::isfinite(m.split)) {
                  cell->canSplit = true;
                  cell->split += chance * m.split;
                }
                if (up == 1 && 2.0 * shoe.Chance(10) > 1.0) ++chart.insuranceWorthTaking;
              });

  auto letter = [](const Cell& c) {
    char best = 'S';
    double value = c.stand;
    if (c.hit > value) best = 'H', value = c.hit;
    if (c.twice > value) best = 'D', value = c.twice;
    if (c.canSplit && c.split > value) best = 'P';
    return c.weight > 0 ? best : ' ';
  };
  for (int column = 0; column < BestPlayChart::Ups; ++column) {
    for (int row = 0; row < 15; ++row) chart.hard[row][column] = letter(hard[row][column]);
    for (int row = 0; row < 8; ++row) chart.soft[row][column] = letter(soft[row][column]);
    for (int row = 0; row < 10; ++row) chart.pairs[row][column] = letter(pairs[row][column]);
  }
  chart.returnPerHand = engine.OpeningValue(100) / 100.0;
  return chart;
}

std::string FormatBestPlayChart(const BestPlayChart& chart, int decks) {
  std::string out;
  char line[160];
  std::snprintf(line, sizeof line, "Best first move, %d deck%s, fresh shoe every hand\n", decks,
                decks == 1 ? "" : "s");
  out += line;
  out += "dealer shows     2  3  4  5  6  7  8  9  T  A\n";
  auto row = [&](const char* label, const char* cells) {
    std::snprintf(line, sizeof line, "%-15s", label);
    out += line;
    for (int column = 0; column < BestPlayChart::Ups; ++column) {
      out += "  ";
      out += cells[column];
    }
    out += '\n';
  };
  char label[32];
  for (int total = 5; total <= 19; ++total) {
    std::snprintf(label, sizeof label, "hard %d", total);
    row(label, chart.hard[total - 5]);
  }
  for (int other = 2; other <= 9; ++other) {
    std::snprintf(label, sizeof label, "soft %d (A-%d)", other + 11, other);
    row(label, chart.soft[other - 2]);
  }
  for (int card = 2; card <= 10; ++card) {
    if (card == 10)
      std::snprintf(label, sizeof label, "pair T-T");
    else
      std::snprintf(label, sizeof label, "pair %d-%d", card, card);
    row(label, chart.pairs[card - 2]);
  }
  row("pair A-A", chart.pairs[9]);
  out +=
      "H hit, S stand, D double, P split. Aces cannot be split, and no pair is split against\n"
      "an ace (insurance is offered there, which closes the split).\n";
  out += chart.insuranceWorthTaking == 0
             ? "Insurance: never worth taking.\n"
             : "Insurance: worth taking on some starts (the hint says which).\n";
  std::snprintf(line, sizeof line, "Return per hand under best play: %+.4f%% of the stake\n",
                100.0 * chart.returnPerHand);
  out += line;
  return out;
}

}  // namespace VelModel
