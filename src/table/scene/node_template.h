// Templates: functions that build a scene object (a card, a chip) off the tree, ready to be
// attached where it is needed. An empty template means the scene has none to offer.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/node.h"

namespace VelScene {

using NodeTemplate = std::function<std::unique_ptr<engine::Node>()>;

}  // namespace VelScene
