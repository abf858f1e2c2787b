// The best play's first decisions worked out exactly, once, by the first-moves tool (its own
// exact recursion over the remaining shoe, which the table's engine cannot afford to run at a
// table's start), and shipped with the game as data/best_play_first_moves.txt: the values of
// stand, hit, double and split for every two-card start against every up card, for 1 to 8
// decks. Later decisions are left to the engine.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VelModel {

// A first decision's values, in chips per chip staked.
struct BestPlayFirstMove {
  double stand = 0, hit = 0;
  double hitWithoutDouble = 0;  // a hit where no double is left (the wallet could not cover it)
  double twice = 0;
  double split = NAN;  // NaN where the start may not be split (no pair, aces, against an ace)

  bool CanSplit() const { return !std::isnan(split); }
};

class BestPlayFirstMoves {
 public:
  // Changes whenever the layout of the file changes.
  static constexpr int Version = 2;
  // The rules the values are worked out for. A change of the rules the table plays (and of
  // this text with it) makes the shipped file refuse to load until the tool made it again.
  static const char* Rules();

  static constexpr int MaxDecks = 8;
  // Whether the start is valued: every two-card start but a natural (first, second by points).
  static bool Valued(int first, int second) {
    return !(first == 1 && second == 10) && !(first == 10 && second == 1);
  }
  // Whether the start may be split here: a pair but aces, never against an ace (the insurance
  // offer closes the split).
  static bool Splits(int first, int second, int up) {
    return first == second && first != 1 && up != 1;
  }

  // The table shipped with the game, read once; null when it does not load (then the engine
  // values first decisions too, and the log says why).
  static const BestPlayFirstMoves* Shipped();

  // Reads the text the tool writes; on failure the error says what is wrong, and the table
  // returned is empty.
  static std::optional<BestPlayFirstMoves> Parse(std::string_view text, std::string& error);
  std::string Format() const;

  // The values of a start (cards by points, in either order) against an up card (1 ace ... 10),
  // null when the table holds none.
  const BestPlayFirstMove* Find(int decks, int first, int second, int up) const;
  void Set(int decks, int first, int second, int up, const BestPlayFirstMove& move);
  // Every start of every deck count is valued.
  bool Complete() const;

  BestPlayFirstMoves();

 private:
  static int Index(int decks, int first, int second, int up);
  std::vector<std::optional<BestPlayFirstMove>> cells;
};

// The text of data/best_play_first_moves.txt, compiled into the game.
std::string_view ShippedBestPlayFirstMovesText();

}  // namespace VelModel
