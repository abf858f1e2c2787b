// The autoplay: plays hands through the real table scene on the virtual clock, tapping the
// scene's controls by a fixed strategy, and sums up how the table paid. Operators tune tables
// with it; it plays the game rather than computing it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/card.h"
#include "model/city.h"
#include "table/hand/game_state.h"

namespace VelController {
class VelGameController;
}

namespace table {

// One settled hand as the table left it, before it was cleared.
struct AutoplayHand {
  int index = 0;
  std::vector<VelModel::VelCard> player, split, dealer;
  int stakeAtDeal = 0;      // the bet dealt with
  int insurance = 0;        // the insurance stake, 0 when none was bought
  int playerHandStake = 0;  // the stakes of the two hands of a split; 0 without a split
  int splitHandStake = 0;
  int stakeOnTable = 0;    // every chip staked in the hand
  long long returned = 0;  // chips the table handed back in the hand
  long long net = 0;       // chips owned after the hand minus before it
  int cashAfter = 0;
};

// How the autoplay decides: the fixed strategy, or the best play for the table's rules.
enum class AutoplayStrategy { Fixed, Best };

struct AutoplayOptions {
  int hands = 1000;
  AutoplayStrategy strategy = AutoplayStrategy::Fixed;
  std::optional<std::uint64_t> seed;  // reseeds the shared generator when set
  VelModel::VelCity city = VelModel::VelCity::LasVegas;
  int minimumBet = 5;
  int maximumBet = 10000;
  int decks = 1;
  int startingChips = 5000;  // the balance of the throwaway player record played with
  // Plays with the installed store's player record (the player's own chips) instead of a
  // throwaway one; startingChips is then unused. A hand left on the table is finished first.
  bool ownRecord = false;
  // Keeps every hand in the record's hand history, as the game does; the player's own record
  // always does. A throwaway record has no one to read its history, so by default it keeps none.
  bool keepHistory = false;
  double frameSeconds = 0.02;
  // Skip the pauses a player only watches (banners, the dealer's breath, flights).
  bool skipPauses = true;
  // Told of every settled hand.
  std::function<void(const AutoplayHand&)> onHand;
  // Asked, frame after frame, while the chips do not cover the minimum: true while a top-up it
  // started (a rewarded video, a purchase) is on its way, and the run waits for it; false, or
  // no function, ends the run "out of chips". Once chips are back the player brings the bet up
  // to the minimum and plays on.
  std::function<bool(VelController::VelGameController&)> topUp;
  // Told once the table scene is loaded, before its first frame.
  std::function<void()> onTableOpened;
  // Asked, frame after frame, before each deal: true keeps the bet waiting (the last hand's
  // record still on its way to the leaderboard service, say). It must give up by itself.
  std::function<bool()> holdDeal;
  // Raised from outside (a signal handler, another thread): the run ends after the frame it is
  // in, with kInterrupted as its stop reason, and its summary counts the hands settled so far.
  const std::atomic<bool>* interrupted = nullptr;
  // Kept at the number of hands settled so far, for a progress line drawn by another thread.
  std::atomic<long long>* handsDone = nullptr;
};

// The stop reason of an interrupted run.
inline constexpr const char* kInterrupted = "interrupted, the summary is partial";

struct AutoplaySummary {
  int hands = 0;
  int wins = 0, losses = 0, pushes = 0;
  int naturals = 0, busts = 0, splits = 0, doubles = 0, insuranceTaken = 0;
  long long chipsStart = 0;
  long long chipsEnd = 0;  // the wallet and the bet prepared for the next hand
  long long walletEnd = 0;
  long long totalStaked = 0;    // every chip the table took from the wallet
  long long totalReturned = 0;  // every chip it handed back
  int lowestCash = 0;           // the wallet's lowest balance seen between frames
  // Sums over the hands, kept so that runs of several processes merge exactly.
  double sumReturn = 0, sumReturnSquares = 0, sumChips = 0;
  double returnPerHand = 0;   // mean net result per hand, in units of the bet dealt
  double returnInterval = 0;  // half-width of its 95% interval
  double chipsPerHand = 0;    // mean net result per hand, in chips
  long long frames = 0;
  double seconds = 0;
  double handsPerSecond = 0;
  std::string stopReason;  // empty when all hands were played
  int processes = 1;       // how many processes played the hands
};

// Plays on a fresh in-memory player record (the installed store is replaced, unless ownRecord),
// with the table settings of the options. Stops with a reason whenever play cannot go on. Logging
// to standard error is switched off while it runs.
AutoplaySummary RunAutoplay(const AutoplayOptions& options);
// The summary as printed by the game's --autoplay.
std::string FormatAutoplaySummary(const AutoplaySummary& summary, const AutoplayOptions& options);

// The starting balance when none is given: enough to play every hand at the minimum, at least
// 5000 and at most two billion.
int DefaultStartingChips(int hands, int minimumBet);

// --- one simulation on several processes ---
// The seed of process `job` (0-based) of a run seeded with `seed`; process 0 plays the seed
// itself, so a run on one process is the plain run.
std::uint64_t JobSeed(std::uint64_t seed, int job);
// Hands of process `job` when `hands` are shared out over `jobs` processes.
int JobHands(int hands, int jobs, int job);
// Adds up the runs of the processes, in process order, into one summary: counts and sums add,
// the lowest balance is the lowest of any, the stop reason the first one given; the means and
// the interval are worked out again from the sums. Seconds and speed are left to the caller.
AutoplaySummary MergeAutoplay(const std::vector<AutoplaySummary>& runs);
// Works out the means, the interval and the speed from the sums.
void FinishAutoplaySummary(AutoplaySummary& summary);

}  // namespace table
