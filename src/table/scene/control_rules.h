// When each of the table's controls looks pressable: exactly when a press would do something in
// the hand's current state. The buttons' own interactable flags stay as the hand sets them; the
// rules here only add what the state machine refuses without a word (a hit while the dealer
// plays, a chip while a hand is dealt).
#pragma once

#include "engine/core/node.h"
#include "table/scene/node_template.h"

namespace VelController {
class VelGameController;
class VelPlayerController;
}  // namespace VelController

namespace VelScene {

// Gives the table's buttons (deal, bet, play and insurance buttons) their rules.
void InstallControlRules(VelController::VelGameController& game);
// The tray's chip template with the rule of a chip: only while betting, only when the wallet
// covers it, and only when it keeps the bet within the table maximum; any other chip is dimmed.
NodeTemplate WithChipRule(NodeTemplate chip, VelController::VelPlayerController& seat);
// Whether the node shows as pressable (true for a node without a look).
bool LooksPressable(const engine::Node& node);

}  // namespace VelScene
