// Reads the decision in front of the player off the table, as the best-play engine takes it:
// the cards on the table, the hand in play and which of the player's buttons can be pressed.
#pragma once

#include <optional>

#include "model/best_play.h"

namespace VelController {

class VelGameController;

// Empty while nothing is to be decided (between hands, while cards fly, the dealer's turn).
std::optional<VelModel::BestPlayPosition> BestPlayPositionAt(const VelGameController& game);

}  // namespace VelController
