// Remote settings: built-in defaults, refreshes and their fallback to defaults, the update event
// and the version check.
#include "config/remote_settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/event_manager.h"
#include "config/version_compare.h"
#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "model/player_preferences.h"
#include "platform/sandbox/remote_config_sandbox.h"

using namespace engine;
using VelModel::VelRemoteSettings;

namespace {

// A plain global, because the event callback is built from a free function that can hold no state
// of its own. SetUp zeroes it, so counts do not carry over between tests.
int g_updates = 0;
void CountUpdate() {
  ++g_updates;
}

// The settings and the installed service are reached through static calls and outlive any one
// test, so the fixture resets both around every test. No test may rely on what an earlier one
// configured.
class RemoteSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStandardError(false);
    auto service = std::make_unique<SandboxRemoteConfig>();
    // The raw pointer has to be taken before the move below gives the service away. The tests
    // drive the service through it, and use it only while the service is installed.
    sandbox = service.get();
    InstallRemoteConfig(std::move(service));
    VelRemoteSettings::ResetForTests();
    g_updates = 0;
  }
  void TearDown() override {
    // The settings are reset first, while the service they subscribed to is still installed.
    VelRemoteSettings::ResetForTests();
    InstallRemoteConfig(nullptr);
  }
  // A bus in the scene, located by subscribing the counter to the update event.
  void ListenOnABus() {
    // Adding the component is not enough: the bus counts as located only after StartListening has
    // looked for it. Tests that count updates therefore call this before Configure, or the update
    // raised by Configure would be missed.
    engine.CreateRoot("Events").AddComponent<EventManager>();
    EventManager::StartListening(VelRemoteSettings::HasUpdatesEvent,
                                 config::EventCallback(&CountUpdate));
  }
  Engine engine;
  HeadlessRunner run{engine};
  LogCapture log;
  SandboxRemoteConfig* sandbox = nullptr;
};

// The getters do not load defaults by themselves. Until Configure runs they give zero or an empty
// string, so callers must configure first.
TEST_F(RemoteSettingsTest, BeforeConfigureEverythingIsEmptyAfterItEveryBuiltInDefault) {
  EXPECT_EQ(VelRemoteSettings::VideoAdReward(), 0);
  EXPECT_EQ(VelRemoteSettings::LeaderboardLevels(), "");
  VelRemoteSettings::Configure();
  EXPECT_EQ(VelRemoteSettings::InterstitialAdInterval(), 5);
  EXPECT_EQ(VelRemoteSettings::OfflinePlayers(), 6);
  EXPECT_EQ(VelRemoteSettings::PlayStoreURL(),
            std::string("market://details?id=") + ORVANTA_PACKAGE_ID + "&hl=en");
  EXPECT_FLOAT_EQ(VelRemoteSettings::PlayStoreGameVersion(), 1.1f);
  EXPECT_EQ(VelRemoteSettings::ReviewPromptIntervalInDays(), 7);
  EXPECT_EQ(VelRemoteSettings::ReviewWinCount(), 1);
  EXPECT_EQ(VelRemoteSettings::LevelProgressReward(), 100);
  EXPECT_EQ(VelRemoteSettings::ContactEmail(), ORVANTA_SUPPORT_EMAIL);
  EXPECT_EQ(VelRemoteSettings::ContactSubject(), "Orvanta: Feedback");
  EXPECT_EQ(VelRemoteSettings::VideoAdReward(), 500);

  // The thresholds follow 200k + 25k(k - 1): k = 1 gives 200, k = 2 gives 400 + 50 = 450, and k =
  // 100 gives 20000 + 247500 = 267500. Searching backwards from position 0 is a test for the
  // prefix. 99 colons separate 100 numbers, with none at the end.
  const std::string& levels = VelRemoteSettings::LeaderboardLevels();
  EXPECT_EQ(levels.rfind("200:450:750:1100:1500:1950:2450:3000:", 0), 0u) << levels;
  EXPECT_TRUE(levels.ends_with(":267500")) << levels;
  EXPECT_EQ(std::count(levels.begin(), levels.end(), ':'), 99);
  EXPECT_EQ(levels.find(' '), std::string::npos);
  EXPECT_NE(levels.find(":71250:"), std::string::npos);  // k = 50: 10000 + 25 * 50 * 49 = 71250
}

