#include "model/wallet.h"

#include <limits>

namespace VelModel {

void VelWallet::AddCash(int amount) {
  if (amount <= 0) return;
  const long long sum = static_cast<long long>(cash) + amount;
  cash = sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                               : static_cast<int>(sum);
}

bool VelWallet::CanBet(int amount) const {
  return amount >= 1 && cash >= amount;
}

void VelWallet::PlaceBet(int amount) {
  if (CanBet(amount)) bet = amount;
}

void VelWallet::PayBet(int points) {
  if (points < 0 || bet < 1) return;
  // 64-bit, so a large multiplier cannot wrap into an amount the cash appears to cover.
  const long long due = static_cast<long long>(points) * bet;
  if (cash < due) return;
  cash = static_cast<int>(cash - due);
  bet = 0;
}

}  // namespace VelModel
