// The game's command line for the table: the city and the felt by name, the stakes, the shoe
// and the autoplay, each read or refused with a reason.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/options.h"

namespace {

// Goes through a full command line, the defaults, each city's limits, and then the refusals with
// their exact wording.
TEST(TableCommandLine, TheTableAndTheAutoplayAreReadOrRefused) {
  const auto o = app::ParseOptions({"--headless", "--autoplay", "500", "--city", "monte-carlo",
                                    "--min", "100000", "--max", "10000000", "--decks", "6",
                                    "--chips", "900000", "--seed", "3", "--theme", "purple"});
  // A refused line would make the values below meaningless, so the test stops here.
  ASSERT_EQ(o.error, "");
  EXPECT_EQ(o.autoplay, 500);
  // City and theme are places in the lists quoted by the error messages, counted from 0, so
  // MonteCarlo and Purple are both 5. Case and the hyphen do not matter in the name.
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
  // Without the option the value is absent, which differs from a number of zero hands.
  EXPECT_FALSE(plain.autoplay);
  EXPECT_FALSE(plain.theme) << "the player's last choice";
  // A space in the name is accepted as well.
  EXPECT_EQ(app::ParseOptions({"--city", "Hong Kong"}).city, 4);
  EXPECT_TRUE(app::ParseOptions({"--version"}).version);

  // Every city's table opens on stakes its own chips make up.
  for (const auto& [city, stakes] : std::vector<std::pair<const char*, std::pair<int, int>>>{
           {"LasVegas", {5, 10000}},
           {"Singapore", {50, 100000}},
           {"London", {2000, 4000000}},
           {"MonteCarlo", {100000, 200000000}}}) {
    // Only the city is given, so both limits have to come from that city.
    const auto table = app::ParseOptions({"--city", city});
    EXPECT_EQ(table.error, "") << city;
    EXPECT_EQ(std::pair(table.minimumBet, table.maximumBet), stakes) << city;
  }
  // Made of one 500 and one 50 chip, so it passes although no single chip is worth 550.
  EXPECT_EQ(app::ParseOptions({"--city", "Singapore", "--min", "550"}).error, "");

  // Each message names the option and says what would be accepted. The minimum of 7 fails because
  // a 5 leaves 2, for which Las Vegas has no chip. The largest maximum comes from 2,147,483,647 /
  // 8, rounded down to 268,435,455, so that the highest payout still fits an int.
  const std::pair<std::vector<std::string>, std::string> bad[] = {
      {{"--city", "Paris"},
       "--city takes one of LasVegas, Singapore, France, London, HongKong, MonteCarlo, not "
       "'Paris'"},
      {{"--theme", "Teal"},
       "--theme takes one of Green, Red, Blue, Pink, Orange, Purple, not 'Teal'"},
      {{"--min", "abc"}, "--min takes a whole number of at least 1, not 'abc'"},
      {{"--min", "7"},
       "--min 7 cannot be made of LasVegas's chips (5, 50, 200, 1,000); choose a sum of them, such "
       "as 5"},
      {{"--city", "Singapore", "--min", "5"},
       "--min 5 cannot be made of Singapore's chips (50, 500, 2,000, 10,000); choose a sum of "
       "them, "
       "such as 50"},
      {{"--decks", "9"}, "--decks takes a whole number from 1 to 8, not '9'"},
      {{"--decks", "0"}, "--decks takes a whole number from 1 to 8, not '0'"},
      {{"--autoplay", "0"}, "--autoplay takes a whole number of at least 1, not '0'"},
      {{"--min", "500", "--max", "100"}, "--max must be at least the minimum bet (500)"},
      {{"--max", "2000000000"},
       "--max takes at most 268,435,455: a hand pays up to 8 times the bet, and chips stop at "
       "2,147,483,647"},
      {{"--as-player"}, "--as-player goes with --autoplay"},
      {{"--fast"}, "unknown option '--fast' (--help lists the options)"},
  };
  // Compares the whole text, so a changed word in a message fails here too.
  for (const auto& [args, error] : bad) EXPECT_EQ(app::ParseOptions(args).error, error);
}

}  // namespace
