// Input from the page: the page's listeners call the functions below (exported to it) between
// frames; they queue touches, keys and text on the running engine, in design coordinates.
#pragma once

#include "engine/core/engine.h"

namespace engine::web {

// The engine that receives the page's input and visibility changes; nullptr stops delivery.
void ReceiveInput(Engine* engine);

}  // namespace engine::web
