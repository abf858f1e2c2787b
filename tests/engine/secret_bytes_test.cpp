// The table's secret seeds: from the system's generator in a run seeded from entropy, and in a
// seeded run a function of the run's seed and the purpose alone.
#include <gtest/gtest.h>

#include <array>

#include "engine/core/random.h"

namespace {

using engine::Random;
using Bytes = std::array<std::uint8_t, 32>;

Bytes Secret(std::uint64_t purpose) {
  Bytes bytes{};
  Random::SecretBytes(bytes, purpose);
  return bytes;
}

class SecretBytesTest : public ::testing::Test {
 protected:
  void TearDown() override { Random::Seed(0x6f7276616e7461ULL); }
};

TEST_F(SecretBytesTest, ASeededRunMakesThemFromItsSeedAndThePurposeAlone) {
  Random::Seed(7);
  const Bytes first = Secret(1);
  const Bytes second = Secret(2);
  // Draws in between, and a restart with the same seed, change nothing.
  for (int i = 0; i < 10; ++i) Random::Range(0, 100);
  Random::Seed(7);
  Random::Range(0, 100);
  EXPECT_EQ(Secret(2), second);
  EXPECT_EQ(Secret(1), first);
  EXPECT_NE(first, second);
  EXPECT_NE(first, Bytes{});
  Random::Seed(8);
  EXPECT_NE(Secret(1), first);
}

TEST_F(SecretBytesTest, ARunSeededFromEntropyTakesThemFromTheSystem) {
  Random::Seed(7);
  const Bytes seeded = Secret(1);
  Random::SeedFromEntropy();
  const Bytes a = Secret(1);
  const Bytes b = Secret(1);
  EXPECT_NE(a, b);
  EXPECT_NE(a, seeded);
  // An odd length is filled to its end.
  std::array<std::uint8_t, 13> odd{};
  bool anySet = false;
  for (int attempt = 0; attempt < 4 && !anySet; ++attempt) {
    Random::SecretBytes(odd, 1);
    anySet = odd[12] != 0;
  }
  EXPECT_TRUE(anySet);
}

}  // namespace
