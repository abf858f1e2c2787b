// The one shared random generator. The engine seeds it (from the system's entropy, or from
// --seed); game code only draws from it. Tests may seed it and may script integer draws.
#pragma once

#include <cstdint>
#include <span>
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
  // Bytes nobody can foresee (the table's secret seeds): from the system's generator once the
  // generator was seeded from entropy. In a run seeded with Seed(N), or never seeded, they are
  // made from N and `purpose` alone (the table passes the hand's number), so that such a run
  // deals the same hands every time, however many draws came before or how often it restarted.
  static void SecretBytes(std::span<std::uint8_t> out, std::uint64_t purpose);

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
