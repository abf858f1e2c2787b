// A condition logged at most once per interval says how often it occurred meanwhile.
#include "server/log_once.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(CountedLog, LogsTheFirstThenCountsUntilTheNextLineIsDue) {
  server::CountedLog log(std::chrono::milliseconds(50));
  EXPECT_EQ(log.Note(), 1u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(log.Note(), 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(log.Note(), 6u);  // the five kept quiet and this one
  EXPECT_EQ(server::CountedLog::Times(1), "");
  EXPECT_EQ(server::CountedLog::Times(6), " (6 times since the last line)");
}

}  // namespace
