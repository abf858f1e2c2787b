/*
 * Checks the JSON text of the per-city statistics in both directions, and the generator that
 * invents such statistics for a player level. Reading never fails as a call: unusable text gives
 * an empty list, and unusable members give zeros. The generator returns JSON text too, so its
 * tests parse that text first and thereby rely on the reader checked above them. They also share
 * the engine's static random source, which the fixture clears and seeds.
 */
#include "model/statistic_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "model/random_statistics.h"

namespace {

using VelModel::VelCity;
using VelModel::VelStatisticData;
using VelModel::VelStatisticsExtension;
using VelModel::VelStatisticsLoader;

// The values 6 and -1 lie just outside the enum on either side and give an empty name.
TEST(StatisticData, CityNames) {
  const std::pair<int, const char*> cases[] = {
      {0, "LasVegas"}, {1, "Singapore"},  {2, "France"}, {3, "London"},
      {4, "HongKong"}, {5, "MonteCarlo"}, {6, ""},       {-1, ""},
  };
  for (const auto& [value, name] : cases)
    EXPECT_EQ(VelStatisticsExtension::GetName(static_cast<VelCity>(value)), name) << value;
}

// The whole text is compared, so member order and the absence of spaces are part of the format.
TEST(StatisticData, DefaultsAsCompactText) {
  const std::string text = VelStatisticsLoader{VelModel::DefaultStatistics()}.ToJson();
  std::string expected = "{\"statistics\":[";
  const char* names[] = {"LasVegas", "Singapore", "France", "London", "HongKong", "MonteCarlo"};
  for (int i = 0; i < 6; ++i) {
    if (i > 0) expected += ',';
    expected += "{\"City\":" + std::to_string(i) + ",\"CityName\":\"" + names[i] +
                "\",\"HandsPlayed\":0,\"BiggestWin\":0,\"TotalChipsWon\":0,\"WinningStreak\":0}";
  }
  expected += "]}";
  EXPECT_EQ(text, expected);
}

// The name holds a quote, a backslash, a line break and a control character, all of which JSON
// must escape. The numbers include both ends of the int range, and city 42 shows that a value
// outside the enum survives.
TEST(StatisticData, TextRoundTripKeepsEveryField) {
  // A name from a service copy can hold anything a JSON string can.
  const std::vector<VelStatisticData> records = {
      {VelCity::London, "Lon\"don\\\n\x01", 7, -3, 2147483647, 1},
      {static_cast<VelCity>(42), "", 0, 0, -2147483647 - 1, 0},
  };
  const std::string text = VelStatisticsLoader{records}.ToJson();
  EXPECT_EQ(VelStatisticsLoader::FromJson(text).statistics, records) << text;
}

// The bytes 0xff and 0xfe can't occur in valid UTF-8. What becomes of the name is left open; the
// record's numbers must still be readable.
TEST(StatisticData, InvalidUtf8NameStillGivesReadableText) {
  const std::string text =
      VelStatisticsLoader{{{VelCity::France, "\xff\xfe", 1, 2, 3, 4}}}.ToJson();
  const auto read = VelStatisticsLoader::FromJson(text).statistics;
  ASSERT_EQ(read.size(), 1u) << text;
  EXPECT_EQ(read[0].HandsPlayed, 1);
  EXPECT_EQ(read[0].WinningStreak, 4);
}

// Covers text that isn't JSON, JSON cut short, a wrong root type, and a list that is missing or of
// another type. The last case shows that member names are case-sensitive.
TEST(StatisticData, UnreadableTextGivesNoRecords) {
  const char* cases[] = {
      "",
      "not json at all",
      "{\"statistics\":",
      "null",
      "[1,2,3]",
      "{}",
      "{\"statistics\":{}}",
      "{\"statistics\":\"x\"}",
      "{\"Statistics\":[{}]}",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(VelStatisticsLoader::FromJson(text).statistics.empty());
  }
}

TEST(StatisticData, OddMembersReadAsZeroAndEntriesKeepTheirPositions) {
  const auto read =
      VelStatisticsLoader::FromJson(R"({"statistics":[)"
                                    R"({"City":1,"CityName":5,"HandsPlayed":"7","BiggestWin":7.5,)"
                                    R"("TotalChipsWon":4294967296,"WinningStreak":-2147483649},)"
                                    R"(17,)"
                                    R"({"WinningStreak":3,"Extra":[1]}]})")
          .statistics;
  // The entry 17 isn't an object but still takes up a place as a default record, so the third
  // entry stays at index 2.
  ASSERT_EQ(read.size(), 3u);
  // Nothing is converted or clamped: the text "7", the fraction 7.5, and 4294967296 and
  // -2147483649, which don't fit an int, all become 0.
  EXPECT_EQ(read[0], (VelStatisticData{VelCity::Singapore, "", 0, 0, 0, 0}));
  EXPECT_EQ(read[1], VelStatisticData{});
  EXPECT_EQ(read[2], (VelStatisticData{VelCity::LasVegas, "", 0, 0, 0, 3}));
}

TEST(StatisticData, DeeplyNestedTextDoesNotCrash) {
  // A parser that recursed once per bracket without a limit would run out of stack on 200000 of
  // them.
  const std::string text = "{\"statistics\":[" + std::string(200000, '[') + "]}";
  EXPECT_TRUE(VelStatisticsLoader::FromJson(text).statistics.empty());
}

class RandomStatisticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Random::ClearScript();
    // A fixed seed makes the unscripted draws repeat from run to run.
    engine::Random::Seed(1234);
  }
  void TearDown() override { engine::Random::ClearScript(); }

  static std::vector<VelStatisticData> Draw(int level) {
    return VelStatisticsLoader::FromJson(VelModel::RandomStatisticsForLevel(level)).statistics;
  }
};

