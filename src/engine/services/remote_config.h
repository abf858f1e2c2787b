// The remote-configuration service the game takes its tunable values from: typed reads by key
// with the caller's default, an update signal, and a request to fetch a fresh set now. One
// service is installed at start-up; until then an empty set answers with the callers' defaults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Backends implement the reads and the fetch; the update signal is shared. Everything except
// construction is used on the main thread: a backend that fetches in the background completes
// on the main thread (as the HTTP client does) and signals from there.
class RemoteConfigService {
 public:
  using UpdateHandler = std::function<void()>;
  using Subscription = std::uint64_t;

  RemoteConfigService() = default;
  virtual ~RemoteConfigService() = default;
  RemoteConfigService(const RemoteConfigService&) = delete;
  RemoteConfigService& operator=(const RemoteConfigService&) = delete;

  // Values of the set in effect. A missing key, or a value that does not convert to the type
  // asked for, gives the caller's default.
  virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const = 0;
  virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
  virtual bool HasKey(std::string_view key) const = 0;

  // Asks for a fresh set now. Once it has arrived and replaced the set in effect, the update
  // signal follows on the main thread. A failed fetch keeps the current set and signals nothing;
  // reporting it is the backend's business, never the game's.
  virtual void RequestRefresh() = 0;

  // The update signal: handlers run in the order they subscribed, each time a refreshed set has
  // taken effect. A handler removed while the signal runs is not called any more.
  Subscription Subscribe(UpdateHandler handler);
  void Unsubscribe(Subscription subscription);
  std::size_t SubscriberCount() const { return handlers_.size(); }

 protected:
  void SignalUpdated();

 private:
  std::vector<std::pair<Subscription, UpdateHandler>> handlers_;
  Subscription next_ = 1;
};

// The installed service; an empty set until another is installed.
RemoteConfigService& RemoteConfig();
// Replaces the installed service (nullptr: back to the empty set). Subscriptions stay with
// the service they were made on, so install before anything subscribes.
void InstallRemoteConfig(std::unique_ptr<RemoteConfigService> service);

}  // namespace engine
