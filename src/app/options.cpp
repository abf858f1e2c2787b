#include "app/options.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "menu/table_list.h"
#include "menu/theme_data.h"
#include "model/city.h"
#include "model/number_format.h"
#include "model/wallet.h"
#include "table/chips/coin.h"

namespace app {

namespace {
constexpr int kMostJobs = 256;

// Lower case letters and digits only, so that names match however they are spelled out.
std::string Squeeze(const std::string& s) {
  std::string out;
  for (char c : s)
    if (std::isalnum(static_cast<unsigned char>(c)))
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}
// "LasVegas", "lasvegas", "Las Vegas" and "las-vegas" all name Las Vegas.
std::optional<int> CityByName(const std::string& text) {
  for (VelModel::VelCity city : VelModel::kAllCities)
    if (Squeeze(VelModel::VelCityName(city)) == Squeeze(text)) return static_cast<int>(city);
  return std::nullopt;
}
// "Red" and "red" both name the red felt.
std::optional<int> ThemeByName(const std::string& text) {
  for (VelModel::VelThemeIndex theme : VelModel::kAllThemes)
    if (Squeeze(VelModel::VelThemeIndexName(theme)) == Squeeze(text))
      return static_cast<int>(theme);
  return std::nullopt;
}

}  // namespace

const char* Usage() {
  return "usage: orvanta [--demo] [--headless] [--seed S] [--frames N] [--screenshot FILE.png]\n"
         "               [--tables FILE] [--table [--city C] [--min M] [--max X] [--decks D]]\n"
         "               [--theme T] [--autoplay N [--chips C | --as-player] [--jobs J]\n"
         "               [--strategy S]] [--strategy-table] [--help] [--version]\n"
         "  --demo             the engine's demo scene instead of the game\n"
         "  --headless         no window: run on the virtual clock\n"
         "  --seed S           seed the shared random generator (default: system entropy); a\n"
         "                     seeded game never saves to the online leaderboard\n"
         "  --frames N         stop after N frames\n"
         "  --screenshot FILE  save the last frame as a PNG picture\n"
         "  --tables FILE      the tables the lobby offers (default: tables.json in the game's\n"
         "                     data folder when it exists, else the tables shipped with the game)\n"
         "  --table            open straight onto a table instead of the menu\n"
         "  --city C           the table's city: LasVegas (default), Singapore, France, London,\n"
         "                     HongKong, MonteCarlo\n"
         "  --min M, --max X   the table's stakes; the minimum must be made of the city's chips\n"
         "                     and the maximum at most 268,435,455 (default: the city's smallest\n"
         "                     chip to 2,000 of them: 5 to 10,000 in LasVegas)\n"
         "  --decks D          decks in the shoe, 1 to 8 (default 1)\n"
         "  --theme T          the felt: Green, Red, Blue, Pink, Orange or Purple; it is\n"
         "                     remembered (default: the felt chosen last)\n"
         "  --autoplay N       play N hands headless by a fixed strategy and print a summary\n"
         "  --chips C          the autoplay's starting chips (default: hands x minimum bet, at\n"
         "                     least 5000; with --jobs, each process's share)\n"
         "  --jobs J           share the autoplay out over J processes (1 to 256), seeded from\n"
         "                     --seed, and add up their counts (default 1)\n"
         "  --as-player        the autoplay plays with the player's own chips and record, and\n"
         "                     saves the record at the leaderboard service when one is set\n"
         "                     (a seeded game never does)\n"
         "  --strategy S       the autoplay's play: fixed (default) or best, the best play for\n"
         "                     the table's own rules\n"
         "  --strategy-table   print the best first move for every two-card start against\n"
         "                     every up card at the table's decks, and exit\n"
         "  --help             this text\n"
         "  --version          the game's version\n";
}

namespace {

std::string ChipList(const std::vector<int>& chips) {
  std::string list;
  for (int chip : chips) list += (list.empty() ? "" : ", ") + VelModel::FormatN0(chip);
  return list;
}

// The table's stakes must make a hand that can be dealt and paid.
std::string CheckStakes(const Options& o, bool minimumGiven) {
  const auto city = static_cast<VelModel::VelCity>(o.city);
  const std::string cityName = VelModel::VelCityName(city);
  if (o.maximumBet > VelModel::kLargestMaximumBet)
    return "--max takes at most " + VelModel::FormatN0(VelModel::kLargestMaximumBet) +
           ": a hand pays up to 8 times the bet, and chips stop at 2,147,483,647";
  std::vector<int> chips;
  for (VelModel::VelCoinValue value : VelModel::VelCoin::CoinValuesForCity(city))
    chips.push_back(VelModel::ChipWorth(value));
  if (!VelModel::AmountBuildableFrom(o.minimumBet, chips))
    return std::string(minimumGiven ? "--min " : "the minimum ") + std::to_string(o.minimumBet) +
           " cannot be made of " + cityName + "'s chips (" + ChipList(chips) +
           "); choose a sum of them, such as " + std::to_string(chips.front());
  if (o.maximumBet < o.minimumBet)
    return "--max must be at least the minimum bet (" + std::to_string(o.minimumBet) + ")";
  return "";
}

}  // namespace

// The stakes of a city's table unless the command line gives them.
std::pair<int, int> DefaultStakes(int city) {
  const int smallest = VelModel::ChipWorth(
      VelModel::VelCoin::CoinValuesForCity(static_cast<VelModel::VelCity>(city)).front());
  return {smallest, smallest * 2000};
}

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  std::optional<int> minimum, maximum;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        o.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--demo") {
      o.demo = true;
    } else if (a == "--table") {
      o.table = true;
    } else if (a == "--tables") {
      if (!value(v)) break;
      o.tables = v;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--as-player") {
      o.asPlayer = true;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) break;
    } else if (a == "--frames") {
      if (!value(v)) break;
      if (!ParseNumber(v, o.frames) || o.frames < 1) {
        o.error = "--frames takes a whole number of at least 1, not '" + v + "'";
        break;
      }
    } else if (a == "--seed") {
      if (!value(v)) break;
      std::uint64_t seed = 0;
      if (!ParseNumber(v, seed)) {
        o.error = "--seed takes a whole number, not '" + v + "'";
        break;
      }
      o.seed = seed;
    } else if (a == "--city") {
      if (!value(v)) break;
      const auto city = CityByName(v);
      if (!city) {
        o.error =
            "--city takes one of LasVegas, Singapore, France, London, HongKong, MonteCarlo, "
            "not '" +
            v + "'";
        break;
      }
      o.city = *city;
    } else if (a == "--theme") {
      if (!value(v)) break;
      const auto theme = ThemeByName(v);
      if (!theme) {
        o.error = "--theme takes one of Green, Red, Blue, Pink, Orange, Purple, not '" + v + "'";
        break;
      }
      o.theme = *theme;
    } else if (a == "--strategy") {
      if (!value(v)) break;
      if (v != "best" && v != "fixed") {
        o.error = "--strategy takes best or fixed, not '" + v + "'";
        break;
      }
      o.bestStrategy = v == "best";
    } else if (a == "--strategy-table") {
      o.strategyTable = true;
    } else if (a == "--jobs") {
      if (!value(v)) break;
      if (!ParseNumber(v, o.jobs) || o.jobs < 1 || o.jobs > kMostJobs) {
        o.error = "--jobs takes a whole number from 1 to " + std::to_string(kMostJobs) + ", not '" +
                  v + "'";
        break;
      }
    } else if (a == "--min" || a == "--max" || a == "--decks" || a == "--autoplay" ||
               a == "--chips") {
      if (!value(v)) break;
      int n = 0;
      const int lowest = a == "--chips" ? 0 : 1;
      if (!ParseNumber(v, n) || n < lowest || (a == "--decks" && n > 8)) {
        o.error = a +
                  (a == "--decks" ? " takes a whole number from 1 to 8"
                                  : " takes a whole number of at least " + std::to_string(lowest)) +
                  ", not '" + v + "'";
        break;
      }
      if (a == "--min") minimum = n;
      if (a == "--max") maximum = n;
      if (a == "--decks") o.decks = n;
      if (a == "--autoplay") o.autoplay = n;
      if (a == "--chips") o.chips = n;
    } else {
      o.error = "unknown option '" + a + "' (--help lists the options)";
      break;
    }
  }
  const auto [defaultMinimum, defaultMaximum] = DefaultStakes(o.city);
  o.minimumBet = minimum.value_or(defaultMinimum);
  o.maximumBet = maximum.value_or(std::max(defaultMaximum, o.minimumBet));
  if (o.error.empty()) o.error = CheckStakes(o, minimum.has_value());
  if (o.error.empty() && o.asPlayer && !o.autoplay) o.error = "--as-player goes with --autoplay";
  if (o.error.empty() && o.asPlayer && o.chips)
    o.error = "--as-player plays the player's own chips; drop --chips";
  if (o.error.empty() && o.jobs > 1 && !o.autoplay) o.error = "--jobs needs --autoplay";
  if (o.error.empty() && o.jobs > 1 && o.asPlayer)
    o.error = "--as-player plays one game; drop --jobs";
  if (o.error.empty() && o.bestStrategy && !o.autoplay) o.error = "--strategy needs --autoplay";
  if (o.error.empty() && !o.screenshot.empty() && o.frames < 0) o.frames = 60;
  return o;
}

}  // namespace app