// Numbers may arrive as strings, as "9" does for OfflinePlayers. The contact getters read CUEmail
// and CUSubject, so the ContactEmail entry is there to prove that a key named like the getter has
// no effect.
TEST_F(RemoteSettingsTest, RemoteValuesAreReadByTheirKeysAndOthersAreIgnored) {
  ASSERT_TRUE(sandbox->RefreshFromJson(R"({
    "InterstitialAdInterval": 3, "OfflinePlayers": "9", "PlayStoreURL": "market://x",
    "PlayStoreGameVersion": 2.5, "ReviewPromptIntervalInDays": 14, "ReviewWinCount": 4,
    "LeaderboardLevels": "10:20", "LevelProgressReward": 250,
    "CUEmail": "help@example.org", "CUSubject": "Hi", "VideoAdReward": 800,
    "ContactEmail": "wrong@example.org", "Unrelated": 1})"));
  VelRemoteSettings::Configure();  // takes what the service already holds at once
  EXPECT_EQ(VelRemoteSettings::InterstitialAdInterval(), 3);
  EXPECT_EQ(VelRemoteSettings::OfflinePlayers(), 9);
  EXPECT_EQ(VelRemoteSettings::PlayStoreURL(), "market://x");
  EXPECT_FLOAT_EQ(VelRemoteSettings::PlayStoreGameVersion(), 2.5f);
  EXPECT_EQ(VelRemoteSettings::ReviewPromptIntervalInDays(), 14);
  EXPECT_EQ(VelRemoteSettings::ReviewWinCount(), 4);
  EXPECT_EQ(VelRemoteSettings::LeaderboardLevels(), "10:20");
  EXPECT_EQ(VelRemoteSettings::LevelProgressReward(), 250);
  EXPECT_EQ(VelRemoteSettings::ContactEmail(), "help@example.org");
  EXPECT_EQ(VelRemoteSettings::ContactSubject(), "Hi");
  EXPECT_EQ(VelRemoteSettings::VideoAdReward(), 800);
}

// Each refresh replaces the whole set and is not merged into the last one. OfflinePlayers goes 2,
// 3 and then back to the built-in 6 once the key is gone, instead of staying at 3.
TEST_F(RemoteSettingsTest, AKeyMissingFromALaterRefreshFallsBackToItsDefault) {
  VelRemoteSettings::Configure();
  sandbox->RefreshFromJson(R"({"VideoAdReward": 800, "OfflinePlayers": 2})");
  EXPECT_EQ(VelRemoteSettings::VideoAdReward(), 800);
  sandbox->RefreshFromJson(R"({"OfflinePlayers": 3, "VideoAdReward": "lots"})");
  EXPECT_EQ(VelRemoteSettings::VideoAdReward(), 500);  // unreadable counts as missing
  EXPECT_EQ(VelRemoteSettings::OfflinePlayers(), 3);
  sandbox->RefreshFromJson("{}");
  EXPECT_EQ(VelRemoteSettings::OfflinePlayers(), 6);
}

// The review rules live in the player preferences but take their numbers from here. After the
// reset the win count is 1 again and not 3, so a refresh leaves nothing behind in the preferences.
TEST_F(RemoteSettingsTest, ReviewPromptRulesFollowTheRemoteValues) {
  using VelModel::VelPlayerPreferences;
  VelRemoteSettings::Configure();
  sandbox->RefreshFromJson(R"({"ReviewWinCount": 3, "ReviewPromptIntervalInDays": 2})");
  EXPECT_EQ(VelPlayerPreferences::Reviews::Rules().winCount, 3);
  EXPECT_EQ(VelPlayerPreferences::Reviews::Rules().promptIntervalInDays, 2);
  VelRemoteSettings::ResetForTests();
  EXPECT_EQ(VelPlayerPreferences::Reviews::Rules().winCount, 1);
}

// The bus listens before the first Configure, so that call's own update is counted as 1. A second
// subscription would show up twice: as a subscriber count of 2, and as a refresh that adds two
// updates instead of one.
TEST_F(RemoteSettingsTest, ConfigureTwiceSubscribesOnceAndReadsOnce) {
  ListenOnABus();
  VelRemoteSettings::Configure();
  VelRemoteSettings::Configure();
  EXPECT_EQ(sandbox->SubscriberCount(), 1u);
  EXPECT_EQ(g_updates, 1);
  sandbox->RefreshFromJson("{}");
  EXPECT_EQ(g_updates, 2);
}

