// What a scene controller that sells products implements to hear the outcome of purchases.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "services/store_product.h"

namespace VelController {

class IPurchaseListener {
 public:
  virtual ~IPurchaseListener() = default;

  virtual void OnProductsInitialized(const std::vector<VelModel::VelStoreListing>& products) = 0;
  // The purchase has been credited (by the purchase controller): show it.
  virtual void OnPurchaseSuccess(VelModel::VelStoreProduct product,
                                 const VelModel::VelProduct& record) = 0;
  virtual void OnPurchaseFailed(VelModel::VelStoreProduct product) = 0;
  // The game would not start the purchase (nothing was paid); the reason is for the player.
  virtual void OnPurchaseRefused(VelModel::VelStoreProduct product, const std::string& reason) = 0;
  virtual void OnProductsDescription(
      const std::map<std::string, VelModel::VelProductDescription>& descriptions) = 0;

  // The listener's life: the purchase controller holds listeners weakly and drops one once
  // this reads dead. Scene components answer their own life token.
  virtual std::shared_ptr<const engine::LifeToken> ListenerLife() const = 0;
};

}  // namespace VelController
