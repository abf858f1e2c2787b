// The game's home-screen icon: a gold chip on the green felt. The maskable form fills its whole
// square (the phone cuts its own shape) and keeps the chip inside the middle 80%.
#pragma once

#include "engine/io/image.h"

namespace art {

engine::Image PaintAppIcon(int size, bool maskable);

}  // namespace art
