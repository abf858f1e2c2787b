// Per-city statistics: loading and defaults, one finished hand, the merge of a restored copy,
// the singleton component, and the lobby's statistics panel.
#include "online/statistics.h"

#include <gtest/gtest.h>

#include <climits>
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
#include "engine/ui/text_view.h"
#include "model/player_preferences.h"
#include "online/leaderboards.h"
#include "online/statistic_view.h"

namespace {

using engine::LogLevel;
using VelController::VelLeaderboards;
using VelModel::VelCity;
using VelModel::VelPlayerPreferences;
using VelModel::VelStatisticData;
using VelModel::VelStatistics;
using VelModel::VelStatisticsLoader;
using VelModel::VelStatisticView;

std::string Text(const std::vector<VelStatisticData>& records) {
  return VelStatisticsLoader{records}.ToJson();
}

class StatisticsTest : public ::testing::Test {
 protected:
  StatisticsTest() {
    engine::Log::SetEchoToStandardError(false);
    engine::InstallStore(std::make_unique<engine::MemoryStore>());
    // No thresholds: XP is awarded, levels stay.
    VelModel::VelRemoteSettings::ResetForTests();
    VelLeaderboards::ResetForTests();
    VelStatistics::ResetForTests();
    engine.CreateRoot("Events").AddComponent<EventManager>();
  }
  ~StatisticsTest() override {
    VelLeaderboards::ResetForTests();
    VelStatistics::ResetForTests();
    engine::Log::SetEchoToStandardError(true);
  }

  VelStatistics& Create() { return engine.CreateRoot("Statistics").AddComponent<VelStatistics>(); }
  // A component started from six records with the given counters at London.
  VelStatistics& CreateWithLondon(int hands, int biggest, int total, int streak) {
    auto records = VelModel::DefaultStatistics();
    records[3] = {VelCity::London, "London", hands, biggest, total, streak};
    VelPlayerPreferences::SetStatistics(Text(records));
    return Create();
  }

  engine::LogCapture log;
  engine::Engine engine;
  engine::HeadlessRunner run{engine};
};

TEST_F(StatisticsTest, FreshInstallationStoresSixEmptyRecordsAndLogsOnce) {
  VelStatistics& stats = Create();
  EXPECT_EQ(VelStatistics::Instance(), &stats);
  EXPECT_EQ(stats.statistics, VelModel::DefaultStatistics());
  const std::string stored = VelPlayerPreferences::Statistics();
  EXPECT_EQ(stored, Text(VelModel::DefaultStatistics()));
  // A first start is expected: said once, and not as an error.
  EXPECT_EQ(log.Count(LogLevel::Info, "Failed to load statistics"), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error, "Failed to load statistics"), 0u);
  EXPECT_EQ(log.Count(LogLevel::Info, "VelStatistics::Save -- " + stored), 1u);
  EXPECT_FALSE(log.ContainsText("Failed to parse statistics"));  // empty text is silent
}

TEST_F(StatisticsTest, StoredTextWithoutRecordsFallsBackToDefaults) {
  for (const char* stored : {"{\"statistics\":[]}", "{}", "definitely not json"}) {
    SCOPED_TRACE(stored);
    VelStatistics::ResetForTests();
    log.Clear();
    VelPlayerPreferences::SetStatistics(stored);
    VelStatistics& stats = Create();
    EXPECT_EQ(stats.statistics, VelModel::DefaultStatistics());
    EXPECT_EQ(VelPlayerPreferences::Statistics(), Text(VelModel::DefaultStatistics()));
    EXPECT_EQ(log.Count(LogLevel::Warning, "Failed to parse statistics"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, "Failed to load statistics"), 1u);
  }
}

TEST_F(StatisticsTest, StoredRecordsAreKeptWhateverTheirNumber) {
  const std::vector<VelStatisticData> two = {{VelCity::LasVegas, "LasVegas", 3, 40, 90, 1},
                                             {VelCity::Singapore, "Singapore", 1, 0, 0, 0}};
  VelPlayerPreferences::SetStatistics(Text(two));
  VelStatistics& stats = Create();
  EXPECT_EQ(stats.statistics, two);
  EXPECT_TRUE(log.Lines().empty());

  // Cities beyond the records are ignored, with no experience either.
  stats.GameDidFinish(VelCity::France, true, 100);
  EXPECT_EQ(stats.statistics, two);
  EXPECT_EQ(VelPlayerPreferences::PlayerXP(), 0);
  EXPECT_EQ(stats.GetStatistic(VelCity::France), VelStatisticData{});
  EXPECT_EQ(stats.GetStatistic(VelCity::Singapore), two[1]);
}

