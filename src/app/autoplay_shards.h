// One seeded autoplay spread over many machines by a scheduler the operator already runs: each
// shard plays its share of the hands, as the process of that number of --jobs would, and writes
// its counts to a file; the merge adds the files up into the summary --jobs prints.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "table/autoplay/autoplay.h"

namespace app {

// "I/N": the I-th (from 1) of N shares.
struct Shard {
  int index = 1;
  int count = 1;
};
std::optional<Shard> ParseShard(const std::string& text);

// The shard's file: a line naming the run and the share, then the share's counts.
std::string ShardFileText(const table::AutoplayOptions& run, Shard shard,
                          const table::AutoplaySummary& counts);

struct MergedShards {
  table::AutoplayOptions run;      // the table, seed and strategy the summary is printed with
  table::AutoplaySummary summary;  // the shares added up in their order, as --jobs adds them
  std::string error;               // set when the files are not every share of one run
};
// The texts of the files of every share of one run, in any order.
MergedShards MergeShardFiles(const std::vector<std::string>& texts);

}  // namespace app
