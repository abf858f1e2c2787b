// The purchase controller against the sandbox store: configuring, buying, failures, the
// listener held weakly, purchases paid while nobody listened, and redelivery after a restart.
#include "services/purchase_controller.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "model/player_preferences.h"
#include "model/player_wallet.h"
#include "platform/sandbox/purchase_store_sandbox.h"
#include "services_fixture.h"
#include "support/failing_store.h"
#include "support/sandbox_services.h"

namespace services_test {
namespace {

using engine::SandboxStoreAnswer;
using VelController::VelPurchaseController;
using VelModel::VelStoreProduct;

// Drives the purchase controller through a sandbox store and records what it tells its listener. A
// test registers the listener, configures the controller, buys by table index and runs frames
// until the outcome arrives. The store keeps its payments in an account file in the test's folder,
// so resetting the controller and installing a new store on that file acts as a restart of the
// game. A payment stays among the store's open purchases until the controller confirms it, which
// is how the tests tell a credited purchase from a finished one.
struct RecordingListener : VelController::IPurchaseListener {
  std::vector<VelModel::VelStoreListing> listed;
  std::map<std::string, VelModel::VelProductDescription> descriptions;
  std::vector<std::pair<VelStoreProduct, int>> credited;  // product and its value
  std::vector<VelStoreProduct> failed;
  std::vector<std::string> refused;
  std::shared_ptr<engine::LifeToken> life = std::make_shared<engine::LifeToken>();

  void OnProductsInitialized(const std::vector<VelModel::VelStoreListing>& products) override {
    listed = products;
  }
  void OnPurchaseSuccess(VelStoreProduct product, const VelModel::VelProduct& record) override {
    credited.emplace_back(product, record.Value);
  }
  void OnPurchaseFailed(VelStoreProduct product) override { failed.push_back(product); }
  void OnPurchaseRefused(VelStoreProduct, const std::string& reason) override {
    refused.push_back(reason);
  }
  void OnProductsDescription(
      const std::map<std::string, VelModel::VelProductDescription>& d) override {
    descriptions = d;
  }
  std::shared_ptr<const engine::LifeToken> ListenerLife() const override { return life; }
};

// The controller is a single instance shared by all tests, so it is reset on both sides of each
// one. In TearDown the reset comes before the store is removed, while the listener it may still
// point to exists.
class PurchaseTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    controller.ResetForTests();
    InstallStore();
  }
  void TearDown() override {
    controller.ResetForTests();
    engine::InstallPurchaseStore(nullptr);
    ServicesTest::TearDown();
  }
  // A store as a new run of the game finds it: same catalogue, same account file.
  engine::SandboxPurchaseStore& InstallStore(double deliverySeconds = 0) {
    // The pointer follows the newest store, so a test must not keep a reference from before a
    // reinstall.
    store = &support::InstallTestStore(folder / "account.json", deliverySeconds);
    return *store;
  }
  void ConfigureWith(RecordingListener& l) {
    // Registered before configuring, since the product list and the descriptions are sent as part
    // of it.
    controller.RegisterListener(&l);
    controller.Configure();
    ASSERT_TRUE(RunUntil([&] { return controller.IsConfigured(); }));
  }

  VelPurchaseController& controller = VelPurchaseController::Instance();
  engine::SandboxPurchaseStore* store = nullptr;
  RecordingListener listener;
};

TEST_F(PurchaseTest, ConfiguringListsTheCatalogueAndDescribesEveryProduct) {
  engine::LogCapture log;
  ConfigureWith(listener);
  EXPECT_TRUE(log.ContainsText("In-App purchase configured."));
  ASSERT_EQ(listener.listed.size(), 6u);
  EXPECT_EQ(listener.listed[2].identifier, "chips_75k");
  EXPECT_EQ(listener.listed[2].localizedPriceString, "$4.99");
  EXPECT_EQ(controller.AllProducts().size(), 6u);
  ASSERT_TRUE(listener.descriptions.contains("Chips150K"));
  // The value credited is not the number in the product's name: Chips150K gives 200000.
  EXPECT_EQ(listener.descriptions["Chips150K"].value, 200000);
  EXPECT_EQ(listener.descriptions["RemoveAllAds"].name, "Remove Ads");
  // A second configuration does nothing.
  listener.listed.clear();
  controller.Configure();
  // The frames give a second listing time to arrive if one had been started.
  runner.Frames(3);
  EXPECT_TRUE(listener.listed.empty());
}

