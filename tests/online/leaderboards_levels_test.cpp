// Experience and levels: the XP of each event, awards and the one-step level advance, the level
// computed from the XP total, target XP, and the threshold list read from the remote settings.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/event_manager.h"
#include "config/remote_settings.h"
#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/services/key_value_store.h"
#include "engine/services/memory_store.h"
#include "model/experience_events.h"
#include "model/player_preferences.h"
#include "online/leaderboards.h"
#include "platform/sandbox/remote_config_sandbox.h"

namespace {

using engine::LogLevel;
using VelController::VelLeaderboards;
using VelModel::VelLeaderboardExtension;
using VelModel::VelLEvents;
using VelModel::VelPlayerPreferences;
using VelModel::VelRemoteSettings;
using Thresholds = std::vector<std::int32_t>;

constexpr const char* kConversionLog = "Int to string convetsion exception";

// These tests fetch no player record, so an award changes only the preferences and no HTTP client
// is installed. The settings start unconfigured, which lets a test choose between the default list
// and none.
class LevelsTest : public ::testing::Test {
 protected:
  LevelsTest() {
    engine::Log::SetEchoToStandardError(false);
    engine::InstallStore(std::make_unique<engine::MemoryStore>());
    auto service = std::make_unique<engine::SandboxRemoteConfig>();
    sandbox = service.get();
    engine::InstallRemoteConfig(std::move(service));
    VelRemoteSettings::ResetForTests();
    VelLeaderboards::ResetForTests();
    engine.CreateRoot("Events").AddComponent<EventManager>();
  }
  ~LevelsTest() override {
    // The shared object goes first, while the engine and its event bus still stand, because it has
    // a listener to take back.
    VelLeaderboards::ResetForTests();
    VelRemoteSettings::ResetForTests();
    engine::InstallRemoteConfig(nullptr);
    engine::Log::SetEchoToStandardError(true);
  }

  // The shared object with the built-in threshold list.
  VelLeaderboards& WithDefaultLevels() {
    // Has to come before the shared object is first asked for: without it that object starts with
    // no threshold list.
    VelRemoteSettings::Configure();
    return VelLeaderboards::Shared();
  }
  // A settings refresh whose only key is the threshold list.
  void RefreshLevels(const std::string& text) {
    // The text is pasted between JSON quotes as it is, so a tab must be passed as an escape. A
    // failed ASSERT leaves only this helper, and the test goes on.
    ASSERT_TRUE(sandbox->RefreshFromJson("{\"LeaderboardLevels\":\"" + text + "\"}"));
  }
  static void SetPlayer(int xp, int level) {
    VelPlayerPreferences::SetPlayerXP(xp);
    VelPlayerPreferences::SetPlayerLevel(level);
    // Cleared so that a flag found set afterwards comes from the call being tested.
    VelPlayerPreferences::Leaderboards::SetDisplayProgress(false);
  }