TEST_F(StatisticsTest, FinishedHandsUpdateTheCityAndAwardExperience) {
  VelStatistics& stats = Create();
  struct Hand {
    bool hasWon;
    int chipsWon;
    VelStatisticData expected;  // London afterwards
    int xp;                     // total afterwards
  };
  const Hand hands[] = {
      {true, 300, {VelCity::London, "London", 1, 300, 300, 1}, 30},
      {true, -200, {VelCity::London, "London", 2, 300, 500, 2}, 60},   // the size counts
      {true, 0, {VelCity::London, "London", 3, 300, 500, 3}, 90},      // a push extends
      {false, 500, {VelCity::London, "London", 4, 300, 500, 0}, 105},  // nothing won
      {true, 900, {VelCity::London, "London", 5, 900, 1400, 1}, 135},
  };
  for (const Hand& hand : hands) {
    SCOPED_TRACE(hand.chipsWon);
    stats.GameDidFinish(VelCity::London, hand.hasWon, hand.chipsWon);
    EXPECT_EQ(stats.GetStatistic(VelCity::London), hand.expected);
    EXPECT_EQ(VelPlayerPreferences::PlayerXP(), hand.xp);
    EXPECT_EQ(VelPlayerPreferences::Statistics(), Text(stats.statistics));
  }
  EXPECT_EQ(stats.GetStatistic(VelCity::LasVegas), VelModel::DefaultStatistics()[0]);

  const std::string before = VelPlayerPreferences::Statistics();
  for (int city : {-1, 6, INT_MAX}) stats.GameDidFinish(static_cast<VelCity>(city), true, 50);
  EXPECT_EQ(VelPlayerPreferences::Statistics(), before);
  EXPECT_EQ(VelPlayerPreferences::PlayerXP(), 135);
  EXPECT_EQ(stats.GetStatistic(static_cast<VelCity>(-1)), VelStatisticData{});
}

TEST_F(StatisticsTest, CountersStopAtTheLargestIntInsteadOfWrapping) {
  VelStatistics& stats = CreateWithLondon(INT_MAX, 10, INT_MAX - 5, INT_MAX);
  stats.GameDidFinish(VelCity::London, true, INT_MIN);
  EXPECT_EQ(stats.GetStatistic(VelCity::London),
            (VelStatisticData{VelCity::London, "London", INT_MAX, INT_MAX, INT_MAX, INT_MAX}));
}

TEST_F(StatisticsTest, UpdateDataKeepsTheLargerOfEachCounter) {
  VelStatistics& stats = CreateWithLondon(10, 900, 5000, 2);
  auto incoming = VelModel::DefaultStatistics();
  incoming[3] = {VelCity::London, "Londres", 4, 700, 8000, 3};
  incoming[5] = {static_cast<VelCity>(9), "Monaco", 1, 1200, 1200, 1};
  stats.UpdateData(incoming);

  EXPECT_EQ(stats.GetStatistic(VelCity::London),
            (VelStatisticData{VelCity::London, "Londres", 10, 900, 8000, 3}));
  EXPECT_EQ(stats.GetStatistic(VelCity::MonteCarlo),
            (VelStatisticData{static_cast<VelCity>(9), "Monaco", 1, 1200, 1200, 1}));
  EXPECT_EQ(VelPlayerPreferences::Statistics(), Text(stats.statistics));
}

TEST_F(StatisticsTest, UpdateDataWithAnotherNumberOfRecordsChangesNothing) {
  VelStatistics& stats = CreateWithLondon(10, 900, 5000, 2);
  const auto local = stats.statistics;
  const std::string stored = VelPlayerPreferences::Statistics();
  log.Clear();

  auto five = VelModel::DefaultStatistics();
  five.pop_back();
  five[3].BiggestWin = 100000;
  stats.UpdateData(five);
  EXPECT_EQ(log.Count(LogLevel::Error, "StatisticsUpdate: Invalild Data"), 1u);

  stats.UpdateData({});  // silently ignored
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(stats.statistics, local);
  EXPECT_EQ(VelPlayerPreferences::Statistics(), stored);
}

