// The engine's own demo scene: rectangles, a picture, a text and a button whose click moves a
// box across the screen in half a second with an animator pulse. No game rules.
#pragma once

#include "engine/core/engine.h"

namespace app::demo {

inline constexpr const char* kSceneName = "EngineDemo";
inline constexpr float kMoveSeconds = 0.5f;
inline constexpr float kLeftX = -150.0f;
inline constexpr float kRightX = 150.0f;

// Registers the scene (and its picture) with the engine.
void RegisterDemoScene(engine::Engine& engine);

}  // namespace app::demo
