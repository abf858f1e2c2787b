// Casino chip pictures: one colour scheme per denomination, label printed in the centre.
#pragma once

#include <string_view>

#include "art/canvas.h"
#include "engine/io/image.h"

namespace art {

constexpr int kChipSize = 160;

struct ChipColours {
  Rgba body;    // the chip's main colour
  Rgba stripe;  // edge inserts and the dashed inner ring
  Rgba ink;     // the printed label
};

// The colours of a denomination by its worth in chips; an unknown worth gets a neutral grey.
ChipColours ChipColoursFor(int value);
engine::Image PaintChip(int value, std::string_view label);
// The same chip painted at another size in pixels (the home-screen icons).
engine::Image PaintChipAt(int value, std::string_view label, int size);

}  // namespace art
