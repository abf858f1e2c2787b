/*
 * Plays blackjack hands on the real table scene without a display and turns the results into
 * statistics. RunAutoplay prepares the player record, settings and timing, loads the scene, then
 * alternates between one decision of AutoplayPlayer and one frame of the engine until the player
 * has no more to do. Decisions are made from the game's current state, while results arrive
 * through the game's OnHandSettled callback, which adds each hand to the shared AutoplaySummary.
 * FinishAutoplaySummary derives means and speed from the raw sums, so runs split over several
 * processes with JobSeed and JobHands can be added by MergeAutoplay and worked out again.
 * FormatAutoplaySummary prints the result.
 */
#include "table/autoplay/autoplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/services/key_value_store.h"
#include "engine/services/memory_store.h"
#include "engine/ui/button.h"
#include "model/best_play.h"
#include "model/number_format.h"
#include "model/player_preferences.h"
#include "model/player_wallet.h"
#include "table/autoplay/autoplay_strategy.h"
#include "table/chips/bet_controller.h"
#include "table/hand/best_play_position.h"
#include "table/hand/dealer_controller.h"
#include "table/hand/game_controller.h"
#include "table/hand/hand_journal.h"
#include "table/hand/player_controller.h"
#include "table/hand/table_timing.h"
#include "table/scene/placement.h"
#include "table/scene/table_scene.h"

namespace table {

using VelController::VelGameController;
using VelController::VelPlayerController;
using VelModel::VelGameState;
using VelModel::VelPlayerWallet;

namespace {

// A hand that needs more frames than this has stopped moving.
constexpr long long kFramesPerHandLimit = 20000;

// A null button counts as not usable, and so does one with a hidden parent, so callers need not
// check first.
bool Usable(const VelScene::VelButton* button) {
  return button && button->GetNode().ActiveWithParents() && button->IsInteractable();
}

// Taps a control the way a player's tap ends: its click actions run when it can be pressed.
bool Press(VelScene::VelButton* button) {
  if (!button) return false;
  auto* clicker = button->GetNode().GetComponent<engine::Button>();
  if (!clicker || !Usable(button)) return false;
  clicker->Click();
  return true;
}

// Finds the control by its node name below the parent. It checks that the node is showing, but
// unlike Press does not ask a VelButton whether it is interactable. A null parent or an unknown
// name gives false.
bool PressNamed(engine::Node* parent, const char* name) {
  engine::Node* node = parent ? VelScene::FindNamed(*parent, name) : nullptr;
  auto* clicker = node ? node->GetComponent<engine::Button>() : nullptr;
  if (!clicker || !node->ActiveWithParents()) return false;
  clicker->Click();
  return true;
}

// The player: reads the table between frames and taps what the strategy says.
class AutoplayPlayer {
 public:
  // Keeps references to all three arguments, so they must outlive the player. The game's callback
  // captures this object and has to be cleared before the player is destroyed.
  AutoplayPlayer(VelGameController& game, const AutoplayOptions& options, AutoplaySummary& summary)
      : game(game), options(options), summary(summary) {
    game.OnHandSettled = [this](const VelGameController&) { Settled(); };
    // A hand an earlier run left on the table is dealt again first: it counts from what the
    // player owned before it.
    if (const auto stored = VelController::VelHandJournal::Stored(); stored && stored->dealt) {
      // Undoes what the unfinished hand did to the wallet: with 900 in cash, 100 staked and
      // nothing paid, the player owned 1000 before it. If 200 had been paid already, the cash is
      // 1100 and 1100 + 100 - 200 gives 1000 again.
      ownedBefore =
          static_cast<long long>(VelPlayerWallet::Standard().Cash()) + stored->stake - stored->paid;
      stakeAtDeal = stored->stakeAtDeal;
    }
    if (options.strategy == AutoplayStrategy::Best) {
      best = std::make_unique<VelModel::BestPlay>(options.decks);
      best->Prepare();
    }
  }

