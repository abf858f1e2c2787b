// One city's statistics record and the statistics text that carries a list of them: stored in
// the player record, sent with every leaderboard record, shown in the lobby.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/city.h"

namespace VelModel {

struct VelStatisticData {
  VelCity City = VelCity::LasVegas;
  std::string CityName;
  int HandsPlayed = 0;
  int BiggestWin = 0;
  int TotalChipsWon = 0;
  int WinningStreak = 0;

  bool operator==(const VelStatisticData&) const = default;
};

class VelStatisticsExtension {
 public:
  VelStatisticsExtension() = delete;

  // The display name of a city; "" for a value outside the enumeration.
  static std::string GetName(VelCity city);
};

// The outer object of the statistics text: {"statistics":[{record},...]}.
struct VelStatisticsLoader {
  std::vector<VelStatisticData> statistics;

  // Compact JSON, members of each record in the order City, CityName, HandsPlayed, BiggestWin,
  // TotalChipsWon, WinningStreak; fixed, so that every device writes equal records alike.
  std::string ToJson() const;

  // Reads a statistics text. Anything that is not such a text (not JSON, no "statistics"
  // array) gives no records; it never fails loudly, because the text may come from another
  // player's record. A record member that is missing or not a 32-bit integer (or, for
  // CityName, not a string) reads as 0 or ""; an array entry that is not an object reads as an
  // all-zero record, so that the records behind it keep their positions (the position is the
  // city).
  static VelStatisticsLoader FromJson(std::string_view text);
};

// One record per city in enumeration order, names set, counters 0.
std::vector<VelStatisticData> DefaultStatistics();

}  // namespace VelModel
