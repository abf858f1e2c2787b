// What every test that touches the game's shared state starts from, and what it leaves behind:
// - the log quiet (no echo to standard error; the echo is put back as it was when the test ends);
// - the shared random generator seeded (7 unless given) with no scripted draws;
// - no clips recorded as played;
// - every installed service back to its stand-in (engine::RemoveAllServices): a fresh in-memory
//   key-value store, no HTTP client, no remote configuration, social network, Apple sign-in,
//   purchase store, advertising network, push service or share, analytics to the log,
//   credentials in memory;
// - none of the game's process-wide records: the leaderboards, the statistics, the remote
//   settings, the wallet, the leaderboard client's keys and saves, a pinned date.
// A FreshState member, declared before the engine, sets this up and puts it back when the test
// ends.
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
