// The table's ways back to chips, built into the scene: the no-chips popup, the chip store and
// the out-of-chips screen, driven by the table's popup animator and the table controller.
#pragma once

#include "engine/core/node.h"

namespace VelController {
class VelBetController;
class VelGameController;
}  // namespace VelController

namespace table {

// Builds them under the scene's root and hands them to the table controller and the bets.
void BuildTopUpPanels(engine::Node& root, VelController::VelGameController& game,
                      VelController::VelBetController& bets);

}  // namespace table
