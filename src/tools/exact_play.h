// The first decisions of a hand worked out exactly, by recursion over the cards left in the
// shoe, for the rules the table plays (see model/best_play.h): the dealer draws from the shoe as
// it stands once the player's hands are over, and after a split the first hand is played on the
// shoe left by the split's two cards, the second on the shoe the first left, each decision taken
// with every card on the table known. Far too slow for a table's start (a split of twos on eight
// decks takes seconds): the first-moves tool runs it once and ships the results.
#pragma once

#include <array>
#include <cstdint>

#include "model/best_play.h"
#include "model/best_play_first_moves.h"
#include "model/best_play_memo.h"
#include "model/shoe_counts.h"

namespace exact_play {

class ExactPlay {
 public:
  explicit ExactPlay(const VelModel::ShoeCounts& fullShoe);

  // The start first, second (points) against the up card, with every card of the shoe left in
  // it but these three. Split is valued where the table allows it, unless `split` is false (it
  // costs by far the most).
  VelModel::BestPlayFirstMove FirstMove(int first, int second, int up, bool split = true);

  // Entries the last FirstMove needed at its largest (memo sizes), for the tool's report.
  std::size_t PeakEntries() const { return peak; }

 private:
  using Cards = VelModel::BestPlay::Cards;
  using Shoe = VelModel::ShoeCounts;

  // What a standing hand of total t wins on average against the dealer that draws while it is
  // not above `limit` (t >= limit), for every limit from 4 to 20 (a limit of 21 plays as 20).
  struct DealerWins {
    std::array<double, 170> byLimit{};
    double At(int limit, int total) const;
  };
  // The reference stays valid until FirstMove returns.
  const DealerWins& Dealer(const Shoe& shoe);
  DealerWins DealerOn(const Shoe& shoe) const;

  const Shoe& Drawable(const Shoe& shoe) const { return shoe.Total() == 0 ? full : shoe; }

  // One hand, no split.
  double Stand(const Shoe& shoe, int total);
  double Best(const Shoe& shoe, Cards hand, bool canDouble);
  double Hit(const Shoe& shoe, Cards hand, bool canDouble);
  double Double(const Shoe& shoe, Cards hand);

  // A split of two cards of `pair` points.
  double Split(const Shoe& shoe);
  double FirstHand(const Shoe& shoe, Cards hand, int waiting, bool canDouble);
  double SecondHandFrom(const Shoe& shoe, int waiting, int firstTotal, int firstMultiplier);
  // `wins` is the dealer on this shoe when the caller has it at hand, else null.
  double SecondHand(const Shoe& shoe, Cards hand, int firstTotal, int firstMultiplier,
                    const DealerWins* wins = nullptr);
  double Settled(const Shoe& shoe, int firstTotal, int firstMultiplier, int secondTotal,
                 int secondMultiplier);
  static double Settled(const DealerWins& wins, int firstTotal, int firstMultiplier,
                        int secondTotal, int secondMultiplier);

  void NotePeak();

  Shoe full;
  int up = 0;
  int pair = 0;
  std::size_t peak = 0;
  VelModel::BestPlayMemo<DealerWins> dealer;  // by shoe
  VelModel::BestPlayMemo<double> single;      // one hand: by shoe and whether a double is left
  VelModel::BestPlayMemo<double> first;       // the first split hand: by shoe, waiting card
  VelModel::BestPlayMemo<double> second;      // the second split hand: by shoe, hand, first's end
};

}  // namespace exact_play
