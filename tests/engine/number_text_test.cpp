// The portable number texts give what the C++ library's to_chars/from_chars give, so the
// browser build writes and reads the same numbers as the desktop.
#include "engine/io/number_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>

namespace {

// Runs the portable number code and the engine's own functions over the same inputs and demands
// equal answers. Doubles are written, compared as text and parsed back to the same value, floats
// go through the fixed notation, and a table of short texts settles what parsing accepts. The
// random inputs come from a fixed seed, so a failure repeats on the next run.
TEST(NumberText, PortableShortestTextMatchesTheLibrary) {
  std::vector<double> values = {0.1,
                                0.5,
                                1.0,
                                100.0,
                                1e15,
                                1e16,
                                1e20,
                                1e21,
                                1e-4,
                                1e-5,
                                1.5e-7,
                                123456789.0,
                                0.3,
                                2.0 / 3,
                                -42.25,
                                -0.0,
                                5e-324,
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::min(),
                                1234.5678,
                                1e100};
  std::mt19937_64 random(7);
  for (int i = 0; i < 2000; ++i) {
    std::uint64_t bits = random();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    // Random bits can spell NaN or infinity; NaN never equals itself, so the check of the parsed
    // value would fail.
    if (std::isfinite(d)) values.push_back(d);
    // Short decimals from 0 to 999.999, which random bits hardly ever give: a remainder of 123456
    // becomes 123.456.
    values.push_back(static_cast<double>(random() % 1000000) / 1000.0);
  }
  for (double v : values) {
    EXPECT_EQ(engine::portable::ShortestText(v), engine::ShortestText(v)) << v;
    const auto back = engine::portable::ParseDouble(engine::ShortestText(v));
    ASSERT_TRUE(back.has_value()) << v;
    EXPECT_EQ(*back, v);
  }
}

TEST(NumberText, PortableFixedFloatTextMatchesTheLibrary) {
  for (float v : {1.1f, 1.0f, 2.5f, 10.0f, 0.001f, 1e10f, 3.4e38f, -7.75f, 1.25e-8f, 0.0f}) {
    EXPECT_EQ(engine::portable::ShortestFixedText(v), engine::ShortestFixedText(v)) << v;
    EXPECT_EQ(engine::portable::ParseFloat(engine::ShortestFixedText(v)), v);
  }
  // Pins the text itself, not just agreement. Widened to double, 1.1f is about 1.10000002, so the
  // digits must be the shortest for a float.
  EXPECT_EQ(engine::ShortestFixedText(1.1f), "1.1");
}

TEST(NumberText, ParsingTakesWholeDecimalTextsOnly) {
  // An empty optional means refused: 1e999 exceeds the largest double, about 1.8e308, and must not
  // become infinity.
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"1.5", 1.5},         {"-2", -2.0},         {"1e3", 1000.0},         {"2.5E-1", 0.25},
      {".5", 0.5},          {"3.", 3.0},          {"", std::nullopt},      {"+1", std::nullopt},
      {" 1", std::nullopt}, {"1 ", std::nullopt}, {"1e", std::nullopt},    {"0x10", std::nullopt},
      {"-", std::nullopt},  {".", std::nullopt},  {"1e999", std::nullopt}, {"1,5", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(engine::ParseDouble(text), expected) << text;
    EXPECT_EQ(engine::portable::ParseDouble(text), expected) << text;
  }
}

}  // namespace
