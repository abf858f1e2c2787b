/*
 * Keeps one in-memory copy of the tunable values and refreshes it from the remote-configuration
 * service. Configure fills the copy with defaults, subscribes to updates and runs ReadSettings,
 * which overwrites the fields and then raises the update event. The getters only return that copy,
 * so they never contact the service. The Settings functions supply the key and default that both
 * steps use.
 */
#include "config/remote_settings.h"

#include "config/event_manager.h"
#include "config/version_compare.h"
#include "engine/core/app_info.h"
#include "engine/services/remote_config.h"
#include "model/player_preferences.h"

#if !defined(ORVANTA_PACKAGE_ID) || !defined(ORVANTA_SUPPORT_EMAIL)
#error "the build supplies ORVANTA_PACKAGE_ID and ORVANTA_SUPPORT_EMAIL for the settings"
#endif

namespace VelModel {

namespace {

// The values in effect: plain statics, main thread only.
struct Values {
  std::int32_t InterstitialAdInterval = 0;
  std::int32_t OfflinePlayers = 0;
  std::string PlayStoreURL;
  float PlayStoreGameVersion = 0.0f;
  std::int32_t ReviewPromptIntervalInDays = 0;
  std::int32_t ReviewWinCount = 0;
  std::string LeaderboardLevels;
  std::int32_t LevelProgressReward = 0;
  std::string ContactEmail;
  std::string ContactSubject;
  std::int32_t VideoAdReward = 0;
};

Values values;
// Keeps a second Configure from subscribing twice; only ResetForTests clears it.
bool configured = false;
// Bumped by every Configure after a reset, so that a subscription of an earlier one is inert.
int generation = 0;

// The k-th of the 100 level thresholds is 200k + 25k(k - 1): "200:450:750:...:267500".
std::string DefaultLevelThresholds() {
  std::string text;
  for (int k = 1; k <= 100; ++k) {
    // The separator goes before each entry but the first, so the text has no trailing colon. For k
    // = 3 the entry is 600 + 150 = 750.
    if (k > 1) text += ':';
    text += std::to_string(200 * k + 25 * k * (k - 1));
  }
  return text;
}

template <class T>
using Setting = VelRemoteSettings::VelSetting<T>;

// The overload is picked by the setting's value type, so ReadSettings makes the same call for each
// field, whatever getter of the service lies behind it.
std::int32_t Read(const engine::RemoteConfigService& rc, const Setting<std::int32_t>& s) {
  return rc.GetInt(s.Key, s.Default);
}
float Read(const engine::RemoteConfigService& rc, const Setting<float>& s) {
  return rc.GetFloat(s.Key, s.Default);
}
std::string Read(const engine::RemoteConfigService& rc, const Setting<std::string>& s) {
  return rc.GetString(s.Key, s.Default);
}

}  // namespace

using S = VelRemoteSettings::Settings;

// Each of these functions holds its setting in a local static, built on the first call, so the
// returned reference stays valid while the program runs.
const Setting<std::int32_t>& S::InterstitialAdInterval() {
  static const Setting<std::int32_t> s("InterstitialAdInterval", 5);
  return s;
}
const Setting<std::int32_t>& S::OfflinePlayers() {
  static const Setting<std::int32_t> s("OfflinePlayers", 6);
  return s;
}
const Setting<std::string>& S::PlayStoreURL() {
  static const Setting<std::string> s(
      "PlayStoreURL", std::string("market://details?id=") + ORVANTA_PACKAGE_ID + "&hl=en");
  return s;
}
const Setting<float>& S::PlayStoreGameVersion() {
  // Against this default an installed 1.0.9 counts as older and 1.1.0 does not.
  static const Setting<float> s("PlayStoreGameVersion", 1.1f);
  return s;
}
const Setting<std::int32_t>& S::ReviewPromptIntervalInDays() {
  static const Setting<std::int32_t> s("ReviewPromptIntervalInDays", 7);
  return s;
}
const Setting<std::int32_t>& S::ReviewWinCount() {
  static const Setting<std::int32_t> s("ReviewWinCount", 1);
  return s;
}
const Setting<std::string>& S::LeaderboardLevels() {
  // The threshold text is built once, on the first call, and then reused as the default of every
  // read.
  static const Setting<std::string> s("LeaderboardLevels", DefaultLevelThresholds());
  return s;
}
const Setting<std::int32_t>& S::LevelProgressReward() {
  static const Setting<std::int32_t> s("LevelProgressReward", 100);
  return s;
}
const Setting<std::string>& S::ContactEmail() {
  // The remote key differs from the function's name here and in ContactSubject; renaming the
  // function must leave the key as it is.
  static const Setting<std::string> s("CUEmail", ORVANTA_SUPPORT_EMAIL);
  return s;
}
const Setting<std::string>& S::ContactSubject() {
  static const Setting<std::string> s("CUSubject", "Orvanta: Feedback");
  return s;
}
const Setting<std::int32_t>& S::VideoAdReward() {
  static const Setting<std::int32_t> s("VideoAdReward", 500);
  return s;
}

void VelRemoteSettings::Configure() {
  if (configured) return;
  values.InterstitialAdInterval = S::InterstitialAdInterval().Default;
  values.OfflinePlayers = S::OfflinePlayers().Default;
  values.PlayStoreURL = S::PlayStoreURL().Default;
  values.PlayStoreGameVersion = S::PlayStoreGameVersion().Default;
  values.ReviewPromptIntervalInDays = S::ReviewPromptIntervalInDays().Default;
  values.ReviewWinCount = S::ReviewWinCount().Default;
  values.LeaderboardLevels = S::LeaderboardLevels().Default;
  values.LevelProgressReward = S::LevelProgressReward().Default;
  values.ContactEmail = S::ContactEmail().Default;
  values.ContactSubject = S::ContactSubject().Default;
  values.VideoAdReward = S::VideoAdReward().Default;

  // The callback holds its own number by value. The first Configure takes 1, a reset moves the
  // counter to 2 and the next Configure takes 3, so the callback holding 1 no longer matches and
  // does nothing.
  const int mine = ++generation;
  engine::RemoteConfig().Subscribe([mine] {
    if (mine == generation) ReadSettings();
  });
  // Picks up what the service already holds; with the subscription alone, the defaults would stay
  // until the next update. This also raises the update event once during configuration.
  ReadSettings();
  // The review prompt's tuning is ours; the preferences read it through this source.
  VelModel::VelPlayerPreferences::Reviews::SetRulesSource([] {
    // Goes through the getters on each call instead of capturing numbers, so a refresh changes the
    // rules without registering the source again.
    return VelModel::VelReviewRules{ReviewWinCount(), ReviewPromptIntervalInDays()};
  });
  configured = true;
}

void VelRemoteSettings::ReadSettings() {
  // Always the built-in default for a missing key, never the current value: a key dropped from
  // a later refresh must not keep an earlier refresh's value.
  const engine::RemoteConfigService& rc = engine::RemoteConfig();
  values.InterstitialAdInterval = Read(rc, S::InterstitialAdInterval());
  values.OfflinePlayers = Read(rc, S::OfflinePlayers());
  values.PlayStoreURL = Read(rc, S::PlayStoreURL());
  values.PlayStoreGameVersion = Read(rc, S::PlayStoreGameVersion());
  values.ReviewPromptIntervalInDays = Read(rc, S::ReviewPromptIntervalInDays());
  values.ReviewWinCount = Read(rc, S::ReviewWinCount());
  values.LeaderboardLevels = Read(rc, S::LeaderboardLevels());
  values.LevelProgressReward = Read(rc, S::LevelProgressReward());
  values.ContactEmail = Read(rc, S::ContactEmail());
  values.ContactSubject = Read(rc, S::ContactSubject());
  values.VideoAdReward = Read(rc, S::VideoAdReward());

  // Raised after all fields are assigned, so a handler sees one complete set. It is raised even if
  // no value changed; without a bus the values are still updated and only the notice is dropped.
  if (EventManager::IsAvailable()) EventManager::TriggerEvent(HasUpdatesEvent);
}

// Reads nothing itself: new values reach the getters through the subscription made in Configure,
// so callers should wait for the update event rather than read straight after this call.
void VelRemoteSettings::ForceUpdate() {
  engine::RemoteConfig().RequestRefresh();
}

// Before Configure the published version is 0, and no version is older than that, so the answer is
// false.
bool VelRemoteSettings::IsNewVersionAvailable() {
  return IsOlderThanPublished(engine::AppInfo::Version(), values.PlayStoreGameVersion);
}

// Raising the generation is what disarms the earlier callback, which the service still holds. The
// Settings statics stay built, since they are constant.
void VelRemoteSettings::ResetForTests() {
  values = Values{};
  configured = false;
  ++generation;
  VelModel::VelPlayerPreferences::Reviews::SetRulesSource({});
}

std::int32_t VelRemoteSettings::InterstitialAdInterval() {
  return values.InterstitialAdInterval;
}
std::int32_t VelRemoteSettings::OfflinePlayers() {
  return values.OfflinePlayers;
}
// Refers to the live field, which the next ReadSettings assigns over; copy the text if it must
// outlast a refresh. The same holds for the other string getters.
const std::string& VelRemoteSettings::PlayStoreURL() {
  return values.PlayStoreURL;
}
float VelRemoteSettings::PlayStoreGameVersion() {
  return values.PlayStoreGameVersion;
}
std::int32_t VelRemoteSettings::ReviewPromptIntervalInDays() {
  return values.ReviewPromptIntervalInDays;
}
std::int32_t VelRemoteSettings::ReviewWinCount() {
  return values.ReviewWinCount;
}
const std::string& VelRemoteSettings::LeaderboardLevels() {
  return values.LeaderboardLevels;
}
std::int32_t VelRemoteSettings::LevelProgressReward() {
  return values.LevelProgressReward;
}
const std::string& VelRemoteSettings::ContactEmail() {
  return values.ContactEmail;
}
const std::string& VelRemoteSettings::ContactSubject() {
  return values.ContactSubject;
}
std::int32_t VelRemoteSettings::VideoAdReward() {
  return values.VideoAdReward;
}

}  // namespace VelModel
