// A hand played out by the table's rules alone, away from the table: which seat each card goes
// to, when the player's turn ends, how the dealer draws and what every stake is paid. The hand
// history checks a recorded hand against it, and a recorded hand is dealt again from the order
// it gives.
//
// The rules are the table's own: the dealer does not look for a natural unless the player holds
// one; insurance is offered on a dealer ace (the next command then answers it); a pair may be
// split once, never after insurance was offered, the split seat's hand played first; one double
// a hand (one for both hands of a split), which ends that hand; a hand reaching 21 stands by
// itself; after the player's turn the dealer draws while its total is not above the player's
// totals and its own rule lets it (hard 16 or less, any soft total below 21); a natural pays 2.5
// times the stake, truncated; split hands are settled each on its own stake; insurance costs
// half the stake and returns twice that against a dealer natural. The wallet is taken to cover
// every stake the commands ask for.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/card.h"

namespace VelModel {

enum class VelHandOutcome { Blackjack, Won, Lost, Push, Bust };
// "Blackjack", "Won", "Lost", "Push", "Bust".
const char* VelHandOutcomeName(VelHandOutcome outcome);
std::optional<VelHandOutcome> VelHandOutcomeByName(std::string_view name);

// Where a card goes: the player's seat, the split seat (the second hand of a split, played
// first) or the dealer.
enum class VelCardTarget { Player, Split, Dealer };

struct VelPlayedHand {
  std::vector<VelCard> cards;
  int stake = 0;  // as settled: doubled when the hand was doubled
  VelHandOutcome outcome = VelHandOutcome::Lost;
  long long net = 0;  // chips won (negative: lost) on this hand's stake
  bool operator==(const VelPlayedHand&) const = default;
};

struct VelPlayOut {
  std::string error;  // why the hand could not be played out; empty when it was
  // The hands in the order they were played: one, or after a split the split seat's hand and
  // then the player seat's.
  std::vector<VelPlayedHand> hands;
  std::vector<VelCard> dealer;
  std::vector<VelCard> dealt;  // every card in the order it left the shoe
  int insurance = 0;           // the insurance stake, 0 when none was bought
  long long insuranceNet = 0;
  long long net = 0;  // the whole hand: every stake with the insurance
  bool Ok() const { return error.empty(); }
};

// The next card for a target; none when there is none to give (the play-out then fails).
using VelCardSource = std::function<std::optional<VelCard>(VelCardTarget)>;

// Plays a hand dealt with `stake` under the player's commands (the letters the hand journal
// writes: H hit, S stand, D double, P split, B buy insurance, I decline it).
VelPlayOut PlayOutHand(int stake, std::string_view commands, const VelCardSource& source);
// The same from a shoe in dealing order.
VelPlayOut PlayOutHand(int stake, std::string_view commands, const std::vector<VelCard>& shoe);

}  // namespace VelModel
