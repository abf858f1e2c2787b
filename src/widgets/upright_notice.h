// The screen that holds the game while the window is a landscape too low for the portrait table
// (a phone turned on its side): the layout would shrink to a strip with text too small to read
// and controls too small to tap, so the game waits behind a clear request to turn the phone
// upright, and goes on where it was once it is.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/screen.h"

namespace VelScene {

// Landscape windows lower than this, in points, hold the game (phones on their side are 320 to
// 430 points high; tablets on their side and desktop windows are higher and show the portrait
// table with the felt filling the sides).
inline constexpr float kLowestLandscapePoints = 500.0f;

bool HoldsForUpright(const engine::ScreenMapping& screen);
// Adds the screen, above every scene for the rest of the run; it shows itself while the window
// holds the game.
void ShowUprightNotice(engine::Engine& engine);

}  // namespace VelScene