TEST_F(PurchaseTest, AFailedConfigurationIsLoggedAndALaterOneTriesAgain) {
  engine::LogCapture log;
  // Only the next initialization fails, so the later attempt can succeed on the same store.
  store->FailNextInitialization(engine::StoreInitFailure::StoreUnavailable);
  controller.RegisterListener(&listener);
  controller.Configure();
  ASSERT_TRUE(RunUntil(
      [&] { return log.ContainsText("Failed to configure In-App purchase. StoreUnavailable"); }));
  EXPECT_FALSE(controller.IsConfigured());
  EXPECT_TRUE(controller.AllProducts().empty());
  controller.BuyProduct(0);
  EXPECT_TRUE(log.ContainsText("In-App purchasing is not configured"));
  controller.Configure();
  EXPECT_TRUE(RunUntil([&] { return controller.IsConfigured(); }));
}

TEST_F(PurchaseTest, EveryProductIsCreditedWithItsTableValue) {
  ConfigureWith(listener);
  engine::LogCapture log;
  for (int product = 0; product < 6; ++product) {
    controller.BuyProduct(product);
    // Each purchase is awaited before the next begins, because a second one during an open sheet
    // fails as pending. After product 2, for example, three credits must be recorded.
    ASSERT_TRUE(RunUntil(
        [&] { return listener.credited.size() == static_cast<std::size_t>(product) + 1; }));
  }
  // The order is the table order, index 0 to 5. Chips75K credits 70000 and Chips150K 200000, and
  // the ad removal carries no chips.
  const std::vector<std::pair<VelStoreProduct, int>> expected = {
      {VelStoreProduct::Chips10K, 10000},   {VelStoreProduct::Chips25K, 25000},
      {VelStoreProduct::Chips75K, 70000},   {VelStoreProduct::Chips150K, 200000},
      {VelStoreProduct::Chips500K, 500000}, {VelStoreProduct::RemoveAllAds, 0}};
  EXPECT_EQ(listener.credited, expected);
  EXPECT_TRUE(log.ContainsText("Initiating purchase of product : 'chips_25k'"));
  EXPECT_TRUE(log.ContainsText("Validating purchase of the product no_ad"));
  EXPECT_TRUE(log.ContainsText("Successfully purchased product chips_500k"));
  // Nothing left open means that every payment was confirmed to the store as well as credited.
  EXPECT_TRUE(store->OpenPurchases().empty());
}

TEST_F(PurchaseTest, ASecondPurchaseWhileTheSheetIsOpenFailsAsPending) {
  ConfigureWith(listener);
  engine::LogCapture log;
  controller.BuyProduct(0);
  // No frame runs between the two calls, so the first purchase is still under way. The second must
  // fail without disturbing the first, which is still credited.
  controller.BuyProduct(1);
  ASSERT_TRUE(
      RunUntil([&] { return listener.credited.size() == 1 && listener.failed.size() == 1; }));
  EXPECT_EQ(listener.failed.front(), VelStoreProduct::Chips25K);
  EXPECT_TRUE(log.ContainsText("Failed to purchase product chips_25kReason: PurchasePending"));
}

TEST_F(PurchaseTest, IndexesOutsideTheTableAreIgnored) {
  ConfigureWith(listener);
  // Capturing starts after the configuration, so its messages do not count and the log can be
  // expected to stay empty.
  engine::LogCapture log;
  // The table has indexes 0 to 5, so -1 and 6 are the nearest values outside it on either side.
  controller.BuyProduct(-1);
  controller.BuyProduct(6);
  runner.Frames(5);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_TRUE(listener.credited.empty());
}

