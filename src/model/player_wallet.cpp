/*
 * Runs each balance change through the base wallet's arithmetic and then writes the result to the
 * player record, while a listener set by the constructor carries outside writes back into the
 * balance.
 */
#include "model/player_wallet.h"

#include "model/player_preferences.h"

namespace VelModel {

VelPlayerWallet* VelPlayerWallet::sharedInstance = nullptr;

VelPlayerWallet& VelPlayerWallet::Standard() {
  if (sharedInstance == nullptr) sharedInstance = new VelPlayerWallet();
  return *sharedInstance;
}

VelPlayerWallet::VelPlayerWallet() : VelWallet(VelPlayerPreferences::AvailableCash()) {
  VelPlayerPreferences::SetAvailableCashListener([this](int stored) { ReplaceCash(stored); });
}

VelPlayerWallet::~VelPlayerWallet() {
  VelPlayerPreferences::SetAvailableCashListener({});
}

void VelPlayerWallet::AddCash(int amount) {
  VelWallet::AddCash(amount);
  StoreBalance();
}

void VelPlayerWallet::PayBet(int points) {
  VelWallet::PayBet(points);
  StoreBalance();
}

void VelPlayerWallet::StoreBalance() {
  // ReplaceCash does not store anything, so the listener answering this write cannot start
  // another.
  VelPlayerPreferences::SetAvailableCash(Cash());
}

void VelPlayerWallet::ResetForTests() {
  delete sharedInstance;
  sharedInstance = nullptr;
}

}  // namespace VelModel
