#include "services/purchase_controller.h"

#include "engine/log.h"

namespace VelController {

VelPurchaseController& VelPurchaseController::Instance() {
  static VelPurchaseController* instance = new VelPurchaseController();  // lives for the whole run
  return *instance;
}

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
  if (!oldListener || oldListener != listener) return;
  listener = nullptr;
  listenerLife.reset();
}

void VelPurchaseController::BuyProduct(int product) {
  if (product < 0 || product >= static_cast<int>(VelModel::VelProductTable().size())) return;
  if (!IsConfigured()) {
    engine::Log::Info("In-App purchasing is not configured");
    return;
  }
}

std::string VelPurchaseController::GetProductIdentifier(VelModel::VelStoreProduct product) {
  const int index = static_cast<int>(product);
  if (index < 0 || index >= static_cast<int>(VelModel::VelProductTable().size())) return "";
  return VelModel::VelProductTable()[static_cast<std::size_t>(index)].Identifier;
}

}  // namespace VelController
