// The lobby part of the menu: the row of player tiles and the panel with one player's details.
#pragma once

#include "engine/core/node.h"

namespace menu {

// Builds the tiles (centred on the screen point) and the detail panel they open, a modal panel
// built last of the two, over whatever the scene built in between.
void BuildLobby(engine::Node& root, engine::Vec2 rowCentre);
void BuildPlayerDetails(engine::Node& root);

}  // namespace menu
