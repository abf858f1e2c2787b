/*
 * Writes three figures from the player's preferences into whichever text views are set; the texts
 * change only on a call, so call again after the figures change.
 */
#include "table/game_over_controller.h"

#include "model/number_format.h"
#include "model/player_preferences.h"

namespace VelController {

using VelModel::FormatN0;
using VelModel::VelPlayerPreferences;

void VelGameOverController::UpdateStatistics() {
  if (BiggestWin) BiggestWin->SetText(FormatN0(VelPlayerPreferences::BiggestWin()));
  if (TotalWinnings) TotalWinnings->SetText(FormatN0(VelPlayerPreferences::TotalCashWon()));
  if (DelayReward) DelayReward->SetText(FormatN0(VelPlayerPreferences::CashReward()));
}

}  // namespace VelController
