/*
 * Fills the engine's service slots at start-up and empties them before exit. Settings come from
 * three places: the environment for the sandboxes, the persistent folder for files that must last,
 * and the leaderboard settings for analytics. The advertising, push and share services come from
 * engine::build, while the others are made here directly. RunGame calls the removal while the
 * engine still exists, since the services' threads must stop first.
 */
#include "app/platform_services.h"

#include <cstdlib>
#include <string>

#include "art/house_ads.h"
#include "engine/core/app_info.h"
#include "engine/core/log.h"
#include "engine/services/ad_network.h"
#include "engine/services/analytics_sink.h"
#include "engine/services/apple_sign_in.h"
#include "engine/services/credential_store.h"
#include "engine/services/purchase_store.h"
#include "engine/services/push_notifications.h"
#include "engine/services/share.h"
#include "engine/services/social_network.h"
#include "online/analytics_upload.h"
#include "platform/build_choice.h"
#include "platform/sandbox/apple_sign_in_sandbox.h"
#include "platform/sandbox/purchase_store_sandbox.h"
#include "platform/sandbox/social_network_sandbox.h"
#include "platform/secrets/keyring_credentials.h"
#include "services/ad_controller.h"

namespace app {

namespace {

// A number from the environment within [low, high]; the fallback when unset or unreadable.
double FromEnvironment(const char* name, double fallback, double low, double high) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  // strtod stops at the first character it can't use, so anything left over, as in "0.5s", refuses
  // the whole text. A value out of range is replaced by the fallback, not moved to the nearest
  // limit.
  if (*end != '\0' || value < low || value > high) {
    engine::Log::Warning(std::string(name) + " is not a number from " + std::to_string(low) +
                         " to " + std::to_string(high) + "; using " + std::to_string(fallback));
    return fallback;
  }
  return value;
}

}  // namespace

void InstallPlatformServices(engine::Engine& engine, const online::LeaderboardSettings& leaderboard,
                             bool window) {
  const std::filesystem::path folder = engine::AppInfo::PersistentFolder();

  engine::SandboxStoreOptions store;
  const char* catalogue = std::getenv("ORVANTA_STORE_CATALOGUE");
  // A variable that is set but empty counts as unset. The default path is joined at compile time,
  // so ORVANTA_DATA_DIR must be a string literal.
  store.catalogueFile =
      catalogue && *catalogue ? catalogue : ORVANTA_DATA_DIR "/store_catalogue.json";
  store.accountFile = folder / "sandbox_store_account.json";
  engine::InstallPurchaseStore(std::make_unique<engine::SandboxPurchaseStore>(store));

  art::RegisterHouseAds();
  engine::SandboxAdOptions ads;
  // The defaults of SandboxAdOptions serve as the fallbacks, so an unset variable leaves its field
  // unchanged.
  ads.fillRate = FromEnvironment("ORVANTA_AD_FILL_RATE", ads.fillRate, 0, 1);
  ads.loadSeconds = FromEnvironment("ORVANTA_AD_LOAD_SECONDS", ads.loadSeconds, 0, 600);
  ads.videoSeconds =
      static_cast<float>(FromEnvironment("ORVANTA_VIDEO_SECONDS", ads.videoSeconds, 1, 600));
  engine::InstallAdNetwork(engine::build::MakeAdNetwork(ads));
  engine::InstallPushNotifications(engine::build::MakePushNotifications());
  // No social network on this machine: its sandbox shows a sign-in sheet with test accounts.
  engine::InstallSocialNetwork(std::make_unique<engine::SandboxSocialNetwork>());
  engine::InstallAppleSignIn(std::make_unique<engine::SandboxAppleSignIn>());
  engine::InstallCredentials(engine::MakeDesktopCredentials((folder / "credentials").string()));

  // Analytics shares the leaderboard's address and keys. Without an address nothing is installed
  // here, and the sink already in place stays.
  if (!leaderboard.baseUrl.empty()) {
    online::AnalyticsUploadOptions analytics;
    analytics.baseUrl = leaderboard.baseUrl;
    analytics.publicKey = leaderboard.publicKey;
    analytics.privateKey = leaderboard.privateKey;
    analytics.queueFile = folder / "analytics_queue.jsonl";
    online::InstallHttpAnalytics(engine, analytics);
  }

  engine::InstallShare(engine::build::MakeShare(folder, window));
}

void RemovePlatformServices() {
  // The advertisements are dropped first, while the network they were loaded from is still
  // installed.
  VelController::VelAdController::Instance().ForgetAdvertisements();
  engine::InstallAdNetwork(nullptr);
  engine::InstallPushNotifications(nullptr);
  engine::InstallPurchaseStore(nullptr);
  engine::InstallAnalytics(nullptr);
  engine::InstallShare(nullptr);
  engine::InstallSocialNetwork(nullptr);
  engine::InstallAppleSignIn(nullptr);
}

}  // namespace app
