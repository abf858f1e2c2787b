// The tables on offer: the shipped list, the checks every list passes, and the operator's file
// replacing the shipped list only when it is valid.
#include "menu/table_list.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "server/test_folder.h"

namespace {

using VelModel::ParseTableList;
using VelModel::VelCity;
using VelModel::VelTableOffer;
using VelModel::VelThemeIndex;

// Wraps the members of a single table object into a complete list text, so a case states only the
// members it is about. Every message for such a list therefore names "table 1", as tables are
// counted from 1.
std::string OneTable(const std::string& members) {
  return R"({"tables": [{)" + members + "}]}";
}

TEST(TableList, TheShippedListIsValidAndStartsAtTheSmallestTable) {
  const auto shipped = ParseTableList(VelModel::ShippedTableListText());
  // Asserted together with the size, because front() and back() below are undefined on an empty
  // list.
  ASSERT_EQ(shipped.error, "");
  ASSERT_EQ(shipped.tables.size(), 6u);
  EXPECT_EQ(shipped.tables.front(),
            (VelTableOffer{VelCity::LasVegas, 5, 500, 1, VelThemeIndex::Green}));
  EXPECT_EQ(shipped.tables.back().city, VelCity::MonteCarlo);
}

TEST(TableList, AListWithOneWrongTableIsRefusedWithTheReason) {
  const std::string good =
      R"("city": "London", "minimum": 2000, "maximum": 100000, "decks": 6, "felt": "Red")";
  // The sound table passes first, which shows that the wrapper and the member names are accepted
  // and that the refusals below come from the values.
  EXPECT_EQ(ParseTableList(OneTable(good)).error, "");
  struct Case {
    std::string text;
    std::string error;
  };
  // Each text is refused for one reason, and the message is compared word for word. The upper
  // limit follows from the 32-bit range: 268,435,455 x 8 = 2,147,483,640 still fits below
  // 2,147,483,647, while one more would give 2,147,483,648.
  for (
      const Case& c : {
          Case{"[]", "the text must be an object with a list \"tables\""},
          Case{R"({"tables": []})", "the list \"tables\" is empty"},
          Case{R"({"tables": [5]})", "table 1: must be an object"},
          Case{OneTable(
                   R"("city": "Paris", "minimum": 5, "maximum": 50, "decks": 1, "felt": "Red")"),
               "table 1: unknown city \"Paris\""},
          Case{
              OneTable(
                  R"("city": "London", "minimum": 2000, "maximum": 9000, "decks": 1, "felt": "Teal")"),
              "table 1: unknown felt \"Teal\""},
          Case{
              OneTable(
                  R"("city": "London", "minimum": 2000, "maximum": 1000, "decks": 1, "felt": "Red")"),
              "table 1: the maximum is below the minimum"},
          Case{OneTable(R"("city": "LasVegas", "minimum": 5, "maximum": 1000000000, "decks": 1, )"
                        R"("felt": "Red")"),
               "table 1: the maximum must be at most 268,435,455: a hand pays up to 8 times the "
               "bet"},
          Case{
              OneTable(
                  R"("city": "London", "minimum": 2000, "maximum": 9000, "decks": 9, "felt": "Red")"),
              "table 1: decks must be 1 to 8"},
          Case{
              OneTable(
                  R"("city": "London", "minimum": 2000.5, "maximum": 9000, "decks": 1, "felt": "Red")"),
              "table 1: \"minimum\", \"maximum\" and \"decks\" must be whole numbers"},
          Case{
              OneTable(
                  R"("city": "LasVegas", "minimum": 0, "maximum": 9000, "decks": 1, "felt": "Red")"),
              "table 1: the minimum must be at least 1"},
          // London's smallest chip is 2,000: a minimum of 500 cannot be put on its table.
          Case{
              OneTable(
                  R"("city": "London", "minimum": 500, "maximum": 9000, "decks": 1, "felt": "Red")"),
              "table 1: the minimum 500 cannot be made from the chips of London"},
      }) {
    const auto result = ParseTableList(c.text);
    EXPECT_EQ(result.error, c.error) << c.text;
    // A refused text yields no tables at all, not the ones read before the error.
    EXPECT_TRUE(result.tables.empty());
  }
}

TEST(TableList, AmountsAreMadeOfTheChipsAsOftenAsNeeded) {
  EXPECT_TRUE(VelModel::AmountBuildableFrom(2500, {500, 2000}));
  // Taking 3 from 7 leaves 4 and taking 5 leaves 2, and neither can be made from 3 and 5.
  EXPECT_FALSE(VelModel::AmountBuildableFrom(7, {3, 5}));
  EXPECT_TRUE(VelModel::AmountBuildableFrom(8, {3, 5}));
  // 11 is 3 + 3 + 5. Taking the largest chip first would get stuck at 5 + 5 with 1 left, so the
  // check has to try other combinations.
  EXPECT_TRUE(VelModel::AmountBuildableFrom(11, {3, 5}));
  EXPECT_FALSE(VelModel::AmountBuildableFrom(55, {50, 500}));
}

TEST(TableList, TheOperatorsFileReplacesTheShippedListOnlyWhenValid) {
  // The refused file below logs an error on purpose; this keeps it out of the test's output.
  engine::Log::SetEchoToStandardError(false);
  const auto folder = FreshTestFolder("orvanta_tables_");
  const auto file = folder / "tables.json";
  const auto shipped = ParseTableList(VelModel::ShippedTableListText()).tables;

  EXPECT_EQ(VelModel::LoadTableList(std::nullopt), shipped);
  EXPECT_EQ(VelModel::LoadTableList(file), shipped);  // no file: quietly the shipped list

  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before LoadTableList reads it.
  std::ofstream(file) << OneTable(
      R"("city": "France", "minimum": 500, "maximum": 5000, "decks": 2, "felt": "Pink")");
  // The file replaces the whole list: one offer comes back, not the shipped six with one added.
  EXPECT_EQ(VelModel::LoadTableList(file),
            (std::vector<VelTableOffer>{{VelCity::France, 500, 5000, 2, VelThemeIndex::Pink}}));

  // Opening the file again truncates it, so the valid table is gone. Only the minimum differs: 5
  // instead of 500.
  std::ofstream(file) << OneTable(
      R"("city": "France", "minimum": 5, "maximum": 5000, "decks": 2, "felt": "Pink")");
  engine::LogCapture log;
  // The fallback is the shipped list, not the valid one loaded from this file a moment ago.
  EXPECT_EQ(VelModel::LoadTableList(file), shipped);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Table list " + file.string() +
                               " refused, table 1: the minimum 5 cannot be made from the chips of "
                               "France; the shipped tables are offered"));
  std::filesystem::remove_all(folder);
}

}  // namespace