  // False once no more hand can or should be played.
  bool Act() {
    // Called once before each frame. True asks RunAutoplay for another frame, whether or not
    // anything was tapped, so waiting for an animation is simply an Act that does nothing.
    VelPlayerController* seat = game.PlayerController.Get();
    if (!seat) return Stop("the table has no player seat");
    if (game.Resuming()) return Waited();
    switch (VelGameController::GameState()) {
      case VelGameState::WaitForPlayerBets: return Bet(*seat);
      case VelGameState::OfferInsurance:
        // While an earlier action is still running nothing is tapped; the offer is looked at again
        // on the next frame.
        if (!game.PlayerActionRunning()) {
          bool insure = false;
          if (!best) {
            insure = TakesInsurance(seat->Hand());
          } else if (const auto move = BestMove()) {
            insure = *move == VelModel::BestPlayAction::Insure;
          } else {
            // BestMove has already written the stop reason, so returning false is enough to end
            // the run.
            return false;
          }
          PressNamed(game.InsurancePanel.Get(),
                     insure ? "ButtonBuyInsurance" : "ButtonIgnoreInsurance");
          // Counted from what the game reports after the tap and not from the decision, so
          // insurance the game did not sell leaves the summary unchanged.
          if (insure && game.BoughtInsurance()) {
            insuredThisHand = game.InsuranceAmount();
            ++summary.insuranceTaken;
          }
        }
        break;
      case VelGameState::WaitForPlayerInput:
        if (!game.PlayerActionRunning() && !Move()) return false;
        break;
      default: break;
    }
    return Waited();
  }

 private:
  // Returns false so that a caller can record the reason and end the run in one statement.
  bool Stop(std::string reason) {
    summary.stopReason = std::move(reason);
    return false;
  }

  // Guards against an endless loop when the table gets stuck. At the default 0.02 seconds a frame,
  // 20000 frames are 400 seconds of virtual time; Bet starts the count again for each hand.
  bool Waited() {
    if (++framesThisHand > kFramesPerHandLimit) return Stop("a hand stopped moving");
    return true;
  }

  bool Bet(VelPlayerController& seat) {
    // Leaves the stop reason empty, which is how the summary shows that all the requested hands
    // were played.
    if (summary.hands >= options.hands) return false;
    if (seat.Bet() < VelGameController::MinimumBet) {
      // With a minimum of 5 and 3 already bet, 2 are missing. The wallet is asked for those 2
      // alone, since the 3 have left it already.
      const int missing = VelGameController::MinimumBet - seat.Bet();
      if (!VelPlayerWallet::Standard().CanBet(missing)) {
        if (options.topUp && options.topUp(game)) {
          framesThisHand = 0;  // waiting for chips is no hand that stopped moving
          return true;
        }
        return Stop("out of chips");
      }
      // Chips came back after the bet was prepared: up to the minimum, as a player would.
      if (game.BetController) game.BetController->PlaceBet(missing);
    }
    if (options.holdDeal && options.holdDeal()) {
      framesThisHand = 0;  // waiting for the service is no hand that stopped moving
      return true;
    }
    // These values must be taken before the deal, because Settled measures the hand against them.
    // The bet has already left the wallet, so 995 in cash and a bet of 5 make 1000 owned.
    const int bet = seat.Bet();
    ownedBefore = static_cast<long long>(seat.Cash()) + bet;
    stakeAtDeal = bet;
    returnedBefore = seat.ChipsReturned();
    insuredThisHand = 0;
    framesThisHand = 0;
    // When the deal button cannot be pressed, the deal is asked of the game directly.
    if (!Press(game.ButtonDeal.Get())) game.DealCards();
    // A deal that does not start never will: nothing changes between frames at the bet.
    if (VelGameController::GameState() == VelGameState::WaitForPlayerBets &&
        !engine::StoreWritesStored())
      return Stop(VelGameController::kDeviceFullText);
    if (VelGameController::GameState() == VelGameState::WaitForPlayerBets)
      return Stop("the deal did not start with a bet of " + VelModel::FormatN0(bet) +
                  " at a table minimum of " + VelModel::FormatN0(VelGameController::MinimumBet));
    return true;
  }

