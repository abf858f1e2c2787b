// The game's remotely tunable values: each setting's remote key and built-in default, the values
// in effect, and the check for a newer published version.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace VelModel {

// Static. Configure once at start-up (the main menu does); each time the remote-configuration
// service signals an update every value is read again, a key the update lacks falling back to
// its built-in default, and "VelRSDidUpdateSettings" is raised on the event bus when a bus has
// been located. Main thread only. Before Configure every value is zero or empty.
class VelRemoteSettings {
 public:
  template <class T>
  struct VelSetting {
    VelSetting(std::string key, T value) : Key(std::move(key)), Default(std::move(value)) {}
    std::string Key;
    T Default;
  };

  // One setting per value, built on first use.
  struct Settings {
    static const VelSetting<std::int32_t>& InterstitialAdInterval();
    static const VelSetting<std::int32_t>& OfflinePlayers();
    static const VelSetting<std::string>& PlayStoreURL();
    static const VelSetting<float>& PlayStoreGameVersion();
    static const VelSetting<std::int32_t>& ReviewPromptIntervalInDays();
    static const VelSetting<std::int32_t>& ReviewWinCount();
    static const VelSetting<std::string>& LeaderboardLevels();
    static const VelSetting<std::int32_t>& LevelProgressReward();
    static const VelSetting<std::string>& ContactEmail();
    static const VelSetting<std::string>& ContactSubject();
    static const VelSetting<std::int32_t>& VideoAdReward();
  };

  static constexpr std::string_view HasUpdatesEvent = "VelRSDidUpdateSettings";

  // Takes the defaults, subscribes to the service's updates and reads what it holds. Only the
  // first call does anything.
  static void Configure();
  // Asks the remote-configuration service for a fresh set now.
  static void ForceUpdate();
  // The installed version (engine::AppInfo::Version()) is older than PlayStoreGameVersion, by
  // the rule of IsOlderThanPublished.
  static bool IsNewVersionAvailable();

  static std::int32_t InterstitialAdInterval();
  static std::int32_t OfflinePlayers();
  static const std::string& PlayStoreURL();
  static float PlayStoreGameVersion();
  static std::int32_t ReviewPromptIntervalInDays();
  static std::int32_t ReviewWinCount();
  static const std::string& LeaderboardLevels();
  static std::int32_t LevelProgressReward();
  static const std::string& ContactEmail();
  static const std::string& ContactSubject();
  static std::int32_t VideoAdReward();

  // Tests only: back to not configured with every value cleared. A subscription made earlier
  // stays with its service but no longer reads anything.
  static void ResetForTests();

 private:
  static void ReadSettings();
};

}  // namespace VelModel
