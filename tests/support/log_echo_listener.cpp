// Linked into every test program: whatever a test does to the log's echo to standard error, the
// next test starts with it on, as a program does, so that a quiet test never silences the next.
#include <gtest/gtest.h>

#include "logging/log.h"

namespace {

class LogEchoRestorer final : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    logging::Log::SetEchoToStandardError(true);
  }
};

const bool kInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new LogEchoRestorer);
  return true;
}();

}  // namespace
