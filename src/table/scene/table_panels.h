// The table's overlays: the five result banners and the panels that open over the felt
// (insurance, minimum bet, no video, the out-of-chips screen and the no-chips popup).
#pragma once

#include "engine/core/node.h"

namespace VelController {
class VelBetController;
class VelGameController;
class VelPlayerController;
}  // namespace VelController

namespace table {

// Builds them under the scene's root and hands them to the table controller and the bets.
void BuildTablePanels(engine::Node& root, VelController::VelGameController& game,
                      VelController::VelPlayerController& seat,
                      VelController::VelBetController& bets);

}  // namespace table
