/*
 * Sells the entries of the product table through the platform's store and credits what was paid
 * for. Configure hands the store the table and this object, BuyProduct starts a sale, and the
 * store answers through ProcessPurchase or OnPurchaseFailed. EntryIndex turns a store identifier
 * into a table position, which is also cast to VelStoreProduct, so the table and that enum must
 * keep the same order. Credits are remembered by transaction, so one that is delivered twice is
 * paid once. Results go to a single listener, which may be missing when they arrive.
 */
#include "services/purchase_controller.h"

#include <cstdint>
#include <limits>

#include "engine/core/app_info.h"
#include "engine/core/log.h"
#include "engine/services/key_value_store.h"
#include "model/number_format.h"
#include "model/player_preferences.h"
#include "model/player_wallet.h"
#include "online/leaderboards.h"
#include "services/ad_controller.h"

namespace VelController {

using VelModel::VelProductTable;

namespace {

// The first table entry whose store identifier is this one; -1 when none is.
int EntryIndex(const std::string& storeIdentifier) {
  const auto& table = VelProductTable();
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].PlayStoreIdentifier == storeIdentifier) return static_cast<int>(i);
  return -1;
}

// The store's own texts describe the products; the chips come from the table.
std::map<std::string, VelModel::VelProductDescription> Describe(
    const std::vector<engine::StoreProductListing>& products) {
  std::map<std::string, VelModel::VelProductDescription> descriptions;
  for (const auto& product : products) {
    const int index = EntryIndex(product.identifier);
    // A listing that the table does not know is left out of the descriptions.
    if (index < 0) continue;
    const VelModel::VelProduct& entry = VelProductTable()[static_cast<std::size_t>(index)];
    // Keyed by the table's own Identifier, not by the store's.
    descriptions[entry.Identifier] = {product.localizedTitle, entry.Value,
                                      product.localizedDescription, product.localizedPriceString};
  }
  return descriptions;
}

}  // namespace

VelPurchaseController& VelPurchaseController::Instance() {
  static VelPurchaseController* instance = new VelPurchaseController();  // lives for the whole run
  return *instance;
}

// Clearing both flags lets the next Configure initialise the store again.
void VelPurchaseController::ResetForTests() {
  listener = nullptr;
  listenerLife.reset();
  configured = configuring = false;
}

// Empty until the store has answered Configure, which leaves ProductDescriptions empty as well.
std::vector<VelModel::VelStoreListing> VelPurchaseController::AllProducts() const {
  return configured ? engine::Purchases().Products() : std::vector<VelModel::VelStoreListing>{};
}

std::map<std::string, VelModel::VelProductDescription> VelPurchaseController::ProductDescriptions()
    const {
  return Describe(AllProducts());
}

// Reads the life record taken at registration and not the listener itself, which may have gone
// without deregistering.
bool VelPurchaseController::IsListenerAlive() const {
  return listener != nullptr && listenerLife && listenerLife->alive;
}

IPurchaseListener* VelPurchaseController::Listener() const {
  return IsListenerAlive() ? listener : nullptr;
}

void VelPurchaseController::RegisterListener(IPurchaseListener* newListener) {
  if (!newListener) return;
  listener = newListener;
  listenerLife = newListener->ListenerLife();
}

void VelPurchaseController::DeregisterListener(IPurchaseListener* oldListener) {
  // Just the current listener can remove itself. If B registers before A deregisters, A's late
  // call leaves B in place.
  if (!oldListener || oldListener != listener) return;
  listener = nullptr;
  listenerLife.reset();
}

void VelPurchaseController::Configure() {
  // While one initialisation waits for its answer, further calls do nothing.
  if (IsConfigured() || configuring) return;
  std::vector<engine::StoreProductDefinition> products;
  for (const auto& product : VelProductTable())
    products.push_back({product.PlayStoreIdentifier, product.Consumable});
  // Set before the call, because a store that reported failure from inside Initialize would clear
  // the flag, and setting it afterwards would block later attempts.
  configuring = true;
  engine::Purchases().Initialize(products, this);
}

