#include "platform/sandbox/remote_config_service.h"

#include <algorithm>

#include "platform/sandbox/remote_config_sandbox.h"

namespace engine {

RemoteConfigService::Subscription RemoteConfigService::Subscribe(UpdateHandler handler) {
  if (!handler) return 0;
  const Subscription id = next_++;
  handlers_.emplace_back(id, std::move(handler));
  return id;
}

void RemoteConfigService::Unsubscribe(Subscription subscription) {
  std::erase_if(handlers_, [&](const auto& entry) { return entry.first == subscription; });
}

void RemoteConfigService::SignalUpdated() {
  // Handlers may subscribe or unsubscribe while the signal runs: walk a snapshot of the ids and
  // look each one up again before calling it.
  std::vector<Subscription> ids;
  ids.reserve(handlers_.size());
  for (const auto& entry : handlers_) ids.push_back(entry.first);
  for (const Subscription id : ids) {
    const auto it = std::find_if(handlers_.begin(), handlers_.end(),
                                 [&](const auto& entry) { return entry.first == id; });
    if (it == handlers_.end()) continue;
    const UpdateHandler handler = it->second;  // a copy: the handler may unsubscribe itself
    handler();
  }
}

namespace {
std::unique_ptr<RemoteConfigService>& Installed() {
  static std::unique_ptr<RemoteConfigService> service = std::make_unique<SandboxRemoteConfig>();
  return service;
}
}  // namespace

RemoteConfigService& RemoteConfig() {
  return *Installed();
}

void InstallRemoteConfig(std::unique_ptr<RemoteConfigService> service) {
  Installed() = service ? std::move(service) : std::make_unique<SandboxRemoteConfig>();
}

}  // namespace engine
