// The game executable's run modes, one function each; every one returns the process's exit
// code.
#pragma once

#include "app/options.h"

namespace app {

// --strategy-table: the best first move for every start at the table's decks, as a chart.
int PrintStrategyTable(const Options& options);
// --autoplay with --jobs above 1: the hands shared out over that many processes, their counts
// added up into one summary.
int RunAutoplayOverJobs(const Options& options);
// --autoplay: a simulation through the real table on the virtual clock, with a throwaway record
// (or the player's own with --as-player), no log file and the summary on standard output.
int RunAutoplayHere(const Options& options);
// --autoplay with --shard I/N: the I-th share of the seeded run, its counts written to a file.
int RunAutoplayShard(const Options& options);
// --merge FILE...: the shard files of one run added up into the summary --jobs N prints.
int MergeAutoplayShards(const Options& options);
// --history [N] and --verify-history: the hand history of the player's record, printed or
// checked.
int RunHistoryCommand(const Options& options);
// The game: the menu (or --table, --demo) in a window, or headless.
int RunGame(const Options& options);

}  // namespace app
