// The autoplay as the player, with the leaderboard service: the player's record is looked up
// before the first hand, as the menu does, and every hand's award saves it, as at the table. Each
// deal waits for the last hand's save, so the service sees one hand after another as from a
// player rather than hundreds at once. Main thread only.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "table/autoplay/autoplay.h"

namespace app {

class OnlineAutoplay {
 public:
  // Makes the autoplay look the player's record up when the table opens (merging it into the
  // preferences, or making a new one) and its deals wait for the saves. The HTTP client must be
  // installed; this object must outlive the run.
  explicit OnlineAutoplay(table::AutoplayOptions& options);

  // After the last hand: waits for the saves still on their way, then saves the record once more,
  // so that the service ends with what the hands left whatever order the answers took. Empty
  // when the service holds the record; otherwise why it may not (the hands stay in the player's
  // own record either way).
  std::string Finish();

 private:
  void Connect();
  bool HoldDeal();

  std::string problem;
  std::optional<std::chrono::steady_clock::time_point> waitingSince;
};

}  // namespace app
