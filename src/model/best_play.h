// The best play for this table's own rules: the exact expected value of every action the table
// allows at a decision, by recursion over the cards left in the shoe, with memoisation.
//
// The rules valued are the ones the table plays: a freshly shuffled shoe every hand; the dealer
// does not look for a natural unless the player holds one; after the player's turn the dealer
// draws while its total is not above the player's live totals (the lower of two split hands) and
// its own rule lets it (hard 16 or less, any soft total below 21); a natural pays 2.5 times the
// stake, truncated; pushes hand the stake back; a hand may be doubled at any point of its play,
// once a hand (once for both hands of a split); a pair may be split once, never aces, and never
// once insurance was offered; a hand reaching 21 stands by itself; split hands are settled each
// on its own stake; insurance costs half the stake and returns twice that against a dealer
// natural. The wallet is assumed to cover every stake the position allows. Once every card of
// the shoe is out the table reshuffles it whole, and so does the recursion.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/best_play_first_moves.h"
#include "model/best_play_memo.h"
#include "model/card.h"
#include "model/shoe_counts.h"

namespace VelModel {

enum class BestPlayAction { Stand, Hit, Double, Split, Insure, DeclineInsurance };

// "Stand", "Hit", "Double", "Split", "Insure", "DeclineInsurance".
const char* BestPlayActionName(BestPlayAction action);

// One decision at the table, as the player sees it.
struct BestPlayPosition {
  VelCard dealerUp{VelCardSuit::Clubs, 1};
  // The hand in play: the player's hand, or after a split the split hand being played.
  std::vector<VelCard> hand;
  // After a split: while the first hand is played, the second hand's two waiting cards; while
  // the second hand is played, the finished first hand.
  std::vector<VelCard> otherHand;
  bool split = false;
  bool playingFirstSplitHand = false;
  bool otherHandDoubled = false;  // the finished first split hand was doubled
  int stake = 0;                  // one hand's stake as first placed
  bool canDouble = false;
  bool canSplit = false;
  bool insuranceOffered = false;  // the insurance question is open

  bool operator==(const BestPlayPosition&) const = default;
};

struct BestPlayValue {
  BestPlayAction action;
  double chips;  // expected chips won (negative: lost) over every stake of the hand from here
};

struct BestPlayAnswer {
  std::string error;                  // set when the position cannot be valued
  std::vector<BestPlayValue> values;  // every action allowed, best first
  bool Ok() const { return error.empty(); }
  BestPlayAction Best() const { return values.front().action; }
  double ValueOf(BestPlayAction action) const;  // NaN when the action is not allowed
};

class BestPlay {
 public:
  // A table of whole decks (1 to 8).
  explicit BestPlay(int decks);
  // Where the exact recursion grows too large, two approximations keep it small; tests bound
  // what each costs against the exact values.
  struct Approximations {
    // The dealer's draws are valued on the shoe as it stood after the deal, leaving out the
    // cards the player drew since.
    bool dealerFromDeal = false;
    // After a split, both hands and the dealer draw from the shoe as it stood at the split,
    // as if every card drawn went back in: the two hands' trees then share one shoe instead
    // of multiplying each other's.
    bool splitsFromSplitShoe = true;
  };
  // Any full shoe (for positions worked out by hand).
  explicit BestPlay(const ShoeCounts& fullShoe);
  BestPlay(const ShoeCounts& fullShoe, Approximations approximations);

  // From this many decks on, the few cards a player draws change the dealer's chances by so
  // little that the dealer is valued on the shoe after the deal, which keeps a table's memo
  // small enough to build at the table's start.
  static constexpr int DealerFromDealDecks = 2;

  // First decisions (a start of two cards) come from the exact first moves shipped with the
  // game where this engine has them; every later decision is worked out here.
  BestPlayAnswer Evaluate(const BestPlayPosition& position);

  // The exact values of the start first, second (points) against the up card at a table of
  // whole decks, or null where this engine has none (a shoe made by hand, no table shipped).
  const BestPlayFirstMove* ExactFirstMove(int first, int second, int up) const;

