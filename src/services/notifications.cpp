#include "services/notifications.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/services/push_notifications.h"

namespace VelUtilities {

void VelNotifications::Initialise() {
  if (instance) return;
  engine::Engine* engine = engine::Engine::TryCurrent();
  if (!engine) return;
  engine::Node& node = engine->CreateRoot("Notifications");
  instance = &node.AddComponent<VelNotifications>();
  node.KeepAcrossScenes();
}

VelNotifications* VelNotifications::Instance() {
  if (!instance) Initialise();
  return instance;
}

void VelNotifications::OnStart() {
  // A platform without any push service (the browser) is not a failed check: said once, quietly.
  if (!engine::PushServiceInstalled()) {
    engine::Log::Info("Push notifications are not offered on this platform");
    return;
  }
  // The check completes on a thread of the service, and the subscriptions are made there; the
  // handlers only write to the log, which any thread may do.
  engine::PushNotifications().CheckAndFixDependencies([](engine::PushDependencyStatus status) {
    if (status != engine::PushDependencyStatus::Available) {
      engine::Log::Error(std::string("Could not resolve all push notification dependencies: ") +
                         engine::PushDependencyStatusName(status));
      return;
    }
    engine::PushNotifications().SubscribeTokenReceived([](const std::string&) {
      engine::Log::Warning("Received a push notification registration token");
    });
    engine::PushNotifications().SubscribeMessageReceived([](const engine::PushMessage& message) {
      engine::Log::Warning("Received a new message from: " + message.from);
    });
  });
}

void VelNotifications::OnDestroyed() {
  if (instance == this) instance = nullptr;
}

}  // namespace VelUtilities