TEST_F(RandomStatisticsTest, LevelDecidesWhichCitiesAreFilled) {
  // Pairs of level and number of filled cities, chosen around the steps: level 7 still fills
  // three, level 8 fills four.
  const std::pair<int, std::size_t> cases[] = {{0, 0}, {1, 1}, {2, 2},  {3, 2},  {4, 3},  {7, 3},
                                               {8, 4}, {9, 4}, {10, 5}, {13, 5}, {14, 6}, {99, 6}};
  for (const auto& [level, filled] : cases) {
    SCOPED_TRACE(level);
    const auto records = Draw(level);
    ASSERT_EQ(records.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(records[i].City, static_cast<VelCity>(i));
      EXPECT_EQ(records[i].CityName, VelStatisticsExtension::GetName(static_cast<VelCity>(i)));
      // Cities fill up in enum order. Those not yet reached keep their record and name but have no
      // hands played.
      EXPECT_EQ(records[i].HandsPlayed > 0, i < filled) << i;
    }
  }
}

TEST_F(RandomStatisticsTest, DrawsInOrderWithInclusiveUpperEnds) {
  // Per city: hands, factor, streak (the multiplier is a float draw, not scripted). The top of
  // every integer range is reachable; a value outside a range would drop the script.
  engine::LogCapture log;
  // Six cities with three integer draws each make 18 values, so adding or reordering a draw in the
  // generator breaks this script.
  engine::Random::ScriptIntegers({49, 19, 5, 31, 99, 5, 21, 19, 5, 11, 24, 5, 7, 3, 5, 3, 2, 5});
  const auto records = Draw(14);
  EXPECT_EQ(engine::Random::ScriptedLeft(), 0u);
  EXPECT_TRUE(log.Lines().empty());
  ASSERT_EQ(records.size(), 6u);
  const int hands[] = {49, 31, 21, 11, 7, 3};
  // Each is the factor draw times a step of its city: 19 x 5 = 95, 99 x 50 = 4950, 19 x 500 =
  // 9500, 24 x 2000 = 48000, 3 x 10000 = 30000 and 2 x 50000 = 100000.
  const int biggest[] = {95, 4950, 9500, 48000, 30000, 100000};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(records[i].HandsPlayed, hands[i]);
    EXPECT_EQ(records[i].BiggestWin, biggest[i]);
    EXPECT_EQ(records[i].WinningStreak, 5);
  }
  // The last two cities have a fixed multiplier of 1, so their totals equal the biggest win. The
  // other totals depend on the unscripted float draw.
  EXPECT_EQ(records[4].TotalChipsWon, 30000);
  EXPECT_EQ(records[5].TotalChipsWon, 100000);
}

TEST_F(RandomStatisticsTest, CountersStayInTheirRanges) {
  struct Range {
    int handsMin, handsMax, biggestMin, biggestMax;
    float multiplierMin, multiplierMax;
  };
  const Range ranges[] = {
      {10, 49, 10, 95, 2.5f, 8.0f},     {6, 31, 100, 4950, 1.5f, 2.5f},
      {4, 21, 1000, 9500, 1.5f, 2.5f},  {2, 11, 4000, 48000, 1.0f, 2.0f},
      {2, 7, 20000, 30000, 1.0f, 1.0f}, {2, 3, 100000, 100000, 1.0f, 1.0f},
  };
  for (int round = 0; round < 300; ++round) {
    const auto records = Draw(14);
    ASSERT_EQ(records.size(), 6u);
    for (int i = 0; i < 6; ++i) {
      const VelStatisticData& d = records[i];
      const Range& r = ranges[i];
      SCOPED_TRACE(i);
      ASSERT_GE(d.HandsPlayed, r.handsMin);
      ASSERT_LE(d.HandsPlayed, r.handsMax);
      ASSERT_GE(d.BiggestWin, r.biggestMin);
      ASSERT_LE(d.BiggestWin, r.biggestMax);
      ASSERT_EQ(d.BiggestWin % 5, 0);
      ASSERT_EQ(d.TotalChipsWon % 5, 0);
      // Truncation and rounding down to 5 can take the total at most 5 below the product.
      ASSERT_GE(d.TotalChipsWon, static_cast<int>(r.multiplierMin * d.BiggestWin) - 5);
      // With a biggest win of 95 in the first city, the total must lie between 237 - 5 = 232 and 8
      // x 95 = 760.
      ASSERT_LE(d.TotalChipsWon, static_cast<int>(r.multiplierMax * d.BiggestWin));
      ASSERT_GE(d.WinningStreak, 1);
      ASSERT_LE(d.WinningStreak, 5);
    }
  }
}

}  // namespace
