#include "app/online_autoplay.h"

#include <thread>

#include "engine/core/main_thread.h"
#include "online/leaderboard_client.h"
#include "online/leaderboard_player.h"
#include "online/leaderboards.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;
using online::LeaderboardClient;

// Longer than the HTTP client's own time limit, so that a request always ends first.
constexpr std::chrono::seconds kAnswerLimit{20};
constexpr std::chrono::microseconds kPoll{200};

// Runs the answers as they come until none is outstanding; false when the limit passed first.
bool WaitForAnswers() {
  const auto until = Clock::now() + kAnswerLimit;
  for (;;) {
    engine::MainThread().Drain();
    if (LeaderboardClient::RequestsInFlight() == 0) return true;
    if (Clock::now() >= until) return false;
    std::this_thread::sleep_for(kPoll);
  }
}

}  // namespace

OnlineAutoplay::OnlineAutoplay(table::AutoplayOptions& options) {
  // At the table, so that the shared leaderboards meet the scene's event bus.
  options.onTableOpened = [this] { Connect(); };
  options.holdDeal = [this] { return HoldDeal(); };
}

void OnlineAutoplay::Connect() {
  VelController::VelLeaderboards& leaderboards = VelController::VelLeaderboards::Shared();
  leaderboards.FetchPlayerData();
  if (!WaitForAnswers())
    problem = "the leaderboard service did not answer the look-up of the player's record";
  else if (!leaderboards.LocalPlayer())
    problem =
        "the player's record could not be looked up at the leaderboard service (is it running, "
        "and are the keys its own?); the hands stay in the player's own record only";
}

bool OnlineAutoplay::HoldDeal() {
  if (LeaderboardClient::RequestsInFlight() == 0) {
    waitingSince.reset();
    return false;
  }
  const auto now = Clock::now();
  if (!waitingSince) waitingSince = now;
  if (now - *waitingSince > kAnswerLimit) {
    problem = "the leaderboard service stopped answering the saves";
    waitingSince.reset();
    return false;
  }
  std::this_thread::sleep_for(kPoll);
  return true;
}

std::string OnlineAutoplay::Finish() {
  if (!problem.empty()) return problem;
  VelModel::VelLeaderboardPlayer* record = VelController::VelLeaderboards::Shared().LocalPlayer();
  if (!record || !WaitForAnswers()) return "the leaderboard service stopped answering the saves";
  bool saved = false;
  record->Save(false, -1, [&saved](bool stored) { saved = stored; });
  if (!WaitForAnswers()) return "the leaderboard service did not answer the last save";
  return saved ? "" : "the leaderboard service refused the record";
}

}  // namespace app
