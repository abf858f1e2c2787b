// The push-notification service: a dependency check that completes on a worker thread of the
// service, then the registration token and incoming messages, also on the service's threads.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

enum class PushDependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableMissing,
  UnavailableUpdateRequired
};
const char* PushDependencyStatusName(PushDependencyStatus status);

struct PushMessage {
  std::string from;
  std::map<std::string, std::string> data;
};

class PushNotificationService {
 public:
  PushNotificationService() = default;
  virtual ~PushNotificationService() = default;
  PushNotificationService(const PushNotificationService&) = delete;
  PushNotificationService& operator=(const PushNotificationService&) = delete;

  virtual void CheckAndFixDependencies(std::function<void(PushDependencyStatus)> done) = 0;
  // Handlers for what the service reports from now on; any thread may call them.
  virtual void SubscribeTokenReceived(std::function<void(const std::string& token)> handler) = 0;
  virtual void SubscribeMessageReceived(
      std::function<void(const PushMessage& message)> handler) = 0;
};

// The installed service; until one is installed, a service whose dependencies are missing.
PushNotificationService& PushNotifications();
// False while the stand-in serves: this platform has no push service at all (the browser).
bool PushServiceInstalled();
void InstallPushNotifications(std::unique_ptr<PushNotificationService> service);

}  // namespace engine