  // Expected chips of one whole hand of this stake from the deal, under best play (insurance
  // taken when it pays).
  double OpeningValue(int stake);

  // Values every two-card start against every up card, so that later decisions at this table
  // come mostly from the memo.
  void Prepare() {
    while (!PrepareSome(1000)) {
    }
  }
  // The same a few opening deals at a time (there are a thousand), for callers that spread the
  // work over frames; true once every deal is valued.
  bool PrepareSome(int deals);

  const ShoeCounts& FullShoe() const { return full; }
  std::size_t MemoSize() const { return dealer.Size() + dealerDrawing.Size() + player.Size(); }
  std::size_t DealerDrawingSize() const { return dealerDrawing.Size(); }
  void ClearDealerDrawing() { dealerDrawing.Clear(); }

  // The parts of a hand the recursion works with: hard total and whether an ace is held.
  struct Cards {
    int hard = 0;
    bool ace = false;
    int Value() const { return ace && hard + 10 <= 21 ? hard + 10 : hard; }
    Cards With(int points) const { return {hard + points, ace || points == 1}; }
  };

  // Per unit of stake, for callers that build positions themselves (the chart): BeginDeal names
  // the opening cards of the hand the calls that follow value.
  void BeginDeal(int first, int second, int up);
  double StandUnits(const ShoeCounts& shoe, int up, int total, int multiplier = 1);
  double HitUnits(const ShoeCounts& shoe, int up, Cards hand, bool canDouble);
  double DoubleUnits(const ShoeCounts& shoe, int up, Cards hand);
  double SplitUnits(const ShoeCounts& shoe, int up, int pairPoints, bool canDouble);
  double BestUnits(const ShoeCounts& shoe, int up, Cards hand, bool canDouble);

 private:
  // Chances of the dealer's final total: 0..21, and 22 for a bust.
  using Outcome = std::array<double, 23>;
  using Key = BestPlayKey;

  const ShoeCounts& Drawable(const ShoeCounts& shoe) const;
  // With frozen set the dealer draws without taking cards out of the shoe (split hands). The
  // chances stay valid while the memo holds them: read them before the next call.
  BestPlayOutcome DealerFromUp(const ShoeCounts& shoe, int up, int limit, bool frozen = false);
  BestPlayOutcome DealerFrom(const ShoeCounts& shoe, Cards dealer, int limit, bool frozen);
  Outcome DealerDraws(const ShoeCounts& shoe, Cards dealer, int limit, bool frozen);

  double FirstSplitHand(const ShoeCounts& shoe, int up, Cards first, int pairPoints,
                        int waitingPoints, bool canDouble);
  double FirstSplitHandEnds(const ShoeCounts& shoe, int up, int pairPoints, int waitingPoints,
                            int firstTotal, int firstMultiplier, bool canDouble);
  double SecondSplitHand(const ShoeCounts& shoe, int up, Cards second, int firstTotal,
                         int firstMultiplier, bool canDouble);
  double SplitSettled(const ShoeCounts& shoe, int up, int firstTotal, int firstMultiplier,
                      int secondTotal, int secondMultiplier);

  // Lets go of the dealer's draws on the way past a bound (between valuations only).
  void BoundDealerDrawing();
  BestPlayAnswer EvaluateSplit(const BestPlayPosition& position, ShoeCounts shoe, int up,
                               Cards hand);

  ShoeCounts full;
  const BestPlayFirstMoves* firstMoves = nullptr;  // with the deck count they are read for
  int firstMovesDecks = 0;
  int prepared = 0;  // opening deals valued by PrepareSome
  bool dealerFromDeal = false;
  bool frozenSplits = true;
  int dealFirst = 0, dealSecond = 0;
  ShoeCounts dealShoe;
  BestPlayOutcomeMemo dealer;         // the dealer's chances from its up card, by shoe
  BestPlayOutcomeMemo dealerDrawing;  // the same from each hand it draws to on the way
  BestPlayMemo<double> player;
};

}  // namespace VelModel