void VelPurchaseController::OnStoreInitialized(
    const std::vector<engine::StoreProductListing>& products) {
  engine::Log::Info("In-App purchase configured.");
  configuring = false;
  // Set before the listener is told, so a listener that asks for products or buys from its
  // callback finds the store configured.
  configured = true;
  IPurchaseListener* live = Listener();
  if (!live) return;
  live->OnProductsInitialized(products);
  live->OnProductsDescription(Describe(products));
}

// configured stays false, so Configure may run again; BuyProduct calls it at the next attempt to
// buy.
void VelPurchaseController::OnStoreInitializeFailed(engine::StoreInitFailure reason) {
  configuring = false;
  engine::Log::Warning(std::string("Failed to configure In-App purchase. ") +
                       engine::StoreInitFailureName(reason));
}

// Gives the reason not to sell, or an empty string when the sale may go ahead. It is asked before
// any payment starts.
std::string VelPurchaseController::SaleRefusal(VelModel::VelStoreProduct product) {
  const VelModel::VelProduct& entry = VelProductTable()[static_cast<std::size_t>(product)];
  // A product that is not consumable is taken to be Remove Ads, here and in Credit, so another
  // kind of lasting product would need changes in both.
  if (!entry.Consumable)
    return VelModel::VelPlayerPreferences::AdsDisabled() ? "You own Remove Ads already." : "";
  // Subtracts from the limit rather than adding to the balance, so no sum can overflow. For a pack
  // of 10,000 the highest balance allowed is 2,147,483,647 - 10,000 = 2,147,473,647, which the
  // pack fills exactly; one chip more is refused.
  if (VelModel::VelPlayerWallet::Standard().Cash() >
      std::numeric_limits<std::int32_t>::max() - entry.Value)
    return "This pack would take your chips past " +
           VelModel::FormatN0(std::numeric_limits<std::int32_t>::max()) +
           ", the most a balance can hold.";
  return "";
}

void VelPurchaseController::Refuse(VelModel::VelStoreProduct product, const std::string& reason) {
  engine::Log::Warning(std::string("Refused to sell ") + VelModel::VelStoreProductName(product) +
                       ": " + reason);
  if (IPurchaseListener* live = Listener()) live->OnPurchaseRefused(product, reason);
}

void VelPurchaseController::BuyProduct(int product) {
  // The number is used as an index and an enum value below, so one outside the table is ignored
  // here.
  if (product < 0 || product >= static_cast<int>(VelProductTable().size())) return;
  const auto item = static_cast<VelModel::VelStoreProduct>(product);
  if (!IsConfigured()) {
    engine::Log::Warning("In-App purchasing is not configured");
    Refuse(item, "The store is not available yet. Try again in a moment.");
    // This attempt is refused, but it starts the configuration so that a later one can succeed.
    Configure();
    return;
  }
  if (const std::string refusal = SaleRefusal(item); !refusal.empty()) {
    Refuse(item, refusal);
    return;
  }
  const std::string& id = VelProductTable()[static_cast<std::size_t>(product)].PlayStoreIdentifier;
  for (const auto& listed : engine::Purchases().Products()) {
    if (listed.identifier != id) continue;
    if (!listed.availableToPurchase) return;
    engine::Log::Info("Initiating purchase of product : '" + listed.identifier + "'");
    engine::Purchases().InitiatePurchase(listed.identifier);
    return;
  }
}

engine::PurchaseProcessing VelPurchaseController::ProcessPurchase(
    const engine::StorePurchase& purchase) {
  engine::Log::Info("Validating purchase of the product " + purchase.productId);
  engine::Log::Info("Successfully purchased product " + purchase.productId);
  // Credited before the storage check below, since that check has to cover the writes made here.
  Credit(purchase);
  // A damaged store goes back to its last good copy: that copy must hold what was paid for.
  engine::KeepStoreCopy();
  if (engine::StoreWritesStored()) return engine::PurchaseProcessing::Complete;
  // The credit waits in memory for a write that succeeds: the payment stays open with the store
  // until then, and a game closed before it is delivered again and credited at the next start.
  engine::Log::Warning("The purchase of " + purchase.productId +
                       " cannot be stored yet: it stays open until it is");
  // Copied because the callback may run long after this call, when the purchase it refers to may
  // be gone.
  const std::string transaction = purchase.transactionId;
  engine::WhenStoreWritesStored(
      [transaction] { engine::Purchases().ConfirmPendingPurchase(transaction); });
  return engine::PurchaseProcessing::Pending;
}

