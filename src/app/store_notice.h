// The notice a player sees when the game's data folder cannot be used: the session plays on,
// but nothing it wins can be kept, and the player is told so and where.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/engine.h"

namespace app {

// The text of the notice for the folder that could not be used.
std::string StoreNoticeText(const std::filesystem::path& folder);
// Puts the notice across the top of the screen, under the header bar, above every scene for the rest of the run.
void ShowStoreNotice(engine::Engine& engine, const std::filesystem::path& folder);

}  // namespace app
