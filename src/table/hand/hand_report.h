// Where a settled hand is reported beyond the table: the city's statistics (which award the
// experience of the hand) and the online status of the player's leaderboard record.
#pragma once

#include "model/city.h"
#include "model/experience_events.h"

namespace VelController {

void ReportHandToStatistics(VelModel::VelCity city, bool hasWon, int chipsWon);
// The experience of a game event (purchases, rewarded videos).
void AwardExperience(VelModel::VelLEvents event);
// Online while the game is in front, offline while it is paused; only once a record exists.
void ReportOnlineStatus(bool online);

}  // namespace VelController