bool VelPurchaseController::Credit(const engine::StorePurchase& purchase) {
  // Credited before, and the game stopped before the store heard it was done: the store
  // delivers it again, and it is only confirmed now.
  if (VelModel::VelPlayerPreferences::WasPurchaseCredited(purchase.transactionId)) return true;
  const int index = EntryIndex(purchase.productId);
  if (index < 0) return true;  // not one of ours: nothing to credit
  const auto product = static_cast<VelModel::VelStoreProduct>(index);
  const VelModel::VelProduct& record = VelProductTable()[static_cast<std::size_t>(index)];
  {
    // What the payment brings, its experience and the note that this payment brought them are
    // stored in one write.
    engine::StoreBatch batch;
    // Must be read before SetAdsDisabled below; afterwards a first purchase of Remove Ads would
    // look owned and earn no experience. A restored purchase counts as owned too: it brings its
    // product again but no experience.
    const bool owned =
        purchase.restored || (!record.Consumable && VelModel::VelPlayerPreferences::AdsDisabled());
    if (record.Consumable)
      VelModel::VelPlayerWallet::Standard().AddCash(record.Value);
    else
      VelModel::VelPlayerPreferences::SetAdsDisabled(true);
    if (!owned)
      VelLeaderboards::Shared().RewardPointsForEvent(VelModel::PurchaseExperienceEvent(product));
    // Has to stay inside the batch. A note stored without the chips would lose them when the store
    // delivers again, and chips stored without the note would be paid twice.
    VelModel::VelPlayerPreferences::RememberCreditedPurchase(purchase.transactionId);
  }
  // The batch's scope has ended by here, so the banner and the listener are dealt with after the
  // credit. HideBanner also drops the banner.
  if (!record.Consumable) VelAdController::Instance().HideBanner();
  if (IPurchaseListener* live = Listener()) live->OnPurchaseSuccess(product, record);
  return true;
}

void VelPurchaseController::OnPurchaseFailed(const engine::StoreProductListing& product,
                                             engine::PurchaseFailure reason) {
  engine::Log::Warning("Failed to purchase product " + product.identifier +
                       "Reason: " + engine::PurchaseFailureName(reason));
  IPurchaseListener* live = Listener();
  const int index = EntryIndex(product.identifier);
  // A failure for a product outside the table is logged but not passed on, as there is no enum
  // value for it.
  if (live && index >= 0) live->OnPurchaseFailed(static_cast<VelModel::VelStoreProduct>(index));
}

void VelPurchaseController::RestoreAllPurchases() {
  if (!IsConfigured()) {
    engine::Log::Warning("Nothign to restore as In-App purchasing is not configured.");
    return;
  }
  const std::string platform = engine::AppInfo::PlatformName();
  // On other platforms the call ends with a log line and the store is not asked.
  if (platform != "iPhone" && platform != "macOS") {
    engine::Log::Info("This platform does not support/require restoring purchases.");
    return;
  }
  // The callback tells just whether restoring began. Credit recognises a restored purchase by its
  // own mark.
  engine::Purchases().RestoreTransactions([](bool started) {
    engine::Log::Info(std::string("Started restoring the products that are purchased(if any). ") +
                      (started ? "True" : "False"));
  });
}

// Translates the store's identifier into the table's. An empty result means that the listing has
// no identifier or that the table has no entry for it.
std::string VelPurchaseController::GetProductIdentifier(const VelModel::VelStoreListing& product) {
  if (product.identifier.empty()) return "";
  const int index = EntryIndex(product.identifier);
  return index < 0 ? "" : VelProductTable()[static_cast<std::size_t>(index)].Identifier;
}

}  // namespace VelController
