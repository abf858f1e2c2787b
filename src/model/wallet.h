// A chip balance with a stake slot and the stake arithmetic; refused operations change nothing.
#pragma once

namespace VelModel {

// The largest maximum bet a table may have: a hand hands back at most 8 stakes (two split
// hands, each doubled and won), and that must fit the 32-bit chip balance.
inline constexpr int kLargestMaximumBet = 268'435'455;

class VelWallet {
 public:
  explicit VelWallet(int cash) : cash(cash) {}
  virtual ~VelWallet() = default;

  int Cash() const { return cash; }
  int Bet() const { return bet; }

  void ClearBet() { bet = 0; }
  // Adds a positive amount; zero or negative amounts add nothing. The balance stops at the
  // largest int rather than wrapping.
  virtual void AddCash(int amount);
  bool CanBet(int amount) const;
  // Puts a covered amount of at least 1 in the stake slot, replacing any earlier stake.
  void PlaceBet(int amount);
  // Pays the stake `points` times when the cash covers it, then empties the slot. A negative
  // multiplier is refused: it would credit the wallet instead of charging it.
  virtual void PayBet(int points);

 protected:
  // Takes a balance from outside the stake arithmetic (the stored balance).
  void ReplaceCash(int value) { cash = value; }

 private:
  int cash;
  int bet = 0;
};

}  // namespace VelModel
