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

}  // namespace art
