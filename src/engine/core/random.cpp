#include "engine/core/random.h"

#include <cmath>
#include <deque>
#include <random>
#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {

struct Generator {
  std::mt19937_64 engine{0x6f7276616e7461ULL};
  std::deque<int> script;
};

Generator& Gen() {
  static Generator g;
  return g;
}

}  // namespace

int Random::Range(int minInclusive, int maxExclusive) {
  Generator& g = Gen();
  if (maxExclusive <= minInclusive) return minInclusive;
  if (!g.script.empty()) {
    const int v = g.script.front();
    if (v >= minInclusive && v < maxExclusive) {
      g.script.pop_front();
      return v;
    }
    Log::Error("Scripted draw " + std::to_string(v) + " outside [" + std::to_string(minInclusive) +
               ", " + std::to_string(maxExclusive) + "); script dropped");
    g.script.clear();
  }
  std::uniform_int_distribution<long long> dist(minInclusive,
                                                static_cast<long long>(maxExclusive) - 1);
  return static_cast<int>(dist(g.engine));
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // 24 random bits give every float step in [0, 1] with both ends reachable.
  const auto bits = static_cast<std::uint32_t>(Gen().engine() >> 40);
  const float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
  return minInclusive + (maxInclusive - minInclusive) * t;
}

Vec2 Random::InsideUnitCircle() {
  for (;;) {
    const Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.x * p.x + p.y * p.y <= 1.0f) return p;
  }
}

void Random::Seed(std::uint64_t seed) {
  Gen().engine.seed(seed);
}

std::uint64_t Random::SeedFromEntropy() {
  std::random_device device;
  const std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  Seed(seed);
  return seed;
}

void Random::ScriptIntegers(std::vector<int> values) {
  Gen().script.assign(values.begin(), values.end());
}

void Random::ClearScript() {
  Gen().script.clear();
}

std::size_t Random::ScriptedLeft() {
  return Gen().script.size();
}

}  // namespace engine
