// One autoplay shared out over several processes, one per core: each plays its share of the
// hands with a seed derived from the run's, and their counts are added up into one summary.
#pragma once

#include <optional>

#include "table/autoplay/autoplay.h"

namespace app {

struct AutoplayJobsResult {
  table::AutoplaySummary summary;  // the processes' runs added up; a failed one counts nothing
  int failed = 0;                  // processes that could not start or did not report
};

// Plays options.hands hands on `jobs` processes (at most one per hand). Each process starts
// with `chips`, or by default with enough for its own share of the hands. The seed must be set.
AutoplayJobsResult RunAutoplayJobs(const table::AutoplayOptions& options, int jobs,
                                   std::optional<int> chips);

}  // namespace app