TEST_F(PurchaseTest, CancelledAndDeclinedPurchasesReachTheListenerAsFailures) {
  ConfigureWith(listener);
  engine::LogCapture log;
  // The answers are used up in order: the purchase of index 1 is cancelled and that of index 4
  // declined.
  store->ScriptAnswers({SandboxStoreAnswer::Cancel, SandboxStoreAnswer::Decline});
  controller.BuyProduct(1);
  ASSERT_TRUE(RunUntil([&] { return listener.failed.size() == 1; }));
  controller.BuyProduct(4);
  ASSERT_TRUE(RunUntil([&] { return listener.failed.size() == 2; }));
  EXPECT_EQ(listener.failed, (std::vector{VelStoreProduct::Chips25K, VelStoreProduct::Chips500K}));
  EXPECT_TRUE(log.ContainsText("Failed to purchase product chips_25kReason: Cancelled"));
  EXPECT_TRUE(log.ContainsText("Failed to purchase product chips_500kReason: PaymentDeclined"));
  EXPECT_TRUE(listener.credited.empty());
}

TEST_F(PurchaseTest, TheListenerIsHeldWeaklyAndAnEmptyOneKeepsTheRegistration) {
  ConfigureWith(listener);
  // Registering null leaves the present listener in place; it does not work as a way to
  // deregister.
  controller.RegisterListener(nullptr);
  EXPECT_TRUE(controller.IsListenerAlive());
  RecordingListener other;
  // Deregistering compares listeners, so an object that never registered cannot remove another
  // one's registration.
  controller.DeregisterListener(&other);  // not the registered one
  EXPECT_TRUE(controller.IsListenerAlive());
  // Marking the token dead stands for the destruction of the listener. The controller must then
  // report no listener, although nobody deregistered it.
  listener.life->alive = false;  // its scene is gone
  EXPECT_FALSE(controller.IsListenerAlive());
  EXPECT_EQ(controller.Listener(), nullptr);
}

// Between two scenes nobody listens: the payment is credited all the same, and confirmed.
TEST_F(PurchaseTest, APurchasePaidWhileNobodyListensIsCreditedAtOnce) {
  ConfigureWith(listener);
  controller.DeregisterListener(&listener);
  const int cash = VelModel::VelPlayerWallet::Standard().Cash();
  controller.BuyProduct(0);
  ASSERT_TRUE(RunUntil([&] { return VelModel::VelPlayerWallet::Standard().Cash() != cash; }));
  EXPECT_EQ(VelModel::VelPlayerWallet::Standard().Cash(), cash + 10000);
  // The credit must be in the stored preferences as well as in the wallet, or it would be lost at
  // the next start.
  EXPECT_EQ(VelModel::VelPlayerPreferences::AvailableCash(), cash + 10000);
  EXPECT_TRUE(RunUntil([&] { return store->OpenPurchases().empty(); }));
  EXPECT_TRUE(listener.credited.empty());
}

// The preferences cannot be written: the chips show, but the payment is confirmed to the store
// only once a retry has stored them; until then it stays open, so that a game closed meanwhile
// gets it again at its next start.
TEST_F(PurchaseTest, APurchaseIsConfirmedOnlyOnceItsCreditIsStored) {
  auto owned = std::make_unique<support::FailingStore>();
  support::FailingStore& platform = *owned;
  engine::InstallStore(std::move(owned));
  // The wallet is reset after the failing store is installed, so that it starts from that store
  // and not from values read earlier.
  VelModel::VelPlayerWallet::ResetForTests();
  ConfigureWith(listener);
  // Writes fail only from here on, after the configuration, so the credit is the write that gets
  // stuck.
  platform.FailNow();
  controller.BuyProduct(0);
  ASSERT_TRUE(RunUntil([&] { return listener.credited.size() == 1; }));
  // The frames give a premature confirmation time to happen before the purchase is checked to be
  // still open.
  runner.Frames(5);
  EXPECT_EQ(store->OpenPurchases().size(), 1u);
  // The fallback of 5000 equals the starting balance, so the check holds whether the wallet was
  // never written or still has its old value.
  EXPECT_EQ(platform.Stored().GetInt("wallet", 5000), 5000);
  EXPECT_FALSE(engine::RetryStoreWrites());
  EXPECT_EQ(store->OpenPurchases().size(), 1u);

  platform.Heal();
  EXPECT_TRUE(engine::RetryStoreWrites());
  // The starting 5000 plus the pack's 10000. The fallback is 0 here, so a wallet that was never
  // written would fail the check.
  EXPECT_EQ(platform.Stored().GetInt("wallet", 0), 15000);
  EXPECT_TRUE(RunUntil([&] { return store->OpenPurchases().empty(); }));
}