  // False when the best play cannot value the table's position (the run stops and says why).
  bool Move() {
    // Without a current hand or a dealer's card there is nothing to decide yet, so it returns true
    // and the run waits another frame. The check also makes the call to front() below valid.
    VelPlayerController* current = game.CurrentPlayer();
    VelController::VelDealerController* dealer = game.DealerController.Get();
    if (!current || !dealer || dealer->Hand().IsEmpty()) return true;
    AutoplayMove move;
    if (best) {
      const auto action = BestMove();
      if (!action) return false;
      // Any answer other than split, double or hit ends in Stand.
      move = *action == VelModel::BestPlayAction::Split    ? AutoplayMove::Split
             : *action == VelModel::BestPlayAction::Double ? AutoplayMove::Double
             : *action == VelModel::BestPlayAction::Hit    ? AutoplayMove::Hit
                                                           : AutoplayMove::Stand;
    } else {
      // The fixed strategy is also told whether double and split can be pressed at this moment.
      move = ChooseMove(current->Hand(), dealer->Hand().Cards().front(),
                        Usable(game.ButtonDoubleDown.Get()), Usable(game.ButtonSplit.Get()));
    }
    // The result of Press is not needed: if the button cannot be pressed yet, the table stays as
    // it is and the next frame decides again, up to the frame limit in Waited.
    switch (move) {
      case AutoplayMove::Split: Press(game.ButtonSplit.Get()); break;
      case AutoplayMove::Double: Press(game.ButtonDoubleDown.Get()); break;
      case AutoplayMove::Hit: Press(game.ButtonHit.Get()); break;
      case AutoplayMove::Stand: Press(game.ButtonStand.Get()); break;
    }
    return true;
  }

  // Needs best to be set, so callers check that first. On failure it writes the stop reason itself
  // and returns none, and the caller then has to return false from Act.
  std::optional<VelModel::BestPlayAction> BestMove() {
    const auto position = VelController::BestPlayPositionAt(game);
    if (!position) {
      summary.stopReason = "the table showed no decision to value";
      return std::nullopt;
    }
    const VelModel::BestPlayAnswer answer = best->Evaluate(*position);
    if (!answer.Ok()) {
      summary.stopReason = "the best play could not value a position: " + answer.error;
      return std::nullopt;
    }
    return answer.Best();
  }

  // Runs inside the game's callback, while the cards and stakes of the hand can still be read. It
  // must not be delayed until after the frame.
  void Settled() {
    const VelPlayerController& seat = *game.PlayerController;
    const VelPlayerController* split = game.SplitPlayerController.Get();
    AutoplayHand hand;
    // Taken before the count goes up, so the first hand has index 0.
    hand.index = summary.hands;
    hand.player = seat.Hand().Cards();
    if (split) hand.split = split->Hand().Cards();
    if (game.DealerController) hand.dealer = game.DealerController->Hand().Cards();
    hand.stakeAtDeal = stakeAtDeal;
    hand.insurance = insuredThisHand;
    hand.playerHandStake = game.SplitHandStake(&seat);
    hand.splitHandStake = game.SplitHandStake(split);
    hand.stakeOnTable = seat.Bet();
    // The seat keeps a running total, so the hand's share is the difference from the total noted
    // at the deal.
    hand.returned = seat.ChipsReturned() - returnedBefore;
    hand.cashAfter = seat.Cash();
    // With 1000 owned before and a bet of 5, cash of 1005 gives a net of 5, 995 gives -5 and 1000
    // is a push.
    hand.net = hand.cashAfter - ownedBefore;

    ++summary.hands;
    if (hand.net > 0)
      ++summary.wins;
    else if (hand.net < 0)
      ++summary.losses;
    else
      ++summary.pushes;
    // Decided by the cards and not by the pointer, as a split seat may exist without holding a
    // hand.
    const bool isSplit = !hand.split.empty();
    // Two cards making 21 after a split are not counted as a natural.
    if (!isSplit && seat.Hand().IsBlackjack()) ++summary.naturals;
    summary.busts += seat.Hand().IsBust() ? 1 : 0;
    if (split) summary.busts += split->Hand().IsBust() ? 1 : 0;
    if (isSplit) {
      ++summary.splits;
      const int base = std::min(hand.playerHandStake, hand.splitHandStake);
      summary.doubles +=
          (hand.playerHandStake > base ? 1 : 0) + (hand.splitHandStake > base ? 1 : 0);
    } else if (hand.stakeOnTable - hand.insurance == 2 * hand.stakeAtDeal) {
      ++summary.doubles;
    }
    // The result is measured in bets, so hands with different stakes can be averaged: a net of 15
    // on a bet of 10 adds 1.5 to the sum and 2.25 to the squares. The check avoids dividing by
    // zero.
    if (hand.stakeAtDeal > 0) {
      const double r = static_cast<double>(hand.net) / hand.stakeAtDeal;
      summary.sumReturn += r;
      summary.sumReturnSquares += r * r;
    }
    summary.sumChips += static_cast<double>(hand.net);
    if (options.onHand) options.onHand(hand);
  }

