// The one shared random generator. The engine seeds it (from the system's entropy, or from
// --seed); game code only draws from it. Tests may seed it and may script integer draws.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Random {
 public:
  // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Uniform float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // Uniform point inside the unit circle.
  static Vec2 InsideUnitCircle();

  // Engine and tests only.
  static void Seed(std::uint64_t seed);
  static std::uint64_t SeedFromEntropy();  // seeds from std::random_device and returns the seed

  // Tests only: the next integer draws return these values in order (each must lie in the
  // range asked for, or the script is dropped and the error logged), then the generator resumes.
  static void ScriptIntegers(std::vector<int> values);
  static void ClearScript();
  static std::size_t ScriptedLeft();
};

}  // namespace engine
