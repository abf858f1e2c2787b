// The remote-configuration stand-in: a key/value set that tests and local runs replace from a
// JSON object, with fetches that complete on the main thread and signal the update like the
// real service.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/services/remote_config.h"
#include "platform/remote_config/remote_config_values.h"

namespace engine {

class SandboxRemoteConfig final : public RemoteConfigService {
 public:
  SandboxRemoteConfig() = default;
  ~SandboxRemoteConfig() override;

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
  float GetFloat(std::string_view key, float defaultValue) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  bool HasKey(std::string_view key) const override;

  // A refresh arriving now: the JSON object's keys replace the whole set and the update is
  // signalled. Text that is not a JSON object changes nothing, signals nothing, logs
  // "Sandbox remote configuration ignored a value that is not a JSON object" and gives false.
  bool RefreshFromJson(std::string_view jsonObject);

  // What the next fetch delivers (checked like RefreshFromJson, false when refused). Without
  // staged text a fetch delivers the set in effect again.
  bool StageJson(std::string_view jsonObject);
  // A fetch: completes in the next drain of the main-thread queue, where the staged set (if
  // any) takes effect and the update is signalled. Never completes after the sandbox is gone.
  void RequestRefresh() override;
  int RefreshRequests() const { return requests_.load(); }

 private:
  void Apply(RemoteConfigValues values);

  RemoteConfigValues values_;
  std::optional<RemoteConfigValues> staged_;
  std::atomic<int> requests_{0};
  std::shared_ptr<SandboxRemoteConfig*> self_ = std::make_shared<SandboxRemoteConfig*>(this);
};

}  // namespace engine
