// What every test that touches the game's shared state starts from: a quiet log, the shared
// random generator seeded and unscripted, an in-memory preference store, no services installed,
// and none of the game's process-wide records (wallet, remote settings, leaderboards, statistics,
// the leaderboard client's keys, a pinned date). A FreshState member, declared before the
// engine, sets this up and puts it back when the test ends, the log's echo included.
#pragma once

#include <cstdint>

namespace support {

// Resets everything listed above; the log's echo is left as it is.
void ResetSharedState(std::uint64_t seed = 7);

class FreshState {
 public:
  explicit FreshState(std::uint64_t seed = 7);
  ~FreshState();
  FreshState(const FreshState&) = delete;
  FreshState& operator=(const FreshState&) = delete;

 private:
  bool echoed_;
  std::uint64_t seed_;
};

}  // namespace support
