/*
 * Passes table events on to the online side; the statistics and the local player's record are
 * looked up anew on each call, and a report is dropped when its lookup yields null.
 */
#include "table/hand/hand_report.h"

#include "online/leaderboard_player.h"
#include "online/leaderboards.h"
#include "online/statistics.h"

namespace VelController {

void ReportHandToStatistics(VelModel::VelCity city, bool hasWon, int chipsWon) {
  if (VelModel::VelStatistics* statistics = VelModel::VelStatistics::Instance())
    statistics->GameDidFinish(city, hasWon, chipsWon);
}

void AwardExperience(VelModel::VelLEvents event) {
  VelLeaderboards::Shared().RewardPointsForEvent(event);
}

void ReportOnlineStatus(bool online) {
  if (VelModel::VelLeaderboardPlayer* record = VelLeaderboards::Shared().LocalPlayer())
    record->SetOnlineStatus(online);
}

}  // namespace VelController
