// The game's own score record on the leaderboard service: the XP total as points, and custom
// fields for avatar, chips, level, the last XP award, the statistics text and the online flag.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "online/score_record.h"

namespace VelModel {

// Used for the local player's record, which Refresh and Save rebuild from the preferences, and
// for other players' records read from a list, through the field getters. Main thread only.
class VelLeaderboardPlayer : public online::ScoreRecord {
 public:
  static constexpr std::string_view KeyAvatar = "avatar";
  static constexpr std::string_view KeyCoins = "coins";
  static constexpr std::string_view KeyLevel = "level";
  static constexpr std::string_view KeyPointsDelta = "pointsDelta";
  static constexpr std::string_view KeyStatistics = "statistics";
  static constexpr std::string_view KeyOnline = "online";

  VelLeaderboardPlayer() = default;
  // A copy of every member of the record.
  explicit VelLeaderboardPlayer(const online::ScoreRecord& record) : online::ScoreRecord(record) {}

  // Sent as "online" 1 or 0 in the custom fields.
  bool online = true;

  // Rebuilds name, points and custom fields from the preferences. The points become the larger
  // of the stored XP and the record's points, and the stored XP follows, so XP the service
  // holds is never lost. Custom fields other than the six are dropped.
  void Refresh(std::int32_t pointsDelta);
  // Refreshes, stamps source and table, and sends the record; a failed answer is logged.
  // fetchRank changes nothing. `saved`, when given, hears whether the service stored it.
  void Save(bool fetchRank, std::int32_t pointsDelta,
            std::function<void(bool saved)> saved = nullptr);
  // Sets the online flag and saves with pointsDelta -1.
  void SetOnlineStatus(bool status);

  // Custom fields, for this player or another. A missing field gives the local player's own
  // value (statistics: ""); see ParseInt for how values become integers.
  std::int32_t avatar() const;
  std::int32_t coins() const;
  std::int32_t level() const;
  std::string statistics() const;

 private:
  // An integer as stored: a 32-bit integer as it is, anything else through its text form as a
  // decimal 32-bit integer, 0 when that fails (so 7.0 reads 7 and 7.5 reads 0). A missing or
  // null value logs "Integer conversion failed" and gives the default.
  std::int32_t ParseInt(std::string_view key, std::int32_t defaultValue) const;
};

}  // namespace VelModel
