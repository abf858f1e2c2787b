// The store the game writes to when the platform's store refuses writes: what failed is kept,
// read back and stored whole by a later retry, and the stored record is always a complete one.
#include "engine/services/retrying_store.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "support/failing_store.h"

namespace engine {
namespace {

using support::FailingStore;

class RetryingStoreTest : public ::testing::Test {
 protected:
  RetryingStoreTest() {
    auto owned = std::make_unique<FailingStore>();
    platform = owned.get();
    store = std::make_unique<RetryingStore>(std::move(owned));
    Log::SetEchoToStandardError(false);
  }
  ~RetryingStoreTest() override { Log::SetEchoToStandardError(true); }

  // Moves chips from "wallet" to "stake" in one batch, as a bet does.
  bool Bet(int chips) {
    store->BeginBatch();
    store->SetInt("wallet", store->GetInt("wallet", 0) - chips);
    store->SetInt("stake", store->GetInt("stake", 0) + chips);
    return store->EndBatch();
  }
  int Chips(const KeyValueStore& s) const { return s.GetInt("wallet", 0) + s.GetInt("stake", 0); }

  FailingStore* platform = nullptr;
  std::unique_ptr<RetryingStore> store;
};

TEST_F(RetryingStoreTest, AFailedBatchIsKeptReadBackAndStoredWholeByARetry) {
  ASSERT_TRUE(store->SetInt("wallet", 1000));
  // The batch's first write is taken, its second refused: nothing of it may stay stored.
  platform->FailAfter(1);
  EXPECT_FALSE(Bet(100));
  EXPECT_FALSE(store->AllStored());
  EXPECT_EQ(platform->Stored().GetInt("wallet", 0), 1000);
  EXPECT_FALSE(platform->Stored().HasKey("stake"));
  // The game reads what it wrote, and later batches queue behind the kept one.
  EXPECT_EQ(store->GetInt("wallet", 0), 900);
  platform->Heal();
  EXPECT_FALSE(Bet(50));  // kept writes go first: this one waits for the retry too
  EXPECT_FALSE(platform->Stored().HasKey("stake"));
  EXPECT_TRUE(store->Retry());
  EXPECT_TRUE(store->AllStored());
  EXPECT_EQ(platform->Stored().GetInt("wallet", 0), 850);
  EXPECT_EQ(platform->Stored().GetInt("stake", 0), 150);
  EXPECT_EQ(Chips(platform->Stored()), 1000);
}

// Batches reuse what earlier batches wrote with: a kept batch reads back its own keys and
// values, whatever keys, types and lengths the batches before it had.
TEST_F(RetryingStoreTest, AKeptBatchReadsBackItsOwnKeysAfterManyStoredOnes) {
  for (int i = 0; i < 40; ++i) {
    store->BeginBatch();
    store->SetString("record-" + std::to_string(i % 7), std::string(20 + i, 'x'));
    store->SetInt("count", i);
    ASSERT_TRUE(store->EndBatch());
  }
  platform->FailNow();
  store->BeginBatch();
  store->SetInt("record-1", 5);
  store->SetString("new key that is rather long", "v");
  store->DeleteKey("count");
  EXPECT_FALSE(store->EndBatch());
  EXPECT_EQ(store->GetInt("record-1", 0), 5);
  EXPECT_EQ(store->GetString("new key that is rather long", ""), "v");
  EXPECT_FALSE(store->HasKey("count"));
  EXPECT_EQ(store->GetString("record-2", ""), std::string(20 + 37, 'x'));
  platform->Heal();
  EXPECT_TRUE(store->Retry());
  EXPECT_EQ(platform->Stored().GetInt("record-1", 0), 5);
  EXPECT_FALSE(platform->Stored().HasKey("count"));
}

TEST_F(RetryingStoreTest, ARetryThatFailsAgainKeepsEverythingAndTheRecordAsItWas) {
  ASSERT_TRUE(store->SetInt("wallet", 1000));
  platform->FailNow();
  EXPECT_FALSE(Bet(100));
  EXPECT_FALSE(store->DeleteKey("wallet"));
  EXPECT_FALSE(store->HasKey("wallet"));
  EXPECT_FALSE(store->Retry());
  EXPECT_EQ(platform->Stored().GetInt("wallet", 0), 1000);
  EXPECT_FALSE(store->DeleteAll());
  EXPECT_FALSE(store->HasKey("stake"));
  EXPECT_FALSE(store->SetString("name", "Ada"));
  platform->Heal();
  EXPECT_TRUE(store->Retry());
  EXPECT_FALSE(platform->Stored().HasKey("wallet"));
  EXPECT_FALSE(platform->Stored().HasKey("stake"));
  EXPECT_EQ(platform->Stored().GetString("name", ""), "Ada");
}

TEST_F(RetryingStoreTest, ADroppedBatchIsForgottenAndAProbeTellsWhenWritesWorkAgain) {
  ASSERT_TRUE(store->SetInt("wallet", 1000));
  platform->FailNow();
  store->BeginBatch(OnStoreFailure::Drop);
  store->SetInt("wallet", 900);
  EXPECT_EQ(store->GetInt("wallet", 0), 900);  // the batch reads its own writes
  EXPECT_FALSE(store->EndBatch());
  EXPECT_EQ(store->GetInt("wallet", 0), 1000);
  EXPECT_FALSE(store->AllStored());
  EXPECT_FALSE(store->Retry());  // the probe writes "wallet" again, and is refused
  platform->Heal();
  const int before = platform->Writes();
  EXPECT_TRUE(store->Retry());
  EXPECT_GT(platform->Writes(), before);
  EXPECT_TRUE(store->AllStored());
  EXPECT_EQ(platform->Stored().GetInt("wallet", 0), 1000);
}

TEST_F(RetryingStoreTest, WaitersRunOnceEverythingIsStoredAndTheLogSpeaksOnce) {
  LogCapture log;
  int ran = 0;
  store->WhenStored([&] { ++ran; });
  EXPECT_EQ(ran, 1);  // nothing waits: at once
  platform->FailNow();
  for (int i = 0; i < 5; ++i) store->SetInt("xp", i);
  store->WhenStored([&] { ++ran; });
  EXPECT_FALSE(store->Retry());
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(store->KeptBatches(), 5);
  platform->Heal();
  EXPECT_TRUE(store->Retry());
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(platform->Stored().GetInt("xp", -1), 4);
  int errors = 0;
  for (const LogLine& line : log.Lines()) errors += line.level == LogLevel::Error;
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(log.ContainsText(
      "Store writes work again: 5 batch(es) kept meanwhile are stored now, 0 refused"));
}

}  // namespace
}  // namespace engine
