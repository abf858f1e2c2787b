/*
 * Plays the push service by giving each answer or message a thread of its own, so handlers run off
 * the caller's thread. OnServiceThread starts and keeps those threads, and Flush joins them, also
 * on destruction.
 */
#include "platform/sandbox/push_sandbox.h"

#include <chrono>
#include <random>

namespace engine {

SandboxPushNotifications::~SandboxPushNotifications() {
  Flush();
}

void SandboxPushNotifications::OnServiceThread(double seconds, std::function<void()> work) {
  std::lock_guard lock(mutex_);
  threads_.emplace_back([seconds, work = std::move(work)] {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    work();
  });
}

// The list is swapped out under the lock but joined outside it, so a handler that uses the service
// again does not deadlock. It must not be called from a handler, as a thread cannot join itself.
void SandboxPushNotifications::Flush() {
  std::vector<std::thread> running;
  {
    std::lock_guard lock(mutex_);
    running.swap(threads_);
  }
  for (std::thread& thread : running) thread.join();
}

void SandboxPushNotifications::CheckAndFixDependencies(
    std::function<void(PushDependencyStatus)> done) {
  if (!done) return;
  OnServiceThread(answerSeconds_, [done = std::move(done), status = status_] { done(status); });
}

void SandboxPushNotifications::SubscribeTokenReceived(
    std::function<void(const std::string&)> handler) {
  if (!handler) return;
  // The registration token: a long random text, private to this installation.
  std::random_device entropy;
  std::string token;
  // The remainder picks the character: 46 % 36 is 10, an "a".
  for (int i = 0; i < 64; ++i) token += "0123456789abcdefghijklmnopqrstuvwxyz"[entropy() % 36];
  OnServiceThread(answerSeconds_, [handler = std::move(handler), token] { handler(token); });
}

void SandboxPushNotifications::SubscribeMessageReceived(
    std::function<void(const PushMessage&)> handler) {
  if (!handler) return;
  std::lock_guard lock(mutex_);
  messageHandlers_.push_back(std::move(handler));
}

void SandboxPushNotifications::SendMessage(PushMessage message) {
  std::vector<std::function<void(const PushMessage&)>> handlers;
  {
    std::lock_guard lock(mutex_);
    // Copied, so handlers run without the lock and later subscribers miss this message.
    handlers = messageHandlers_;
  }
  OnServiceThread(0, [handlers, message = std::move(message)] {
    for (const auto& handler : handlers) handler(message);
  });
}

}  // namespace engine
