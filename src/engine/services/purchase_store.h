// The platform's in-app purchase store as the game sees it: a product catalogue configured
// once, purchases the player confirms in the store's own sheet, and purchases that stay open
// until the game reports them complete. Every callback runs on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct StoreProductDefinition {
  std::string id;  // the store's identifier of the product
  bool consumable = true;
};

// One product as the store lists it once initialised.
struct StoreProductListing {
  std::string identifier;
  std::string localizedTitle;
  std::string localizedDescription;
  std::string localizedPriceString;
  bool availableToPurchase = true;
};

enum class StoreInitFailure { StoreUnavailable, NoProductsAvailable, CatalogueUnreadable };
const char* StoreInitFailureName(StoreInitFailure reason);

enum class PurchaseFailure {
  Cancelled,
  PaymentDeclined,
  ProductUnavailable,
  PurchasePending,
  StoreUnavailable
};
const char* PurchaseFailureName(PurchaseFailure reason);

struct StorePurchase {
  std::string productId;
  std::string transactionId;  // unique per payment; a redelivery carries the same one
  bool restored = false;      // an earlier payment handed back by a restore, not a new one
};

// What the game answers for a delivered purchase: credited and done, or to be confirmed later.
enum class PurchaseProcessing { Complete, Pending };

class StoreListener {
 public:
  virtual ~StoreListener() = default;
  virtual void OnStoreInitialized(const std::vector<StoreProductListing>& products) = 0;
  virtual void OnStoreInitializeFailed(StoreInitFailure reason) = 0;
  // A paid purchase. One that is not answered Complete (or whose answer never reached the store
  // because the game died) is delivered again after the next initialisation.
  virtual PurchaseProcessing ProcessPurchase(const StorePurchase& purchase) = 0;
  virtual void OnPurchaseFailed(const StoreProductListing& product, PurchaseFailure reason) = 0;
};

class PurchaseStore {
 public:
  PurchaseStore() = default;
  virtual ~PurchaseStore() = default;
  PurchaseStore(const PurchaseStore&) = delete;
  PurchaseStore& operator=(const PurchaseStore&) = delete;

  // Starts initialising with these products; one of the two initialisation callbacks follows
  // later, then any purchase still open from an earlier run. The listener must stay alive while
  // the store is installed.
  virtual void Initialize(const std::vector<StoreProductDefinition>& products,
                          StoreListener* listener) = 0;
  // The listed products; empty before initialisation succeeded.
  virtual std::vector<StoreProductListing> Products() const = 0;
  // Opens the store's confirmation for the product; the outcome arrives as ProcessPurchase or
  // OnPurchaseFailed.
  virtual void InitiatePurchase(const std::string& productId) = 0;
  // Completes a purchase that was answered Pending.
  virtual void ConfirmPendingPurchase(const std::string& transactionId) = 0;
  // Delivers the account's non-consumables again through ProcessPurchase; done tells whether
  // the restore could start.
  virtual void RestoreTransactions(std::function<void(bool)> done) = 0;
};

// The installed store; until one is installed, a store that fails every initialisation with
// StoreUnavailable.
PurchaseStore& Purchases();
void InstallPurchaseStore(std::unique_ptr<PurchaseStore> store);

}  // namespace engine
