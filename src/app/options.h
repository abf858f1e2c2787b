// The command line of the game executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Options {
  bool demo = false;
  bool headless = false;
  bool help = false;
  bool version = false;
  std::string screenshot;
  int frames = -1;
  std::optional<std::uint64_t> seed;
  // Opens straight onto the table below instead of the menu (LOBBY then leads to the menu).
  bool table = false;
  // The operator's table list; none: tables.json in the persistent folder, when there is one.
  std::optional<std::string> tables;
  // The table of --table (and the one the autoplay plays at).
  int city = 0;  // a VelModel::VelCity value
  // Unless given, the city's smallest chip and 2000 of them (see DefaultStakes).
  int minimumBet = 5;
  int maximumBet = 10000;
  int decks = 1;
  // The felt to play on, a VelModel::VelThemeIndex value; none: the one the player chose last.
  std::optional<int> theme;
  // Hands to play headless through the table by the fixed strategy; none: play normally.
  std::optional<int> autoplay;
  // The autoplay's starting balance; by default enough to play every hand at the minimum.
  std::optional<int> chips;
  // Processes the autoplay is shared out over, one per core.
  int jobs = 1;
  // The autoplay plays with the player's own record and chips instead of a throwaway one.
  bool asPlayer = false;
  // The autoplay plays the best play for the table's rules instead of the fixed strategy.
  bool bestStrategy = false;
  // Plays only this share of the seeded autoplay (index from 1, count) and writes its counts
  // to shardFile (by default shard-I-of-N.txt in the current folder).
  std::optional<std::pair<int, int>> shard;
  std::string shardFile;
  // Adds up the shard files of one run into its summary, and exits.
  std::vector<std::string> merge;
  // Print the best first move for every start at the table's decks, and exit.
  bool strategyTable = false;
  // Print the newest hands of the hand history (this many), and exit.
  std::optional<int> history;
  // Check every hand of the hand history, and exit.
  bool verifyHistory = false;
  std::string error;  // set when the command line could not be read
};

Options ParseOptions(const std::vector<std::string>& args);
// The (minimum, maximum) stakes of a city's table unless the command line gives them.
std::pair<int, int> DefaultStakes(int city);
// The --help text, made from the same table as the parser.
const std::string& Usage();

}  // namespace app
