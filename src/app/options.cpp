/*
 * Turns the words of the command line into an Options value, or into one sentence of error text. A
 * single table holds each option's name, help text and reader. ParseOptions runs the readers
 * through cli::Parse, and Usage prints the same entries. The readers write straight into the
 * Options and the two optional stakes they were built with, so a table must not be used after
 * those are gone. Readers check one value at a time, while rules that join several options wait
 * until the whole line has been read. Throughout, an empty string means that nothing is wrong.
 */
#include "app/options.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "app/autoplay_shards.h"
#include "app/history_commands.h"
#include "cli/option_table.h"
#include "menu/table_list.h"
#include "menu/theme_data.h"
#include "model/city.h"
#include "model/number_format.h"
#include "model/wallet.h"
#include "table/chips/coin.h"

namespace app {

namespace {
// The help text of --jobs spells this limit out by hand, so the two must change together.
constexpr int kMostJobs = 256;

// Lower case letters and digits only, so that names match however they are spelled out.
std::string Squeeze(const std::string& s) {
  std::string out;
  // The casts to unsigned char matter: isalnum and tolower are undefined for a negative char,
  // which a byte of a non-ASCII letter can be. "Las-Vegas" comes out as "lasvegas".
  for (char c : s)
    if (std::isalnum(static_cast<unsigned char>(c)))
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Succeeds only when the number takes up the whole text. "12" passes, while "", "12x", " 12",
// "+12" and a number too large for T fail. After "12x" `out` already holds 12, so callers must
// look at the result before using it.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}
// "LasVegas", "lasvegas", "Las Vegas" and "las-vegas" all name Las Vegas.
std::optional<int> CityByName(const std::string& text) {
  // Both sides are squeezed, so the names in the model may hold spaces or capitals without
  // breaking the match.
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

namespace {

// Joins the chips for an error message, with the separator put before each one but the first: 5
// and 25 give "5, 25".
std::string ChipList(const std::vector<int>& chips) {
  std::string list;
  for (int chip : chips) list += (list.empty() ? "" : ", ") + VelModel::FormatN0(chip);
  return list;
}

// The table's stakes must make a hand that can be dealt and paid.
std::string CheckStakes(const Options& o, bool minimumGiven) {
  const auto city = static_cast<VelModel::VelCity>(o.city);
  const std::string cityName = VelModel::VelCityName(city);
  // Eight times the 268,435,455 named in the help is 2,147,483,640, which still fits an int. A
  // large --min given alone is caught here too, because ParseOptions raises the default maximum to
  // it.
  if (o.maximumBet > VelModel::kLargestMaximumBet)
    return "--max takes at most " + VelModel::FormatN0(VelModel::kLargestMaximumBet) +
           ": a hand pays up to 8 times the bet, and chips stop at 2,147,483,647";
  std::vector<int> chips;
  for (VelModel::VelCoinValue value : VelModel::VelCoin::CoinValuesForCity(city))
    chips.push_back(VelModel::ChipWorth(value));
  // The chips come from the city, so the same minimum may pass in one city and fail in another.
  // The message suggests the first chip, which is a valid minimum by itself.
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
  // Relies on the city's list starting with its smallest chip. With a 5 chip the stakes are 5 and
  // 10,000. The product stays within an int for chips up to 1,073,741.
  const int smallest = VelModel::ChipWorth(
      VelModel::VelCoin::CoinValuesForCity(static_cast<VelModel::VelCity>(city)).front());
  return {smallest, smallest * 2000};
}

namespace {

// Every option of the game: what --help says of it and how it is read into `o`.
cli::OptionTable Table(Options& o, std::optional<int>& minimum, std::optional<int>& maximum) {
  // Makes a reader for an option without a value. It keeps a reference to the field, not a copy,
  // so the Options must outlive the table.
  auto flag = [](bool& field) {
    return [&field](const std::string&) {
      field = true;
      return std::string();
    };
  };
  // A whole number from `lowest` (to `highest`, when given).
  auto count = [](std::string_view name, int lowest, std::optional<int> highest, auto store) {
    return [name = std::string(name), lowest, highest, store](const std::string& v) {
      int n = 0;
      // `store` runs only after the text has parsed and lies within the limits, so a refused value
      // leaves the options as they were. "--decks 9" gives "--decks takes a whole number from 1 to
      // 8, not '9'".
      if (!ParseNumber(v, n) || n < lowest || (highest && n > *highest))
        return name +
               (highest ? " takes a whole number from " + std::to_string(lowest) + " to " +
                              std::to_string(*highest)
                        : " takes a whole number of at least " + std::to_string(lowest)) +
               ", not '" + v + "'";
      store(n);
      return std::string();
    };
  };
  cli::OptionTable table;
  // With "--merge a.txt b.txt c.txt" the option's own reader takes a.txt, and the other two arrive
  // here. A plain word before --merge is still an unknown option, since the list is empty then.
  table.unknown = [&o](const std::string& a) {
    // The files after --merge's first.
    if (!o.merge.empty() && !a.empty() && a[0] != '-') {
      o.merge.push_back(a);
      return std::string();
    }
    return "unknown option '" + a + "' (--help lists the options)";
  };
  // Each entry gives the name, the value's placeholder, the help text and the reader. Some add a
  // short form, a heading for the help that covers two options, or a mark that the value may be
  // left out.
  table.options = {
      {"--demo", "", "the engine's demo scene instead of the game", flag(o.demo)},
      {"--headless", "", "no window: run on the virtual clock", flag(o.headless)},
      {"--seed", "S",
       "seed the shared random generator (default: system entropy) and\n"
       "make every hand's secret seed from S; a seeded game never saves to\n"
       "the online leaderboard",
       [&o](const std::string& v) {
         // Read as an unsigned 64-bit number, so a minus sign is refused rather than wrapped round
         // to a huge seed.
         std::uint64_t seed = 0;
         if (!ParseNumber(v, seed)) return "--seed takes a whole number, not '" + v + "'";
         o.seed = seed;
         return std::string();
       }},
      {"--frames", "N", "stop after N frames",
       count("--frames", 1, std::nullopt, [&o](int n) { o.frames = n; })},
      {"--screenshot", "FILE", "save the last frame as a PNG picture",
       [&o](const std::string& v) {
         o.screenshot = v;
         return std::string();
       }},
      {"--tables", "FILE",
       "the tables the lobby offers (default: tables.json in the game's\n"
       "data folder when it exists, else the tables shipped with the game)",
       [&o](const std::string& v) {
         o.tables = v;
         return std::string();
       }},
      {"--table", "", "open straight onto a table instead of the menu", flag(o.table)},
      {"--city", "C",
       "the table's city: LasVegas (default), Singapore, France, London,\n"
       "HongKong, MonteCarlo",
       [&o](const std::string& v) {
         const auto city = CityByName(v);
         if (!city)
           return "--city takes one of LasVegas, Singapore, France, London, HongKong, "
                  "MonteCarlo, not '" +
                  v + "'";
         o.city = *city;
         return std::string();
       }},
      {"--min",
       "M",
       "the table's stakes; the minimum must be made of the city's chips\n"
       "and the maximum at most 268,435,455 (default: the city's smallest\n"
       "chip to 2,000 of them: 5 to 10,000 in LasVegas)",
       count("--min", 1, std::nullopt, [&minimum](int n) { minimum = n; }),
       {},
       "--min M, --max X"},
      {"--max", "X", "", count("--max", 1, std::nullopt, [&maximum](int n) { maximum = n; })},
      {"--decks", "D", "decks in the shoe, 1 to 8 (default 1)",
       count("--decks", 1, 8, [&o](int n) { o.decks = n; })},
      {"--theme", "T",
       "the felt: Green, Red, Blue, Pink, Orange or Purple; it is\n"
       "remembered (default: the felt chosen last)",
       [&o](const std::string& v) {
         const auto theme = ThemeByName(v);
         if (!theme)
           return "--theme takes one of Green, Red, Blue, Pink, Orange, Purple, not '" + v + "'";
         // The field is optional so that leaving --theme out differs from naming the felt whose
         // value is 0; only a given felt replaces the remembered one.
         o.theme = *theme;
         return std::string();
       }},
      {"--autoplay", "N", "play N hands headless by a fixed strategy and print a summary",
       count("--autoplay", 1, std::nullopt, [&o](int n) { o.autoplay = n; })},
      {"--chips", "C",
       "the autoplay's starting chips (default: hands x minimum bet, at\n"
       "least 5000; with --jobs, each process's share)",
       count("--chips", 0, std::nullopt, [&o](int n) { o.chips = n; })},
      {"--jobs", "J",
       "share the autoplay out over J processes (1 to 256), seeded from\n"
       "--seed, and add up their counts (default 1)",
       count("--jobs", 1, kMostJobs, [&o](int n) { o.jobs = n; })},
      {"--shard", "I/N",
       "play only the I-th of N shares of the seeded autoplay, as --jobs N\n"
       "would, and write its counts to --counts (docs/autoplay_shards.md)",
       [&o](const std::string& v) {
         // The index stays counted from 1 here; RunAutoplayShard takes 1 off when it asks for the
         // share.
         const std::optional<Shard> shard = ParseShard(v);
         if (!shard) return "--shard takes I/N with 1 <= I <= N, such as 2/8, not '" + v + "'";
         o.shard = std::pair(shard->index, shard->count);
         return std::string();
       }},
      {"--counts", "FILE", "where --shard writes its counts (default: shard-I-of-N.txt)",
       [&o](const std::string& v) {
         o.shardFile = v;
         return std::string();
       }},
      {"--merge", "FILE...",
       "add up the counts of every shard of one run and print its\n"
       "summary, the one --jobs N prints",
       [&o](const std::string& v) {
         o.merge.push_back(v);
         return std::string();
       }},
      {"--as-player", "",
       "the autoplay plays with the player's own chips and record, and\n"
       "saves the record at the leaderboard service when one is set\n"
       "(a seeded game never does)",
       flag(o.asPlayer)},
      {"--strategy", "S",
       "the autoplay's play: fixed (default) or best, the best play for\n"
       "the table's own rules",
       [&o](const std::string& v) {
         // Unlike cities and felts, these words must match exactly. The field is assigned either
         // way, so a later "fixed" undoes an earlier "best".
         if (v != "best" && v != "fixed") return "--strategy takes best or fixed, not '" + v + "'";
         o.bestStrategy = v == "best";
         return std::string();
       }},
      {"--strategy-table", "",
       "print the best first move for every two-card start against\n"
       "every up card at the table's decks, and exit",
       flag(o.strategyTable)},
      {"--history",
       "N",
       "print the last N hands of the player's hand history (default 20),\n"
       "newest first, and exit",
       [&o](const std::string& v) {
         // Without a value the default count stands. The option is set in both cases, and its
         // presence is what asks for the listing.
         int n = kHistoryHandsShown;
         if (!v.empty() && (!ParseNumber(v, n) || n < 1))
           return "--history takes a whole number of at least 1, not '" + v + "'";
         o.history = n;
         return std::string();
       },
       {},
       {},
       true},
      {"--verify-history", "",
       "check every hand of the hand history (its commitment, shoe, cards,\n"
       "results and nets); exits with 1 naming the first that does not\n"
       "verify",
       flag(o.verifyHistory)},
      {"--help", "", "this text", flag(o.help), "-h"},
      {"--version", "", "the game's version", flag(o.version)},
  };
  return table;
}

}  // namespace

const std::string& Usage() {
  static const std::string text = [] {
    // These only give the readers something to refer to while the help is made; no reader is run.
    // The text itself is built on the first call and kept.
    Options o;
    std::optional<int> minimum, maximum;
    return cli::Help(Table(o, minimum, maximum), "usage: orvanta [options]\n", 21);
  }();
  return text;
}

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  std::optional<int> minimum, maximum;
  o.error = cli::Parse(Table(o, minimum, maximum), args);
  // The default stakes wait until the whole line is read, because --city may come after --min or
  // --max.
  const auto [defaultMinimum, defaultMaximum] = DefaultStakes(o.city);
  o.minimumBet = minimum.value_or(defaultMinimum);
  // A minimum above the city's usual maximum lifts the default with it: --min 20000 in LasVegas
  // gives 20,000 to 20,000 rather than a maximum of 10,000. A maximum that was given is left alone
  // and checked below.
  o.maximumBet = maximum.value_or(std::max(defaultMaximum, o.minimumBet));
  // From here on each check runs only while there is no error, so the player sees the first
  // problem and a later one never overwrites it.
  if (o.error.empty()) o.error = CheckStakes(o, minimum.has_value());
  if (o.error.empty() && o.asPlayer && !o.autoplay) o.error = "--as-player goes with --autoplay";
  if (o.error.empty() && o.asPlayer && o.chips)
    o.error = "--as-player plays the player's own chips; drop --chips";
  if (o.error.empty() && o.jobs > 1 && !o.autoplay) o.error = "--jobs needs --autoplay";
  if (o.error.empty() && o.jobs > 1 && o.asPlayer)
    o.error = "--as-player plays one game; drop --jobs";
  // "--strategy fixed" passes without --autoplay, since it leaves the field at its default.
  if (o.error.empty() && o.bestStrategy && !o.autoplay) o.error = "--strategy needs --autoplay";
  // Shares are played by separate processes and added up later, so they must agree on the seed;
  // without one, each would draw its own. More shares than hands, such as 8 shares of 5 hands,
  // would leave some with nothing to play.
  if (o.error.empty() && o.shard) {
    if (!o.autoplay || !o.seed)
      o.error = "--shard needs --autoplay and --seed: every shard plays a share of one seeded run";
    else if (o.jobs > 1 || o.asPlayer)
      o.error = "--shard plays one share in one process; drop --jobs and --as-player";
    else if (o.shard->second > *o.autoplay)
      o.error = "--shard: more shares than hands";
  }
  if (o.error.empty() && !o.shardFile.empty() && !o.shard) o.error = "--counts goes with --shard";
  if (o.error.empty() && !o.merge.empty() && (o.autoplay || o.shard))
    o.error = "--merge adds up shards already played; drop --autoplay and --shard";
  // The picture is of the last frame, so a run without --frames is given an end after 60.
  if (o.error.empty() && !o.screenshot.empty() && o.frames < 0) o.frames = 60;
  return o;
}

}  // namespace app
