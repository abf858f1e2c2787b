// Input from the page: the page's listeners call the functions below (exported to it) between
// frames; they queue touches, keys and text on the running engine, in design coordinates.
#pragma once

#include <functional>

#include "engine/core/engine.h"

namespace engine::web {

// The engine that receives the page's input and visibility changes; nullptr stops delivery.
void ReceiveInput(Engine* engine);
// Called when the page comes back from the background, whose canvas may have lost what it showed
// (the renderer then draws the next frame whole); empty: nothing is called.
void WhenCanvasMayBeLost(std::function<void()> lost);
// Runs the page's frames on every display refresh, or (idle) on every fourth; any input from
// the page ends idling at once.
void SetIdle(bool idle);

}  // namespace engine::web
