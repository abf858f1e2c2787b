// The game's connection to the platform's in-app purchase service: the product table,
// configuring the store with it, purchases and restores, and the one listener (the showing
// scene's controller) told of every outcome. Every paid purchase is credited here, whatever scene
// shows, so that one rule holds on every screen; the listener only shows what was credited.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/purchase_store.h"
#include "services/purchase_listener.h"
#include "services/store_product.h"

namespace VelController {

class VelPurchaseController : private engine::StoreListener {
 public:
  static VelPurchaseController& Instance();

  VelPurchaseController(const VelPurchaseController&) = delete;
  VelPurchaseController& operator=(const VelPurchaseController&) = delete;

  const std::array<VelModel::VelProduct, 6>& Products() const {
    return VelModel::VelProductTable();
  }
  bool IsConfigured() const { return configured; }
  // The store's complete product list once configured, else empty.
  std::vector<VelModel::VelStoreListing> AllProducts() const;
  // The store's own texts of the table's products, by table identifier ("Chips10K"), as the
  // listener heard them when the store was configured; empty until then. A later visit of a
  // scene shows them from here.
  std::map<std::string, VelModel::VelProductDescription> ProductDescriptions() const;
  bool IsListenerAlive() const;
  // The registered listener while it lives, else nullptr.
  IPurchaseListener* Listener() const;

  // A listener replaces the current one (held weakly); nullptr is ignored.
  void RegisterListener(IPurchaseListener* listener);
  // Clears the registration when this listener is the registered one.
  void DeregisterListener(IPurchaseListener* listener);
  void Configure();
  // Starts the purchase, unless SaleRefusal has a reason against it: then nothing is paid, the
  // reason is logged and told to the listener. Before the store is configured the purchase is
  // refused as well, and the store is asked to configure again.
  void BuyProduct(int product);
  // Why the product cannot be sold now, in the player's words; "" when it can: the ad removal
  // is owned already, or a pack would take the balance past the largest 32-bit number.
  static std::string SaleRefusal(VelModel::VelStoreProduct product);
  void RestoreAllPurchases();
  // The table identifier of a store product ("chips_25k" gives "Chips25K"); "" when none.
  static std::string GetProductIdentifier(const VelModel::VelStoreListing& product);

  // Back to a fresh, unconfigured controller; tests call it after installing a new store.
  void ResetForTests();

 private:
  VelPurchaseController() = default;

  void OnStoreInitialized(const std::vector<engine::StoreProductListing>& products) override;
  void OnStoreInitializeFailed(engine::StoreInitFailure reason) override;
  engine::PurchaseProcessing ProcessPurchase(const engine::StorePurchase& purchase) override;
  void OnPurchaseFailed(const engine::StoreProductListing& product,
                        engine::PurchaseFailure reason) override;
  // Credits a paid purchase (chips or the ad removal, and its experience) and tells the live
  // listener; true once the payment is credited, now or by an earlier run. A restored purchase,
  // or an ad removal owned already, earns no experience again.
  bool Credit(const engine::StorePurchase& purchase);
  void Refuse(VelModel::VelStoreProduct product, const std::string& reason);

  IPurchaseListener* listener = nullptr;
  std::shared_ptr<const engine::LifeToken> listenerLife;
  bool configured = false;
  bool configuring = false;
};

}  // namespace VelController
