// The table scene "GamePlay", built in code: felt, shoe, the dealer's and the player's places,
// the bet area and chip tray, the bet and play buttons, the result banners and the panels.
#pragma once

#include "engine/engine.h"

namespace table {

inline constexpr const char* kGamePlayScene = "GamePlay";

// Registers "GamePlay" with the engine. The table settings are the static fields of
// VelController::VelGameController, read when the scene loads.
void RegisterGamePlayScene(engine::Engine& engine);
// What the registered scene runs: builds the whole table and puts it live at once.
void BuildGamePlayScene(engine::Engine& engine);

}  // namespace table