TEST_F(StatisticsTest, ParseLogsOnlyForNonEmptyTextWithoutRecords) {
  EXPECT_TRUE(VelStatistics::Parse("").empty());
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_TRUE(VelStatistics::Parse("{\"statistics\":[").empty());
  EXPECT_EQ(log.Count(LogLevel::Warning, "Failed to parse statistics"), 1u);
  const auto records = VelModel::DefaultStatistics();
  EXPECT_EQ(VelStatistics::Parse(Text(records)), records);
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(StatisticsTest, FirstComponentStaysLaterOnesDestroyThemselves) {
  VelStatistics& first = Create();
  VelStatistics& second = Create();
  EXPECT_TRUE(second.Destroyed());
  EXPECT_EQ(VelStatistics::Instance(), &first);
  EXPECT_EQ(log.Count(LogLevel::Info, "Failed to load statistics"), 1u);  // one Load only

  engine.RegisterScene("Other", [](engine::Engine& e) { e.CreateRoot("Table"); });
  engine.LoadScene("Other");
  run.Frame();
  ASSERT_EQ(VelStatistics::Instance(), &first);
  EXPECT_FALSE(first.Destroyed());

  first.GetNode().Destroy();
  EXPECT_NE(VelStatistics::Instance(), &first);
}

TEST_F(StatisticsTest, InstanceIsCreatedOnFirstUse) {
  VelPlayerPreferences::SetStatistics(Text(VelModel::DefaultStatistics()));
  VelStatistics* stats = VelStatistics::Instance();
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(VelStatistics::Instance(), stats);
  EXPECT_TRUE(stats->GetNode().KeptAcrossScenes());
  stats->GameDidFinish(VelCity::LasVegas, true, 10);
  EXPECT_EQ(stats->GetStatistic(VelCity::LasVegas).HandsPlayed, 1);
}

TEST_F(StatisticsTest, RandomStatisticsAreAStatisticsText) {
  const auto records = VelStatistics::Parse(VelStatistics::RandomStatisticsForLevel(14));
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[5].BiggestWin, 100000);
  EXPECT_EQ(records[5].TotalChipsWon, 100000);
}

TEST(StatisticsWithoutEngine, InstanceIsNone) {
  VelStatistics::ResetForTests();
  EXPECT_EQ(VelStatistics::Instance(), nullptr);
}

class StatisticViewTest : public ::testing::Test {
 protected:
  engine::TextView& Field(const char* name) {
    return panel.CreateChild(name).AddComponent<engine::TextView>("?");
  }
  engine::Engine engine;
  engine::Node& panel = engine.CreateRoot("Panel");
  VelStatisticView& view = panel.AddComponent<VelStatisticView>();
};

TEST_F(StatisticViewTest, ShowsCountersOrADash) {
  engine::TextView& title = Field("Title");
  engine::TextView& hands = Field("Hands");
  engine::TextView& biggest = Field("Biggest");
  engine::TextView& streak = Field("Streak");
  engine::TextView& total = Field("Total");
  view.TitleField = &title;
  view.HandsPlayedField = &hands;
  view.BiggestWinField = &biggest;
  view.WinningStreakField = &streak;
  view.TotalChipsWonField = &total;

  view.SetStatistic({VelCity::HongKong, "HongKong", 1234567, -5, 0, 1});
  EXPECT_EQ(title.Text(), "Hong Kong Statistics");  // spaced, as the table cards write it
  EXPECT_EQ(hands.Text(), "1234567");               // plain digits, no grouping
  EXPECT_EQ(biggest.Text(), "-");
  EXPECT_EQ(streak.Text(), "1");
  EXPECT_EQ(total.Text(), "-");
}

TEST_F(StatisticViewTest, MissingFieldsAreSkippedAndTheNodeShowsOrHides) {
  engine::TextView& hands = Field("Hands");
  view.HandsPlayedField = &hands;
  engine::TextView& gone = Field("Gone");
  view.TitleField = &gone;
  gone.GetNode().Destroy();

  view.SetStatistic({VelCity::London, "London", 7, 0, 0, 0});
  EXPECT_EQ(hands.Text(), "7");

  EXPECT_TRUE(view.IsActive());
  view.SetIsActive(false);
  EXPECT_FALSE(view.IsActive());
  EXPECT_FALSE(panel.ActiveFlag());
  view.SetIsActive(true);
  EXPECT_TRUE(view.IsActive());
}

}  // namespace
