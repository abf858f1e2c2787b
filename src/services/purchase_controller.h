// The game's connection to the platform's in-app purchase service: the product table,
// purchases, and the one listener (the showing scene's controller) told of every outcome.
//
// No purchase service is connected yet, so the controller never becomes configured and a
// purchase only writes its "not configured" line.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "services/purchase_listener.h"
#include "services/store_product.h"

namespace VelController {

class VelPurchaseController {
 public:
  static VelPurchaseController& Instance();

  VelPurchaseController(const VelPurchaseController&) = delete;
  VelPurchaseController& operator=(const VelPurchaseController&) = delete;

  const std::array<VelModel::VelProduct, 6>& Products() const {
    return VelModel::VelProductTable();
  }
  bool IsConfigured() const { return false; }
  bool IsListenerAlive() const;
  // The registered listener while it lives, else nullptr.
  IPurchaseListener* Listener() const;

  // A listener replaces the current one (held weakly); nullptr is ignored.
  void RegisterListener(IPurchaseListener* listener);
  // Clears the registration when this listener is the registered one.
  void DeregisterListener(IPurchaseListener* listener);
  void BuyProduct(int product);
  static std::string GetProductIdentifier(VelModel::VelStoreProduct product);

 private:
  VelPurchaseController() = default;

  IPurchaseListener* listener = nullptr;
  std::shared_ptr<const engine::LifeToken> listenerLife;
};

}  // namespace VelController
