// The menu scene "MainMenu", built in code: the profile header, the row of menu choices, the
// table cards, the players' tiles, the bottom bar and the panels.
#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "menu/table_list.h"

namespace menu {

inline constexpr const char* kMainMenuScene = "MainMenu";

// Registers "MainMenu" with the engine; its table cards show these tables, in this order.
void RegisterMainMenuScene(engine::Engine& engine, std::vector<VelModel::VelTableOffer> tables);
// What the registered scene runs: builds the whole menu and puts it live at once.
void BuildMainMenuScene(engine::Engine& engine, const std::vector<VelModel::VelTableOffer>& tables);

}  // namespace menu