TEST_F(PurchaseTest, APurchasePaidButNotDeliveredComesOnceAtTheNextStart) {
  // Delivery is an hour away on a clock the test does not advance that far, so the payment is on
  // the account but never reaches this run.
  InstallStore(/*deliverySeconds=*/3600);
  ConfigureWith(listener);
  controller.BuyProduct(3);
  ASSERT_TRUE(RunUntil([&] { return !store->OpenPurchases().empty(); }));
  EXPECT_TRUE(listener.credited.empty());

  // The next run: a new store on the same account, a fresh controller.
  controller.ResetForTests();
  InstallStore();
  RecordingListener restarted;
  ConfigureWith(restarted);
  ASSERT_TRUE(RunUntil([&] { return !restarted.credited.empty(); }));
  EXPECT_EQ(restarted.credited,
            (std::vector<std::pair<VelStoreProduct, int>>{{VelStoreProduct::Chips150K, 200000}}));

  // A third run shows that the second one confirmed the payment, since an open one would be
  // delivered again.
  controller.ResetForTests();
  InstallStore();
  RecordingListener third;
  ConfigureWith(third);
  // Time for a repeated delivery to arrive, without which the empty list would prove little.
  runner.Frames(5);
  EXPECT_TRUE(third.credited.empty());
}

// The game credited a payment and stopped before the store heard it was done: the store
// delivers it again at the next start, and it is confirmed without a second credit.
TEST_F(PurchaseTest, APurchaseCreditedButNotConfirmedIsNotCreditedAgain) {
  InstallStore(/*deliverySeconds=*/3600);
  ConfigureWith(listener);
  // Paid but not delivered, so nothing is credited in this run. The test then records the
  // purchase's identifier as credited, the state left by a run that stopped before confirming.
  controller.BuyProduct(3);
  ASSERT_TRUE(RunUntil([&] { return !store->OpenPurchases().empty(); }));
  // What the earlier run wrote with the chips, in the same write.
  VelModel::VelPlayerPreferences::RememberCreditedPurchase(store->OpenPurchases().begin()->first);

  controller.ResetForTests();
  InstallStore();
  RecordingListener restarted;
  ConfigureWith(restarted);
  // The purchase has to disappear from the open ones although no credit is made, so confirming
  // cannot depend on crediting.
  ASSERT_TRUE(RunUntil([&] { return store->OpenPurchases().empty(); }));
  EXPECT_TRUE(restarted.credited.empty());

  // Another payment is credited as usual.
  controller.BuyProduct(3);
  // The same product as before but a new payment, which shows that purchases are remembered by
  // identifier and not by product.
  ASSERT_TRUE(RunUntil([&] { return !restarted.credited.empty(); }));
  EXPECT_EQ(restarted.credited.size(), 1u);
}

TEST_F(PurchaseTest, RestoreIsForApplePlatformsOnlyWhileTheStoreKeepsOwnedProducts) {
  engine::LogCapture log;
  controller.RestoreAllPurchases();
  EXPECT_TRUE(log.ContainsText("Nothign to restore as In-App purchasing is not configured."));
  ConfigureWith(listener);
  controller.RestoreAllPurchases();
  EXPECT_TRUE(log.ContainsText("This platform does not support/require restoring purchases."));

  // The store itself remembers the ad removal on its account and hands it back on a restore.
  controller.BuyProduct(5);
  ASSERT_TRUE(RunUntil([&] { return listener.credited.size() == 1; }));
  // Read after the purchase has been credited, so that anything the purchase earned is already
  // included and only the restore can change it.
  const int xp = VelModel::VelPlayerPreferences::PlayerXP();
  bool started = false;
  // Asks the store directly, because the controller has just declined to restore on this platform.
  // The product handed back still reaches the listener as a credit.
  store->RestoreTransactions([&](bool s) { started = s; });
  ASSERT_TRUE(RunUntil([&] { return listener.credited.size() == 2; }));
  EXPECT_TRUE(started);
  EXPECT_EQ(listener.credited.back().first, VelStoreProduct::RemoveAllAds);
  EXPECT_EQ(VelModel::VelPlayerPreferences::PlayerXP(), xp);  // a restore earns nothing again
}

