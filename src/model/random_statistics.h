// Plausible statistics for a built-in lobby player of a given level.
#pragma once

#include <string>

namespace VelModel {

// A statistics text with all six cities in enumeration order; the counters of every city the
// level has reached are drawn from the shared random generator, the others stay 0.
std::string RandomStatisticsForLevel(int level);

}  // namespace VelModel
