// Running a headless engine until something happens, as a test expects it to: a condition that
// never comes fails the test where it was awaited, instead of showing up later as some other
// failure.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <source_location>
#include <string_view>
#include <thread>

#include "engine/core/headless_runner.h"

namespace support {

// Runs frames until the condition holds or `seconds` of game time pass; on the second, adds a
// failure at the caller's line naming what was awaited. True when the condition held.
inline bool RunUntil(engine::HeadlessRunner& runner, const std::function<bool()>& condition,
                     double seconds, std::string_view awaited,
                     std::source_location where = std::source_location::current()) {
  if (runner.RunUntil(condition, seconds)) return true;
  ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
      << awaited << " did not come within " << seconds << " s of game time";
  return false;
}

// Runs frames until the condition holds, for up to five seconds of wall time: what a sandbox
// answers from a thread of its own comes in wall time, however fast the frames run. True when
// the condition held.
inline bool RunUntilInWallTime(engine::HeadlessRunner& runner,
                               const std::function<bool()>& condition) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    runner.Frame();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

}  // namespace support
