// The remote configuration fetched over HTTP from the leaderboard service's configuration
// endpoint, and the start-up hook that installs it and refreshes it whenever the application
// comes back from the background.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/services/http.h"
#include "engine/services/remote_config.h"
#include "platform/remote_config/remote_config_values.h"

namespace engine {

class Engine;

// GETs "<base>/v1/config?publickey=K" through Http() and takes the JSON object it answers as
// the set in effect. A fetch that fails (no connection, an error status, a body that is not a
// JSON object) keeps the last good set, signals nothing and logs a warning. When fetches
// overlap, only an answer newer than the set in effect replaces it, so a slow old answer never
// undoes a fresher one. Main thread only.
class HttpRemoteConfig final : public RemoteConfigService {
 public:
  // An empty base URL leaves the service offline: refreshes do nothing and the built-in values
  // stay.
  HttpRemoteConfig(std::string_view baseUrl, std::string_view publicKey);
  ~HttpRemoteConfig() override;

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
  float GetFloat(std::string_view key, float defaultValue) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  bool HasKey(std::string_view key) const override;

  void RequestRefresh() override;

  // The configuration URL; "" while offline.
  const std::string& Url() const { return url_; }

 private:
  void Complete(std::uint64_t request, const HttpResponse& http);

  std::string url_;
  RemoteConfigValues values_;
  std::uint64_t lastRequest_ = 0;
  std::uint64_t applied_ = 0;  // the request whose answer is in effect
  bool warnedOffline_ = false;
  std::shared_ptr<HttpRemoteConfig*> self_ = std::make_shared<HttpRemoteConfig*>(this);
};

// Asks the installed remote configuration for a fresh set each time the application is
// resumed. Lives on a root node kept across scenes.
class RemoteConfigResumeRefresh final : public Component {
 protected:
  void OnPaused(bool paused) override;
};

// Start-up hook: installs an HttpRemoteConfig for the service, adds a kept root node with a
// RemoteConfigResumeRefresh, and asks for the first set. Call it before anything subscribes to
// the remote configuration (VelRemoteSettings::Configure), since subscriptions stay with the
// service they were made on.
HttpRemoteConfig& InstallHttpRemoteConfig(Engine& engine, std::string_view baseUrl,
                                          std::string_view publicKey);

}  // namespace engine