  engine::LogCapture log;
  engine::Engine engine;
  engine::HeadlessRunner run{engine};
  engine::SandboxRemoteConfig* sandbox = nullptr;
};

TEST(ExperienceEvents, XPOfEachEvent) {
  // Indexed by the event's numeric value, so reordering the events would move the awards checked
  // here.
  const std::int32_t expected[] = {30, 15, 15, 5, 50, 100, 150, 300, 700, 200, 30, 30, 30, 50};
  for (int value = 0; value < 14; ++value)
    EXPECT_EQ(VelLeaderboardExtension::XP(static_cast<VelLEvents>(value)), expected[value])
        << VelModel::VelLEventsName(static_cast<VelLEvents>(value));
  for (int value : {14, 15, 200, 255})
    EXPECT_EQ(VelLeaderboardExtension::XP(static_cast<VelLEvents>(value)), 0) << value;
}

TEST_F(LevelsTest, DefaultListHoldsAHundredThresholds) {
  const VelLeaderboards& shared = WithDefaultLevels();
  ASSERT_TRUE(shared.levels.has_value());
  ASSERT_EQ(shared.levels->size(), 100u);
  // Entry n - 1 is the total at which level n ends: 25 * 1 * 8 = 200 for the first, 25 * 2 * 9 =
  // 450 for the second.
  for (int n = 1; n <= 100; ++n) EXPECT_EQ((*shared.levels)[n - 1], 25 * n * (n + 7)) << n;
  EXPECT_EQ(shared.levels->front(), 200);
  EXPECT_EQ(shared.levels->back(), 267500);
}

TEST_F(LevelsTest, LevelAndTargetFromTheXPTotal) {
  VelLeaderboards& shared = WithDefaultLevels();
  struct Case {
    int xp, level, target;
  };
  // At INT_MAX the fallback target stops at the largest int.
  const Case cases[] = {
      {0, 1, 200},           {199, 1, 200},         {200, 2, 450},           {449, 2, 450},
      {450, 3, 750},         {262349, 99, 262350},  {262350, 100, 267500},   {267499, 100, 267500},
      {267500, 101, 268500}, {400000, 101, 401000}, {INT_MAX, 101, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xp);
    SetPlayer(c.xp, 1);
    shared.ComputePlayerLevel();
    EXPECT_EQ(VelPlayerPreferences::PlayerLevel(), c.level);
    EXPECT_EQ(shared.GetTargetXPForLevel(VelPlayerPreferences::PlayerLevel()), c.target);
    // Catching up from the total does not raise the progress flag, whereas a level gained by an
    // award does.
    EXPECT_FALSE(VelPlayerPreferences::Leaderboards::DisplayProgress());
  }
  SetPlayer(5000, 1);
  // These levels have no entry in the list, so the target falls back to 5000 + 1000.
  for (int level : {0, -1, 101, INT_MAX}) EXPECT_EQ(shared.GetTargetXPForLevel(level), 6000);
}

TEST_F(LevelsTest, AnAwardAdvancesOneLevelAtMost) {
  VelLeaderboards& shared = WithDefaultLevels();
  // 440 + 2000 passes five thresholds, 450 to 1950, yet the award moves the level only from 2 to
  // 3. The rest of the climb is left to ComputePlayerLevel.
  SetPlayer(440, 2);
  shared.RewardPoints(2000);
  EXPECT_EQ(VelPlayerPreferences::PlayerXP(), 2440);
  EXPECT_EQ(VelPlayerPreferences::PlayerLevel(), 3);
  EXPECT_TRUE(VelPlayerPreferences::Leaderboards::DisplayProgress());

  VelPlayerPreferences::Leaderboards::SetDisplayProgress(false);
  shared.ComputePlayerLevel();
  EXPECT_EQ(VelPlayerPreferences::PlayerLevel(), 7);  // 2440 is below the seventh, 2450
  EXPECT_FALSE(VelPlayerPreferences::Leaderboards::DisplayProgress());
}

TEST_F(LevelsTest, AwardsAndLevelSteps) {
  VelLeaderboards& shared = WithDefaultLevels();
  struct Case {
    const char* what;
    int xp, level, reward;
    int expectedXP, expectedLevel;
    bool flag;
  };
  // An award looks only at the threshold of the present level, so 0, -3 and 101, which have none,
  // stay put while XP still grows. A reward of zero or less changes nothing, and a sum past
  // INT_MAX stops there instead of overflowing.
  const Case cases[] = {
      {"below the threshold", 150, 1, 49, 199, 1, false},
      {"reaching it exactly", 150, 1, 50, 200, 2, true},
      {"level 0 never rises", 150, 0, 5000, 5150, 0, false},
      {"negative level never rises", 150, -3, 5000, 5150, -3, false},
      {"the last level", 267000, 100, 600, 267600, 101, true},
      {"beyond the list", 267600, 101, 30, 267630, 101, false},
      {"zero reward", 199, 1, 0, 199, 1, false},
      {"negative reward", 199, 1, -30, 199, 1, false},
      {"most negative reward", 199, 1, INT_MIN, 199, 1, false},
      {"total stops at the largest int", INT_MAX - 10, 101, 100, INT_MAX, 101, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetPlayer(c.xp, c.level);
    shared.RewardPoints(c.reward);
    EXPECT_EQ(VelPlayerPreferences::PlayerXP(), c.expectedXP);
    EXPECT_EQ(VelPlayerPreferences::PlayerLevel(), c.expectedLevel);
    EXPECT_EQ(VelPlayerPreferences::Leaderboards::DisplayProgress(), c.flag);
  }
  EXPECT_EQ(shared.LocalPlayer(), nullptr);
  EXPECT_TRUE(log.Lines().empty());
}

// Every level gained is owed its reward until the menu pays it, however it was gained: one step
// per award, several awards in a row, or the catch-up from the XP total.
TEST_F(LevelsTest, EveryLevelGainedIsOwedItsRewardUntilPaid) {
  VelLeaderboards& shared = WithDefaultLevels();
  EXPECT_EQ(VelPlayerPreferences::LevelRewardsOwed(), 0);  // a new player at level 1
  // 250 passes the first threshold, 200, so level 2 is reached. The count owed is the level less
  // the last one paid, which starts at 1 for a new player.
  shared.RewardPoints(250);
  EXPECT_EQ(VelPlayerPreferences::LevelRewardsOwed(), 1);
  shared.RewardPoints(300);  // 550: level 3 before any menu was seen
  EXPECT_EQ(VelPlayerPreferences::PlayerLevel(), 3);
  EXPECT_EQ(VelPlayerPreferences::LevelRewardsOwed(), 2);
  shared.RewardPoints(2000);  // 2550: one step, then the catch-up to 8
  // 2550 is past the seventh threshold, 2450, and below the eighth, 3000: level 8, with 8 - 1 = 7
  // owed.
  shared.ComputePlayerLevel();
  EXPECT_EQ(VelPlayerPreferences::PlayerLevel(), 8);
  EXPECT_EQ(VelPlayerPreferences::LevelRewardsOwed(), 7);
  VelPlayerPreferences::SetLevelRewarded(8);
  EXPECT_EQ(VelPlayerPreferences::LevelRewardsOwed(), 0);
}

// A record kept before the paid level was written down: the levels below the stored one were
// paid by the panel of their time, the stored one too unless its panel is still pending.
TEST_F(LevelsTest, ARecordFromBeforeCountsItsPendingPanelAsOwed) {
  VelLeaderboards& shared = WithDefaultLevels();
  for (const bool pending : {false, true}) {
    SCOPED_TRACE(pending);
    // Each pass needs an empty store, or the second would find what the first one's award left.
    // The keys are then written directly, so no paid level is among them.
    engine::InstallStore(std::make_unique<engine::MemoryStore>());
    engine::Store().SetInt("level", 5);
    engine::Store().SetInt("xp", 1500);
    engine::Store().SetInt("displaylprogress", pending ? 1 : 0);
    EXPECT_EQ(VelPlayerPreferences::LevelRewardsOwed(), pending ? 1 : 0);
    // The total passes the fifth threshold, 1500, and the new level adds one reward to the one
    // pending or to none.
    shared.RewardPoints(500);  // 2000: level 6
    EXPECT_EQ(VelPlayerPreferences::PlayerLevel(), 6);
    EXPECT_EQ(VelPlayerPreferences::LevelRewardsOwed(), pending ? 2 : 1);
  }
}

TEST_F(LevelsTest, AwardsByEvent) {
  VelLeaderboards& shared = WithDefaultLevels();
  SetPlayer(100, 1);
  // Worth 700, so the total is 800. That is past the third threshold, 750, but the level still
  // moves by one only.
  shared.RewardPointsForEvent(VelLEvents::PurchasedChips500K);
  EXPECT_EQ(VelPlayerPreferences::PlayerXP(), 800);
  EXPECT_EQ(VelPlayerPreferences::PlayerLevel(), 2);
  shared.RewardPointsForEvent(static_cast<VelLEvents>(14));
  EXPECT_EQ(VelPlayerPreferences::PlayerXP(), 800);
  EXPECT_EQ(VelPlayerPreferences::PlayerLevel(), 2);
}

TEST_F(LevelsTest, WithoutThresholdsXPGrowsAndTheLevelStays) {
  VelLeaderboards& shared = VelLeaderboards::Shared();  // settings not configured: no list
  EXPECT_FALSE(shared.levels.has_value());
  SetPlayer(190, 1);
  // 220 would pass the first default threshold, 200, but there is no list to compare with. The
  // target is then the total plus 1000.
  shared.RewardPoints(30);
  EXPECT_EQ(VelPlayerPreferences::PlayerXP(), 220);
  EXPECT_EQ(VelPlayerPreferences::PlayerLevel(), 1);
  shared.ComputePlayerLevel();
  EXPECT_EQ(VelPlayerPreferences::PlayerLevel(), 1);
  EXPECT_EQ(shared.GetTargetXPForLevel(1), 1220);
}

TEST_F(LevelsTest, ThresholdListsFromASettingsRefresh) {
  VelLeaderboards& shared = WithDefaultLevels();
  struct Case {
    const char* text;
    Thresholds expected;
    std::size_t logLines;
  };
  // The text is split at colons and each piece gives one entry, even an empty one, so positions do
  // not shift: "1:2:" gives 1, 2, 0. Blanks around a number and a single sign are accepted. A
  // piece that cannot be read or does not fit 32 bits becomes 0 and logs one line.
  const Case cases[] = {
      {"200:abc:750", {200, 0, 750}, 1},
      {"200::750", {200, 0, 750}, 1},
      {" 12\\t: -3 :+7 ", {12, -3, 7}, 0},
      {"2147483647:2147483648:-2147483648:-2147483649", {INT_MAX, 0, INT_MIN, 0}, 2},
      {"1:2:", {1, 2, 0}, 1},
      {":", {0, 0}, 2},
      {"+:-:1 2:0x10:7.0:++1", {0, 0, 0, 0, 0, 0}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    log.Clear();
    RefreshLevels(c.text);
    ASSERT_TRUE(shared.levels.has_value());
    EXPECT_EQ(*shared.levels, c.expected);
    EXPECT_EQ(log.Count(LogLevel::Info, kConversionLog), c.logLines);
  }
}

TEST_F(LevelsTest, ShortListsKeepThePresentThresholds) {
  VelLeaderboards& shared = WithDefaultLevels();
  RefreshLevels("100:300");
  // One piece alone does not replace the list, whatever it holds. Even "abc" logs no conversion,
  // so it is turned away before its pieces are read.
  for (const char* text : {"500", "", "abc"}) {
    SCOPED_TRACE(text);
    RefreshLevels(text);
    EXPECT_EQ(*shared.levels, (Thresholds{100, 300}));
  }
  EXPECT_EQ(log.Count(LogLevel::Info, kConversionLog), 0u);
}

TEST_F(LevelsTest, LevelStopsAtTheFirstThresholdAboveTheTotal) {
  VelLeaderboards& shared = WithDefaultLevels();
  RefreshLevels("200:abc:750");
  SetPlayer(300, 1);
  shared.ComputePlayerLevel();
  EXPECT_EQ(VelPlayerPreferences::PlayerLevel(), 3);  // 300 >= 200, 300 >= 0, 300 < 750

  RefreshLevels("100:500:200");
  // The level can also go down: it is worked out anew from the total of 300, and the new list
  // turns level 3 into 2.
  shared.ComputePlayerLevel();
  EXPECT_EQ(VelPlayerPreferences::PlayerLevel(), 2);  // the lower 200 behind 500 is not reached
}

TEST_F(LevelsTest, ResetDropsTheSubscription) {
  WithDefaultLevels();
  EventManager* bus = EventManager::Instance();
  ASSERT_NE(bus, nullptr);
  EXPECT_EQ(bus->ListenerCount(VelRemoteSettings::HasUpdatesEvent), 1u);
  VelLeaderboards::ResetForTests();
  EXPECT_EQ(bus->ListenerCount(VelRemoteSettings::HasUpdatesEvent), 0u);
  RefreshLevels("1:2");  // must not reach the dropped object
  // The refresh came while no shared object existed; the new one still has the list, because it
  // takes it from the settings when created.
  EXPECT_EQ(VelLeaderboards::Shared().levels, (Thresholds{1, 2}));
}

}  // namespace