// What the game will not sell is refused before anything is paid, and the player told why.
TEST_F(PurchaseTest, SalesThatCannotBeCreditedAreRefusedBeforePayment) {
  ConfigureWith(listener);
  constexpr int kMost = std::numeric_limits<std::int32_t>::max();
  struct Case {
    const char* what;
    int cash;
    bool adsRemoved;
    VelStoreProduct product;
    const char* refusal;  // "" when the sale goes ahead
  };
  // The balance of 2,147,400,000 leaves room for 83,647 chips, so a pack of 500,000 is refused.
  // The last case starts exactly 10,000 below the maximum and its pack of 10,000 lands on the
  // maximum, which is still allowed.
  const Case cases[] = {
      {"the ad removal owned already (bought before a restart)", 5000, true,
       VelStoreProduct::RemoveAllAds, "You own Remove Ads already."},
      {"a pack past the largest balance", 2'147'400'000, false, VelStoreProduct::Chips500K,
       "This pack would take your chips past 2,147,483,647, the most a balance can hold."},
      {"a pack that just fits", kMost - 10000, false, VelStoreProduct::Chips10K, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VelModel::VelPlayerPreferences::SetAvailableCash(c.cash);
    VelModel::VelPlayerPreferences::SetAdsDisabled(c.adsRemoved);
    // One listener serves all cases, so its records are emptied before each of them.
    listener.refused.clear();
    listener.credited.clear();
    const int xp = VelModel::VelPlayerPreferences::PlayerXP();
    // The enumeration's values double as indexes into the product table.
    controller.BuyProduct(static_cast<int>(c.product));
    if (*c.refusal) {
      // Checked without running a frame: the refusal arrives during BuyProduct itself.
      EXPECT_EQ(listener.refused, std::vector<std::string>{c.refusal});
      // Time for a sheet to open or a payment to appear, should the refusal not have stopped the
      // sale.
      runner.Frames(5);
      EXPECT_FALSE(store->SheetShowing());
      EXPECT_TRUE(store->OpenPurchases().empty());
      EXPECT_TRUE(listener.credited.empty());
      EXPECT_EQ(VelModel::VelPlayerWallet::Standard().Cash(), c.cash);
      EXPECT_EQ(VelModel::VelPlayerPreferences::PlayerXP(), xp);
    } else {
      EXPECT_TRUE(listener.refused.empty());
      ASSERT_TRUE(RunUntil([&] { return listener.credited.size() == 1; }));
      EXPECT_EQ(VelModel::VelPlayerWallet::Standard().Cash(), kMost);
    }
  }
}

TEST_F(PurchaseTest, ABuyBeforeTheStoreIsConfiguredSaysSoAndConfiguresIt) {
  controller.RegisterListener(&listener);
  // The test never calls Configure, so the wait at the end succeeds only because this refused
  // purchase started the configuration.
  controller.BuyProduct(0);
  EXPECT_EQ(listener.refused,
            std::vector<std::string>{"The store is not available yet. Try again in a moment."});
  EXPECT_TRUE(RunUntil([&] { return controller.IsConfigured(); }));
}

TEST_F(PurchaseTest, StoreIdentifiersMapBackToTheTable) {
  auto identifier = [](const char* storeId) {
    VelModel::VelStoreListing listing;
    listing.identifier = storeId;
    return VelPurchaseController::GetProductIdentifier(listing);
  };
  EXPECT_EQ(identifier("chips_25k"), "Chips25K");
  EXPECT_EQ(identifier("no_ad"), "RemoveAllAds");
  // An identifier missing from the table gives an empty string, as does an empty one, so callers
  // have to check for that.
  EXPECT_EQ(identifier("chips_1m"), "");
  EXPECT_EQ(identifier(""), "");
  const auto& table = controller.Products();
  // The ad removal is the product that is owned for good, and its value of 0 matches the credit
  // recorded when it is bought.
  EXPECT_FALSE(table[5].Consumable);
  EXPECT_EQ(table[5].Value, 0);
  EXPECT_EQ(table[0].AppStoreIdentifier, "com.orvanta.blackjack.iap.chips10k");
}

}  // namespace
}  // namespace services_test
