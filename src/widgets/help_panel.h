// HOW TO PLAY: the rules as the table plays them, the payouts, the house's edge under best play
// and the credits, in panels that slide up over the scene (the menu's and the table's alike).
#pragma once

#include "engine/core/node.h"
#include "widgets/help_controller.h"

namespace VelScene {

// Builds the layer under the root (hidden until opened): the dimming behind it, the help panel
// with its scrolling text and the credits panel. Returns the panels' controller.
VelHelpController& BuildHelpPanel(engine::Node& root);

// Shows the layer and slides the help in; closing slides it out and hides the layer after.
void OpenHelp(VelHelpController& help);
void CloseHelp(VelHelpController& help);

}  // namespace VelScene
