// The push-notification stand-in: the dependency check answers from a thread of its own after a
// moment, a registration token follows the subscription, and messages can be sent to the game
// (a test does, or a person through the game's command line), each from a service thread.
#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/services/push_notifications.h"

namespace engine {

class SandboxPushNotifications final : public PushNotificationService {
 public:
  explicit SandboxPushNotifications(PushDependencyStatus status = PushDependencyStatus::Available,
                                    double answerSeconds = 0.2)
      : status_(status), answerSeconds_(answerSeconds) {}
  ~SandboxPushNotifications() override;

  void CheckAndFixDependencies(std::function<void(PushDependencyStatus)> done) override;
  void SubscribeTokenReceived(std::function<void(const std::string&)> handler) override;
  void SubscribeMessageReceived(std::function<void(const PushMessage&)> handler) override;

  // Sends a message as the service would, from its own thread.
  void SendMessage(PushMessage message);
  // Waits until every answer and message sent so far has been handed over.
  void Flush();

 private:
  void OnServiceThread(double seconds, std::function<void()> work);

  PushDependencyStatus status_;
  double answerSeconds_;
  std::mutex mutex_;
  std::vector<std::function<void(const PushMessage&)>> messageHandlers_;
  std::vector<std::thread> threads_;
};

}  // namespace engine
