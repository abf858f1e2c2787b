/*
 * Tests the arithmetic of the plain wallet, then the player's wallet, which also keeps the balance
 * in the store. Placing a stake leaves the cash whole; paying takes the stake times a multiplier
 * and clears the stake, or changes neither amount if refused. The player's wallet is a single
 * shared object that loads its balance when first asked for, so the fixture installs a new store
 * and resets the wallet, and a test must store its balance before calling Standard().
 */
#include "model/wallet.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "engine/services/key_value_store.h"
#include "engine/services/memory_store.h"
#include "model/player_preferences.h"
#include "model/player_wallet.h"

namespace {

using VelModel::VelPlayerPreferences;
using VelModel::VelPlayerWallet;
using VelModel::VelWallet;

enum class Op { PlaceBet, PayBet, AddCash, ClearBet };

TEST(Wallet, StakeArithmetic) {
  // Each case starts from `cash` with `stake` placed (0: none), then runs one operation.
  struct Case {
    const char* what;
    int cash;
    int stake;
    Op op;
    int argument;
    int expectedCash;
    int expectedBet;
  };
  // A double pay of 2 x 200 = 400 is refused with 300 in cash and leaves the stake standing, but
  // with exactly 400 it goes through and leaves 0. The product 3 x INT_MAX doesn't fit an int and
  // has to be refused, not wrapped into a small amount.
  const Case cases[] = {
      {"stake taken", 1000, 200, Op::PayBet, 1, 800, 0},
      {"stake above cash refused", 400, 0, Op::PlaceBet, 500, 400, 0},
      {"stake replaced, not added", 400, 100, Op::PlaceBet, 50, 400, 50},
      {"zero stake refused", 400, 0, Op::PlaceBet, 0, 400, 0},
      {"negative stake refused", 400, 0, Op::PlaceBet, -5, 400, 0},
      {"double pay not covered", 300, 200, Op::PayBet, 2, 300, 200},
      {"double pay covered", 400, 200, Op::PayBet, 2, 0, 0},
      {"pay without stake", 300, 0, Op::PayBet, 1, 300, 0},
      {"negative multiplier refused", 300, 100, Op::PayBet, -2, 300, 100},
      {"multiplier that would wrap refused", 300, 3, Op::PayBet, INT_MAX, 300, 3},
      {"clear keeps cash", 300, 100, Op::ClearBet, 0, 300, 0},
      {"credit", 300, 0, Op::AddCash, 50, 350, 0},
      {"zero credit ignored", 300, 0, Op::AddCash, 0, 300, 0},
      {"negative credit ignored", 300, 0, Op::AddCash, -50, 300, 0},
      {"credit stops at the limit", INT_MAX - 10, 0, Op::AddCash, 100, INT_MAX, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VelWallet wallet(c.cash);
    if (c.stake > 0) wallet.PlaceBet(c.stake);
    switch (c.op) {
      case Op::PlaceBet: wallet.PlaceBet(c.argument); break;
      case Op::PayBet: wallet.PayBet(c.argument); break;
      case Op::AddCash: wallet.AddCash(c.argument); break;
      case Op::ClearBet: wallet.ClearBet(); break;
    }
    EXPECT_EQ(wallet.Cash(), c.expectedCash);
    EXPECT_EQ(wallet.Bet(), c.expectedBet);
  }
}

// A stake may run from 1 up to the whole of the cash, both included.
TEST(Wallet, CanBet) {
  const VelWallet wallet(250);
  EXPECT_FALSE(wallet.CanBet(0));
  EXPECT_FALSE(wallet.CanBet(-1));
  EXPECT_TRUE(wallet.CanBet(1));
  EXPECT_TRUE(wallet.CanBet(250));
  EXPECT_FALSE(wallet.CanBet(251));
}

class PlayerWalletTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::InstallStore(std::make_unique<engine::MemoryStore>());
    VelPlayerWallet::ResetForTests();
  }
  void TearDown() override { VelPlayerWallet::ResetForTests(); }

  // The fallback of -999 shows that the key is missing, which a 0 could not.
  static int StoredCash() { return engine::Store().GetInt("wallet", -999); }
};

TEST_F(PlayerWalletTest, FreshInstallationStartsWith5000) {
  VelPlayerWallet& wallet = VelPlayerWallet::Standard();
  EXPECT_EQ(wallet.Cash(), 5000);
  EXPECT_EQ(wallet.Bet(), 0);
  // A second call must return the same object, or a placed stake would be lost between callers.
  EXPECT_EQ(&VelPlayerWallet::Standard(), &wallet);
}

TEST_F(PlayerWalletTest, ReadsTheStoreOnceAtCreation) {
  engine::Store().SetInt("wallet", 1000);
  VelPlayerWallet& wallet = VelPlayerWallet::Standard();
  EXPECT_EQ(wallet.Cash(), 1000);
  wallet.PlaceBet(200);
  wallet.PayBet(1);
  EXPECT_EQ(wallet.Cash(), 800);
  EXPECT_EQ(StoredCash(), 800);
}

TEST_F(PlayerWalletTest, WritesTheBalanceEvenWhenNothingChanged) {
  engine::Store().SetInt("wallet", 300);
  VelPlayerWallet& wallet = VelPlayerWallet::Standard();

  // The balance doesn't change here, so deleting the key first is what makes the write visible.
  engine::Store().DeleteKey("wallet");
  wallet.AddCash(-50);
  EXPECT_EQ(StoredCash(), 300);

  wallet.PlaceBet(200);
  engine::Store().DeleteKey("wallet");
  // Refused, since 400 is more than 300, yet the balance is written all the same.
  wallet.PayBet(2);
  EXPECT_EQ(wallet.Cash(), 300);
  EXPECT_EQ(StoredCash(), 300);

  wallet.AddCash(700);
  EXPECT_EQ(StoredCash(), 1000);
}

TEST_F(PlayerWalletTest, RestoredBalanceIsNotOverwrittenByTheNextWrite) {
  engine::Store().SetInt("wallet", 1000);
  VelPlayerWallet& wallet = VelPlayerWallet::Standard();

  // The leaderboard restore raises the stored balance after the wallet exists.
  VelPlayerPreferences::SetAvailableCash(9000);
  // The wallet already exists, so it must notice a balance written through the preferences. If it
  // kept 1000, its next write would wipe out the restored amount.
  EXPECT_EQ(wallet.Cash(), 9000);

  wallet.PlaceBet(100);
  wallet.PayBet(1);
  EXPECT_EQ(wallet.Cash(), 8900);
  EXPECT_EQ(StoredCash(), 8900);

  // A refused payment writes the balance too, and that must be the restored one.
  VelPlayerPreferences::SetAvailableCash(20000);
  // The last payment cleared the stake, so there is nothing to pay and the call is refused.
  wallet.PayBet(1);
  EXPECT_EQ(StoredCash(), 20000);
}

}  // namespace
