// Reads JSON text into wire values, with limits so that hostile input can neither exhaust
// the stack nor memory.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "wire/value.h"

namespace wire {

struct JsonLimits {
  std::size_t maxDepth = 32;        // nesting of objects and arrays
  std::size_t maxValues = 1000000;  // every value counted, members and items alike
  // Refuse whole numbers written out in digits that a double cannot hold exactly (beyond
  // +-2^53): read as doubles they would silently become a neighbouring number.
  bool exactIntegers = false;
};

// Objects become member-ordered maps (a repeated key keeps its first place and its last
// value), arrays lists, every number a double, null an absent value. nullopt when the text
// is not one JSON value, is not valid UTF-8, or breaks a limit.
std::optional<Value> ReadJson(std::string_view text, const JsonLimits& limits = {});

}  // namespace wire
