// The local player's wallet: one object for the whole run, its balance kept in the player record.
#pragma once

#include "model/wallet.h"

namespace VelModel {

// Every operation that can change the balance writes it to VelPlayerPreferences::AvailableCash,
// also when it was refused.
//
// Other writers of the stored balance (the leaderboard restore) go through
// VelPlayerPreferences::SetAvailableCash, which tells this wallet at once; the wallet takes the
// written value as its balance. So the in-memory balance and the store never drift apart, and
// the wallet's next write starts from the restored balance instead of overwriting it.
class VelPlayerWallet final : public VelWallet {
 public:
  // Created on the first call with the stored balance and an empty stake.
  static VelPlayerWallet& Standard();

  VelPlayerWallet(const VelPlayerWallet&) = delete;
  VelPlayerWallet& operator=(const VelPlayerWallet&) = delete;

  void AddCash(int amount) override;
  void PayBet(int points) override;

  // Tests only: drops the shared wallet so that the next Standard() reads the store again.
  static void ResetForTests();

 private:
  VelPlayerWallet();
  ~VelPlayerWallet() override;
  void StoreBalance();

  // Never destroyed at exit: the wallet lives until the application ends, and its destructor
  // would reach the preferences' listener, which may already be gone by then.
  static VelPlayerWallet* sharedInstance;
};

}  // namespace VelModel
