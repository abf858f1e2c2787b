// The table scene "GamePlay", built in code: felt, shoe, the dealer's and the player's places,
// the bet area and chip tray, the bet and play buttons, the result banners and the panels.
#pragma once

#include "engine/core/engine.h"
#include "model/city.h"

namespace table {

inline constexpr const char* kGamePlayScene = "GamePlay";

// What a table opens with; the lobby chooses it before the scene loads.
struct TableSettings {
  int minimumBet = 5;
  int maximumBet = 10000;
  int decks = 1;
  VelModel::VelCity city = VelModel::VelCity::LasVegas;
};

// Hands the settings to the table controller, whose static fields the scene reads when it loads.
void UseTableSettings(const TableSettings& settings);

// Registers "GamePlay" with the engine; it opens with the settings last used.
void RegisterGamePlayScene(engine::Engine& engine);
// What the registered scene runs: builds the whole table and puts it live at once.
void BuildGamePlayScene(engine::Engine& engine);
// The same, with these settings.
void BuildGamePlayScene(engine::Engine& engine, const TableSettings& settings);

}  // namespace table
