// The game's command line for the table: the city and the felt by name, the stakes, the shoe
// and the autoplay, each read or refused with a reason.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/options.h"

namespace {

TEST(TableCommandLine, TheTableAndTheAutoplayAreReadOrRefused) {
  const auto o = app::ParseOptions({"--headless", "--autoplay", "500", "--city", "monte-carlo",
                                    "--min", "100000", "--max", "10000000", "--decks", "6",
                                    "--chips", "900000", "--seed", "3", "--theme", "purple"});
  ASSERT_EQ(o.error, "");
  EXPECT_EQ(o.autoplay, 500);
  EXPECT_EQ(o.city, 5);
  EXPECT_EQ(o.minimumBet, 100000);
  EXPECT_EQ(o.maximumBet, 10000000);
  EXPECT_EQ(o.decks, 6);
  EXPECT_EQ(o.chips, 900000);
  EXPECT_EQ(o.theme, 5);

  const auto plain = app::ParseOptions({});
  EXPECT_EQ(plain.city, 0);
  EXPECT_EQ(plain.minimumBet, 5);
  EXPECT_EQ(plain.maximumBet, 10000);
  EXPECT_EQ(plain.decks, 1);
  EXPECT_FALSE(plain.autoplay);
  EXPECT_FALSE(plain.theme) << "the player's last choice";
  EXPECT_EQ(app::ParseOptions({"--city", "Hong Kong"}).city, 4);

  const std::pair<std::vector<std::string>, std::string> bad[] = {
      {{"--city", "Paris"}, "--city takes a city of the tables, not 'Paris'"},
      {{"--theme", "Teal"}, "--theme takes a felt colour, not 'Teal'"},
      {{"--min", "4"}, "--min takes a whole number of at least 5, not '4'"},
      {{"--decks", "9"}, "--decks takes a whole number from 1 to 8, not '9'"},
      {{"--autoplay", "0"}, "--autoplay takes a whole number of at least 1, not '0'"},
      {{"--min", "500", "--max", "100"}, "--max must be at least the minimum bet (500)"},
  };
  for (const auto& [args, error] : bad) EXPECT_EQ(app::ParseOptions(args).error, error);
}

}  // namespace
