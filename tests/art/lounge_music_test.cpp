// The background music as samples: a loop of the promised length that never clips, plays at an
// even, quiet level throughout, and runs from its last sample into its first without a click.
#include "art/lounge_music.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

TEST(LoungeMusic, LoopsSeamlesslyAtAnEvenQuietLevelWithoutClipping) {
  for (int rate : {22050, 48000}) {
    SCOPED_TRACE(rate);
    const std::vector<float> s = art::SynthLoungeLoop(rate);
    const double seconds = art::LoungeLoopSeconds();
    EXPECT_GT(seconds, 10.0);
    EXPECT_LT(seconds, 40.0);
    ASSERT_EQ(s.size(), static_cast<std::size_t>(std::lround(seconds * rate)));

    float peak = 0;
    std::vector<float> steps;
    steps.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
      ASSERT_TRUE(std::isfinite(s[i])) << i;
      peak = std::max(peak, std::abs(s[i]));
      if (i > 0) steps.push_back(std::abs(s[i] - s[i - 1]));
    }
    EXPECT_NEAR(peak, 0.5f, 1e-4f);

    // The seam is a step like the others: no larger than all but the steepest thousandth.
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
    const float steep = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::abs(s.front() - s.back()), steep);

    // Every second carries music, none of it loud: a soft background, no gaps, no bursts.
    for (std::size_t from = 0; from + rate <= s.size(); from += rate) {
      double sum = 0;
      for (std::size_t i = from; i < from + rate; ++i) sum += double(s[i]) * s[i];
      const double rms = std::sqrt(sum / rate);
      EXPECT_GT(rms, 0.03) << "second " << from / rate;
      EXPECT_LT(rms, 0.25) << "second " << from / rate;
    }
  }
}

}  // namespace
