// One autoplay shared out over several processes, one per core: each plays its share of the
// hands with a seed derived from the run's, and their counts are added up into one summary.
#pragma once

#include <optional>
#include <string>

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
// The share `job` (0-based) of `jobs` of the run, played here as that process of the run plays it.
table::AutoplaySummary RunAutoplayShare(const table::AutoplayOptions& options, int jobs, int job,
                                        std::optional<int> chips);

// The counts of a share as they travel to whoever adds them up: one value a line, doubles with
// every digit, so that the merged figures do not depend on where the shares were played.
std::string EncodeAutoplayCounts(const table::AutoplaySummary& summary);
// False for a text that is not such counts.
bool DecodeAutoplayCounts(const std::string& text, table::AutoplaySummary& summary);

}  // namespace app
