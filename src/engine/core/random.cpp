/*
 * Draws numbers, points and bytes from one generator state, created on first use and shared by the
 * static methods. Integer draws use up scripted values first; float draws and points go straight
 * to the engine. Secret bytes leave the engine untouched: how the state was last seeded decides
 * whether they come from the system or from the remembered seed.
 */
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
  // Kept beside the engine because SecretBytes works from the seed itself, however far the engine
  // has advanced.
  std::uint64_t seed = 0x6f7276616e7461ULL;
  bool fromEntropy = false;  // seeded by SeedFromEntropy: secrets come from the system
};

// SplitMix64's step: spreads a counter over all 64 bits.
std::uint64_t Mix(std::uint64_t x) {
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

Generator& Gen() {
  static Generator g;
  return g;
}

}  // namespace

int Random::Range(int minInclusive, int maxExclusive) {
  Generator& g = Gen();
  // An empty range returns before the script is looked at, so it uses up no scripted value.
  if (maxExclusive <= minInclusive) return minInclusive;
  if (!g.script.empty()) {
    // With script {3, 7} and range [0, 5), the first draw returns 3; the next finds 7, logs it,
    // drops the script and falls through to the engine.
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
  // Redraws from the enclosing square until a point lands in the circle, which keeps the spread
  // even; the number of engine draws therefore varies.
  for (;;) {
    const Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.x * p.x + p.y * p.y <= 1.0f) return p;
  }
}

void Random::SecretBytes(std::span<std::uint8_t> out, std::uint64_t purpose) {
  Generator& g = Gen();
  if (g.fromEntropy) {
    // The shared generator's outputs would give its state away to anyone who saw a few
    // revealed secrets; the system's generator does not.
    std::random_device device;
    for (std::size_t i = 0; i < out.size(); i += 4) {
      const unsigned int word = device();
      for (std::size_t k = 0; k < 4 && i + k < out.size(); ++k)
        out[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
    return;
  }
  // Mix(0) is 0, so without the added constant purpose 0 would contribute nothing.
  std::uint64_t state = Mix(g.seed) ^ Mix(purpose + 0x9e3779b97f4a7c15ULL);
  for (std::size_t i = 0; i < out.size(); i += 8) {
    const std::uint64_t word = Mix(state += 0x9e3779b97f4a7c15ULL);
    for (std::size_t k = 0; k < 8 && i + k < out.size(); ++k)
      out[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
  }
}

void Random::Seed(std::uint64_t seed) {
  Gen().engine.seed(seed);
  Gen().seed = seed;
  Gen().fromEntropy = false;
}

std::uint64_t Random::SeedFromEntropy() {
  std::random_device device;
  const std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  Seed(seed);
  // Must come after Seed, which clears the flag.
  Gen().fromEntropy = true;
  return seed;
}

void Random::ScriptIntegers(std::vector<int> values) {
  // Replaces whatever was left of an earlier script.
  Gen().script.assign(values.begin(), values.end());
}

void Random::ClearScript() {
  Gen().script.clear();
}

std::size_t Random::ScriptedLeft() {
  return Gen().script.size();
}

}  // namespace engine