  VelGameController& game;
  const AutoplayOptions& options;
  AutoplaySummary& summary;
  // Chips owned before the current hand, the wallet and the bet together.
  long long ownedBefore = 0;
  // The seat's running total of returned chips when the hand was dealt.
  long long returnedBefore = 0;
  int stakeAtDeal = 0;
  int insuredThisHand = 0;
  long long framesThisHand = 0;
  // Null under the fixed strategy; the code tests this pointer to tell which strategy is playing.
  std::unique_ptr<VelModel::BestPlay> best;
};

}  // namespace

AutoplaySummary RunAutoplay(const AutoplayOptions& options) {
  AutoplaySummary summary;
  engine::Log::SetEchoToStandardError(false);
  // Seeded before the scene is loaded, so that whatever the table draws comes from this seed.
  if (options.seed) engine::Random::Seed(*options.seed);
  // The memory store has to be installed before the cash is set, or the starting chips would be
  // written into the player's own record.
  if (!options.ownRecord) {
    engine::InstallStore(std::make_unique<engine::MemoryStore>());
    VelModel::VelPlayerPreferences::SetAvailableCash(options.startingChips);
  }

  UseTableSettings({.minimumBet = options.minimumBet,
                    .maximumBet = options.maximumBet,
                    .decks = options.decks,
                    .city = options.city});
  // The earlier timing is kept so that it can be put back once the engine is gone.
  const std::optional<double> timing = VelScene::TableTiming::Fixed();
  VelScene::TableTiming::Fix(options.skipPauses ? 0.0 : 1.0);

  summary.chipsStart = VelPlayerWallet::Standard().Cash();
  summary.lowestCash = VelPlayerWallet::Standard().Cash();
  {
    // The inner block destroys the runner, the engine and its scene before the timing and the log
    // are restored below.
    engine::Engine engine;
    RegisterGamePlayScene(engine);
    engine.LoadScene(kGamePlayScene);
    engine::HeadlessRunner runner(engine, options.frameSeconds);
    auto* game = engine.FindFirst<VelGameController>();
    if (!game || !game->PlayerController) {
      summary.stopReason = "the table did not open";
    } else {
      if (game->Journal) game->Journal->KeepsHistory = options.ownRecord || options.keepHistory;
      if (options.onTableOpened) options.onTableOpened();
      // Created before the first frame, so its callback is in place before any hand can settle.
      AutoplayPlayer player(*game, options, summary);
      VelPlayerController& seat = *game->PlayerController;
      const auto began = std::chrono::steady_clock::now();
      runner.Frame();  // the table starts and prepares the first bet
      ++summary.frames;
      while (player.Act()) {
        runner.Frame();
        ++summary.frames;
        // Sampled after each frame, so a balance that falls and recovers within one frame is not
        // seen. Chips lying in the bet are not part of it.
        summary.lowestCash = std::min(summary.lowestCash, seat.Cash());
        // Relaxed order is enough, since the number stands alone and no other data is handed over
        // with it.
        if (options.handsDone) options.handsDone->store(summary.hands, std::memory_order_relaxed);
        // Checked after the frame, so a hand that settled in it is still counted.
        if (options.interrupted && options.interrupted->load(std::memory_order_relaxed)) {
          summary.stopReason = kInterrupted;
          break;
        }
      }
      summary.seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
      summary.totalStaked = seat.ChipsStaked();
      summary.totalReturned = seat.ChipsReturned();
      summary.walletEnd = seat.Cash();
      // The bet for the next hand may already have left the wallet, so it is added back; otherwise
      // those chips would look lost.
      summary.chipsEnd = summary.walletEnd + seat.Bet();
      // Needs the seconds set above to work out the speed.
      FinishAutoplaySummary(summary);
      // The player ends with this block but the game lives until the engine is destroyed, so a
      // callback left in place would point to a dead object.
      game->OnHandSettled = nullptr;
    }
  }
  VelScene::TableTiming::Fix(timing);
  engine::Log::SetEchoToStandardError(true);
  return summary;
}

// Can be called again whenever the sums change, because it reads the sums and overwrites the
// derived values. With no hands the means keep their earlier values.
void FinishAutoplaySummary(AutoplaySummary& summary) {
  if (summary.hands > 0) {
    const double n = summary.hands;
    summary.returnPerHand = summary.sumReturn / n;
    // The sample variance from the two sums. Returns of +1 and -1 give a sum of 0 and squares of
    // 2, so the variance is 2 / 1 = 2 and the interval 1.96 * sqrt(2 / 2) = 1.96. Rounding can
    // push the difference just below zero, which would break the square root, hence the lower
    // bound.
    const double variance =
        summary.hands > 1 ? std::max(0.0, (summary.sumReturnSquares -
                                           n * summary.returnPerHand * summary.returnPerHand) /
                                              (n - 1))
                          : 0.0;
    summary.returnInterval = 1.96 * std::sqrt(variance / n);
    summary.chipsPerHand = summary.sumChips / n;
  }
  summary.handsPerSecond = summary.seconds > 0 ? summary.hands / summary.seconds : 0.0;
}

int DefaultStartingChips(int hands, int minimumBet) {
  // Multiplied in 64 bits, as a million hands at 10000 would overflow an int. That product is cut
  // to two billion, which fits; 100 hands at 5 need 500 and get 5000.
  const long long enough = static_cast<long long>(hands) * minimumBet;
  return static_cast<int>(std::clamp(enough, 5000LL, 2'000'000'000LL));
}

std::uint64_t JobSeed(std::uint64_t seed, int job) {
  if (job == 0) return seed;
  // splitmix64 of the seed and the process number: neighbouring seeds and processes land far
  // apart in the generator's space.
  std::uint64_t z = seed + 0x9E3779B97F4A7C15ULL * static_cast<std::uint64_t>(job);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

int JobHands(int hands, int jobs, int job) {
  // The first processes take one extra hand each until the remainder is used up: 10 hands over 3
  // processes are 4, 3 and 3. The number of processes must not be zero.
  return hands / jobs + (job < hands % jobs ? 1 : 0);
}

AutoplaySummary MergeAutoplay(const std::vector<AutoplaySummary>& runs) {
  AutoplaySummary m;
  m.processes = static_cast<int>(runs.size());
  bool first = true;
  for (const AutoplaySummary& r : runs) {
    m.hands += r.hands;
    m.wins += r.wins;
    m.losses += r.losses;
    m.pushes += r.pushes;
    m.naturals += r.naturals;
    m.busts += r.busts;
    m.splits += r.splits;
    m.doubles += r.doubles;
    m.insuranceTaken += r.insuranceTaken;
    m.chipsStart += r.chipsStart;
    m.chipsEnd += r.chipsEnd;
    m.walletEnd += r.walletEnd;
    m.totalStaked += r.totalStaked;
    m.totalReturned += r.totalReturned;
    // The new summary starts at 0, which a plain minimum would never leave, so the first run's
    // value is taken as it is.
    m.lowestCash = first ? r.lowestCash : std::min(m.lowestCash, r.lowestCash);
    m.sumReturn += r.sumReturn;
    m.sumReturnSquares += r.sumReturnSquares;
    m.sumChips += r.sumChips;
    m.frames += r.frames;
    if (m.stopReason.empty()) m.stopReason = r.stopReason;
    first = false;
  }
  // Seconds are not added up, so the speed comes out as 0 until the caller sets them.
  FinishAutoplaySummary(m);
  return m;
}

std::string FormatAutoplaySummary(const AutoplaySummary& s, const AutoplayOptions& o) {
  // Shows 0 when no hand was played, instead of dividing by zero.
  auto percent = [&](int count) { return s.hands > 0 ? 100.0 * count / s.hands : 0.0; };
  const std::string processes =
      s.processes > 1 ? ", " + std::to_string(s.processes) + " processes" : std::string();
  char buffer[2048];
  // The strings made for the arguments live until this call ends, so their c_str() pointers stay
  // valid for it. Output longer than the buffer would be cut, never written past it.
  std::snprintf(
      buffer, sizeof buffer,
      "Autoplay at %s, bets %s to %s, %d deck%s, seed %s%s\n"
      "  hands            %d%s%s\n"
      "  wins             %d (%.1f%%)\n"
      "  losses           %d (%.1f%%)\n"
      "  pushes           %d (%.1f%%)\n"
      "  naturals         %d\n"
      "  busts            %d\n"
      "  splits           %d\n"
      "  doubles          %d\n"
      "  insurance taken  %d\n"
      "  chips at start   %s\n"
      "  chips at end     %s (%s of them bet on the next hand)\n"
      "  staked, paid     %s, %s (start - staked + paid = wallet at the end)\n"
      "  return per hand  %+.4f of the bet (95%% interval %+.4f to %+.4f), %+.2f chips\n"
      "  speed            %.0f hands per second (%.2f s, %lld frames)\n",
      VelModel::VelCityName(o.city), VelModel::FormatN0(o.minimumBet).c_str(),
      VelModel::FormatN0(o.maximumBet).c_str(), o.decks, o.decks == 1 ? "" : "s",
      o.seed ? std::to_string(*o.seed).c_str() : "none", processes.c_str(), s.hands,
      s.stopReason.empty() ? "" : ", stopped: ", s.stopReason.c_str(), s.wins, percent(s.wins),
      s.losses, percent(s.losses), s.pushes, percent(s.pushes), s.naturals, s.busts, s.splits,
      s.doubles, s.insuranceTaken, VelModel::FormatN0(s.chipsStart).c_str(),
      VelModel::FormatN0(s.chipsEnd).c_str(), VelModel::FormatN0(s.chipsEnd - s.walletEnd).c_str(),
      VelModel::FormatN0(s.totalStaked).c_str(), VelModel::FormatN0(s.totalReturned).c_str(),
      s.returnPerHand, s.returnPerHand - s.returnInterval, s.returnPerHand + s.returnInterval,
      s.chipsPerHand, s.handsPerSecond, s.seconds, s.frames);
  // Copied here because the buffer is used again for the strategy line below.
  std::string text = buffer;
  if (o.strategy == AutoplayStrategy::Best) {
    // The engine's exact value of a hand at the opening bet, beside this run's 99% interval: a
    // run that plays the best play lands inside it 99 times in 100.
    VelModel::BestPlay best(o.decks);
    const double expected = best.OpeningValue(o.minimumBet) / o.minimumBet;
    // Dividing by 1.96 gives back the standard error, and 2.576 widens it to 99%: a half-width of
    // 0.0196 becomes 0.01 and then 0.02576.
    const double wide = s.returnInterval / 1.96 * 2.576;
    std::snprintf(buffer, sizeof buffer,
                  "  strategy         best play: worth %+.4f of the bet a hand exactly; this "
                  "run %+.4f to %+.4f (99%%)\n",
                  expected, s.returnPerHand - wide, s.returnPerHand + wide);
    text += buffer;
  }
  return text;
}

}  // namespace table
