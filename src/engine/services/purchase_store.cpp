/*
 * Turns the store's failure reasons into text and keeps the installed purchase store. Purchases()
 * reaches it through a slot made on first use, which holds NoStore until InstallPurchaseStore puts
 * another in its place; null there brings NoStore back. Installing destroys the store before it,
 * so a reference from Purchases() must not be kept across an install.
 */
#include "engine/services/purchase_store.h"

#include "engine/core/main_thread.h"
#include "engine/services/service_slot.h"

namespace engine {

const char* StoreInitFailureName(StoreInitFailure reason) {
  switch (reason) {
    case StoreInitFailure::StoreUnavailable: return "StoreUnavailable";
    case StoreInitFailure::NoProductsAvailable: return "NoProductsAvailable";
    case StoreInitFailure::CatalogueUnreadable: return "CatalogueUnreadable";
  }
  return "Unknown";
}

const char* PurchaseFailureName(PurchaseFailure reason) {
  switch (reason) {
    case PurchaseFailure::Cancelled: return "Cancelled";
    case PurchaseFailure::PaymentDeclined: return "PaymentDeclined";
    case PurchaseFailure::ProductUnavailable: return "ProductUnavailable";
    case PurchaseFailure::PurchasePending: return "PurchasePending";
    case PurchaseFailure::StoreUnavailable: return "StoreUnavailable";
  }
  return "Unknown";
}

namespace {

// A machine without a store: initialisation always fails, so nothing can be bought.
class NoStore final : public PurchaseStore {
 public:
  void Initialize(const std::vector<StoreProductDefinition>&, StoreListener* listener) override {
    // Posted, not called here, so that the failure comes as a later callback, as the interface
    // promises. The task holds the bare pointer, so the listener must still be alive when it runs.
    if (listener)
      MainThread().Post(
          [listener] { listener->OnStoreInitializeFailed(StoreInitFailure::StoreUnavailable); });
  }
  std::vector<StoreProductListing> Products() const override { return {}; }
  void InitiatePurchase(const std::string&) override {}
  void ConfirmPendingPurchase(const std::string&) override {}
  void RestoreTransactions(std::function<void(bool)> done) override {
    // Answered before the call returns; false says the restore could not start.
    if (done) done(false);
  }
};

ServiceSlot<PurchaseStore>& Installed() {
  static ServiceSlot<PurchaseStore> slot(StandIn<PurchaseStore, NoStore>);
  return slot;
}

}  // namespace

PurchaseStore& Purchases() {
  return Installed().Get();
}

void InstallPurchaseStore(std::unique_ptr<PurchaseStore> store) {
  Installed().Install(std::move(store));
}

}  // namespace engine
