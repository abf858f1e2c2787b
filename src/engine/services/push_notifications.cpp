/*
 * Names the dependency states and keeps the installed push service, with NoPushService in the slot
 * until a platform installs its own. PushServiceInstalled() tells the two apart by looking at the
 * object in the slot, not at a flag, so it turns false again when null is installed or all
 * services are removed.
 */
#include "engine/services/push_notifications.h"

#include "engine/services/service_slot.h"

namespace engine {

const char* PushDependencyStatusName(PushDependencyStatus status) {
  switch (status) {
    case PushDependencyStatus::Available: return "Available";
    case PushDependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case PushDependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case PushDependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
  }
  return "Unknown";
}

namespace {

// A machine without a push service: its dependencies are missing, and nothing ever arrives.
class NoPushService final : public PushNotificationService {
 public:
  void CheckAndFixDependencies(std::function<void(PushDependencyStatus)> done) override {
    // Runs on the caller's own thread, before this call returns.
    if (done) done(PushDependencyStatus::UnavailableMissing);
  }
  void SubscribeTokenReceived(std::function<void(const std::string&)>) override {}
  void SubscribeMessageReceived(std::function<void(const PushMessage&)>) override {}
};

ServiceSlot<PushNotificationService>& Installed() {
  static ServiceSlot<PushNotificationService> slot(StandIn<PushNotificationService, NoPushService>);
  return slot;
}

}  // namespace

PushNotificationService& PushNotifications() {
  return Installed().Get();
}

bool PushServiceInstalled() {
  // Casting the pointer gives null for another type, where casting the reference would throw.
  return dynamic_cast<NoPushService*>(&Installed().Get()) == nullptr;
}

void InstallPushNotifications(std::unique_ptr<PushNotificationService> service) {
  Installed().Install(std::move(service));
}

}  // namespace engine