// Here the bus is in the scene but nobody has looked for it yet, unlike in ListenOnABus. Raising
// the event must then do nothing, without a search and without a log line.
TEST_F(RemoteSettingsTest, TheUpdateEventIsRaisedOncePerRefreshOnlyOnceABusIsLocated) {
  engine.CreateRoot("Events").AddComponent<EventManager>();
  VelRemoteSettings::Configure();
  sandbox->RefreshFromJson(R"({"VideoAdReward": 700})");
  EXPECT_EQ(VelRemoteSettings::VideoAdReward(), 700);  // values change without a bus
  EXPECT_FALSE(EventManager::IsAvailable());           // and the bus is not searched for
  EXPECT_TRUE(log.Lines().empty());

  EventManager::StartListening(VelRemoteSettings::HasUpdatesEvent,
                               config::EventCallback(&CountUpdate));
  sandbox->RefreshFromJson("{}");
  sandbox->RefreshFromJson("{}");
  // Only the two refreshes after StartListening are counted; the earlier ones are not delivered
  // late.
  EXPECT_EQ(g_updates, 2);
}

TEST_F(RemoteSettingsTest, ForceUpdateFetchesAndTheFetchedSetTakesEffectOnTheMainThread) {
  ListenOnABus();
  VelRemoteSettings::Configure();
  // Drops the update that Configure raised, so the final count covers the fetch alone.
  g_updates = 0;
  sandbox->StageJson(R"({"InterstitialAdInterval": 9})");
  VelRemoteSettings::ForceUpdate();
  EXPECT_EQ(sandbox->RefreshRequests(), 1);
  // The request has been made, but the staged 9 waits for the next frame. Until then readers still
  // see the default of 5.
  EXPECT_EQ(VelRemoteSettings::InterstitialAdInterval(), 5);
  run.Frame();
  EXPECT_EQ(VelRemoteSettings::InterstitialAdInterval(), 9);
  EXPECT_EQ(g_updates, 1);
}

// The extreme versions 9999 and 0 keep the result independent of the version this build carries.
TEST_F(RemoteSettingsTest, NewVersionIsAvailableWhenThePublishedVersionIsAhead) {
  VelRemoteSettings::Configure();
  sandbox->RefreshFromJson(R"({"PlayStoreGameVersion": 9999})");
  EXPECT_TRUE(VelRemoteSettings::IsNewVersionAvailable());
  sandbox->RefreshFromJson(R"({"PlayStoreGameVersion": 0})");
  EXPECT_FALSE(VelRemoteSettings::IsNewVersionAvailable());
}

// The number of parts in the installed version picks the rule. "1.05" is a decimal below 1.1,
// while "1.10.0" is compared by parts, where 10 beats the 2 of 1.2. By the same rule 1.2.0 is
// older than 1.25, since 2 is less than 25. "1.1" must equal 1.1f although that float is slightly
// above 1.1 as a double, so both sides need the same precision.
TEST(VersionRule, InstalledAgainstPublished) {
  struct Case {
    const char* installed;
    float published;
    bool older;
  };
  const Case cases[] = {
      // a single decimal number, compared as one
      {"1.0", 1.1f, true},
      {"1.1", 1.1f, false},
      {"1.2", 1.1f, false},
      {"1", 1.1f, true},
      {"1.05", 1.1f, true},
      {"2", 1.5f, false},
      // three or more parts: numerically part by part, missing parts zero
      {"0.1.0", 1.1f, true},
      {"1.0.9", 1.1f, true},
      {"1.1.0", 1.1f, false},
      {"1.1.1", 1.1f, false},
      {"1.10.0", 1.2f, false},
      {"1.2.0", 1.25f, true},
      {"9.9.9", 10.0f, true},
      {"10.0.0", 9.0f, false},
      {"1.1.0.1", 1.1f, false},
      // unreadable versions never ask for an update
      {"", 9.0f, false},
      {"v1.2.3", 9.0f, false},
      {"1.2.3-beta", 9.0f, false},
      {"1..2", 9.0f, false},
      {"1.2.", 9.0f, false},
      {"0.1.0", -1.0f, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VelModel::IsOlderThanPublished(c.installed, c.published), c.older)
        << c.installed << " vs " << c.published;
}

}  // namespace
