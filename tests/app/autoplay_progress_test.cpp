// The progress line of a long autoplay: hands done, the rate and the time left at that rate.
#include "app/autoplay_progress.h"

#include <gtest/gtest.h>

namespace {

TEST(AutoplayProgress, LineGivesTheHandsTheRateAndTheTimeLeft) {
  struct Case {
    long long done, total;
    double seconds;
    const char* line;
  };
  for (const Case& c : {
           Case{0, 300000, 0.0, "  0 of 300,000 hands, 0 a second"},
           Case{50000, 300000, 1.0, "  50,000 of 300,000 hands, 50,000 a second, 5 s left"},
           Case{1000, 1000000000, 1.0,
                "  1,000 of 1,000,000,000 hands, 1,000 a second, 277 h 46 min 39 s left"},
           Case{300000, 300000, 3.0, "  300,000 of 300,000 hands, 100,000 a second"},
       })
    EXPECT_EQ(app::FormatAutoplayProgress(c.done, c.total, c.seconds), c.line);
}

}  // namespace
