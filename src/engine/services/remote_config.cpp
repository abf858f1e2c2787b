#include "engine/services/remote_config.h"

#include <algorithm>

#include "engine/core/main_thread.h"
#include "engine/services/service_slot.h"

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

// What answers before a service is installed: an empty set, so every read gives the caller's
// default; a fetch completes in the next main-thread drain with the same empty set.
class EmptyRemoteConfig final : public RemoteConfigService {
 public:
  ~EmptyRemoteConfig() override { *self_ = nullptr; }
  std::int32_t GetInt(std::string_view, std::int32_t defaultValue) const override {
    return defaultValue;
  }
  float GetFloat(std::string_view, float defaultValue) const override { return defaultValue; }
  std::string GetString(std::string_view, std::string_view defaultValue) const override {
    return std::string(defaultValue);
  }
  bool HasKey(std::string_view) const override { return false; }
  void RequestRefresh() override {
    MainThread().Post([self = self_] {
      if (EmptyRemoteConfig* service = *self) service->SignalUpdated();
    });
  }

 private:
  std::shared_ptr<EmptyRemoteConfig*> self_ = std::make_shared<EmptyRemoteConfig*>(this);
};

ServiceSlot<RemoteConfigService>& Installed() {
  static ServiceSlot<RemoteConfigService> slot(StandIn<RemoteConfigService, EmptyRemoteConfig>);
  return slot;
}

}  // namespace

RemoteConfigService& RemoteConfig() {
  return Installed().Get();
}

void InstallRemoteConfig(std::unique_ptr<RemoteConfigService> service) {
  Installed().Install(std::move(service));
}

}  // namespace engine
