// Flights of cards and chips across the table: an object moves to an anchored position with its
// mover, and the caller waits until it arrives. An object without a mover is put there at once.
#pragma once

#include "engine/core/node.h"
#include "engine/core/sequence.h"

namespace VelScene {

engine::Sequence FlyTo(engine::Ref<engine::Node> object, engine::Vec2 target);
bool HasMover(const engine::Node& object);
// The object's mover is taking it somewhere now.
bool IsFlying(const engine::Node& object);
// Sets the flight time of the object's mover, when it has one.
void SetFlightDuration(engine::Node& object, float seconds);

}  // namespace VelScene
