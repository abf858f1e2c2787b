/*
 * Checks a recorded hand by playing its commands again under the rules and comparing the two
 * results. A committed record is dealt from the shoe its seeds produce. One without a commitment
 * is dealt its own recorded cards seat by seat, so it can be tested only for agreeing with itself
 * and for fitting in its decks. Differences are reported as text, the first one found, and an
 * empty text means agreement.
 */
#include "model/hand_history_check.h"

#include <algorithm>
#include <optional>

#include "model/deck.h"
#include "model/fairness/committed_shoe.h"
#include "model/hand_playout.h"

namespace VelModel {

namespace {

// Gives each seat the next card of its recorded hand. The player's second opening card is the
// first card of the split hand when the hand was split.
class RecordedCards {
 public:
  // With two hands, hands[0] is the split hand and hands[1] the player's. If the player's is 8 of
  // clubs, king and the split hand is 8 of hearts, 5, the player's queue becomes 8 of clubs, 8 of
  // hearts, king and the split queue just the 5, because both eights were dealt to the player
  // before the split. Any other number of hands than one or two leaves both queues empty.
  explicit RecordedCards(const VelHandHistoryRecord& record) : dealer_(record.dealer) {
    if (record.hands.size() == 2) {
      const std::vector<VelCard>& split = record.hands[0].cards;
      const std::vector<VelCard>& player = record.hands[1].cards;
      if (!player.empty()) player_.push_back(player[0]);
      if (!split.empty()) player_.push_back(split[0]);
      if (player.size() > 1) player_.insert(player_.end(), player.begin() + 1, player.end());
      if (split.size() > 1) split_.assign(split.begin() + 1, split.end());
    } else if (record.hands.size() == 1) {
      player_ = record.hands[0].cards;
    }
  }

  // Gives nullopt once the seat's recorded cards have run out, so a record that is too short ends
  // in a play without a card rather than a read past the end.
  std::optional<VelCard> Next(VelCardTarget target) {
    std::vector<VelCard>& cards = Of(target);
    // The target's numeric value is the index, so the three seats must keep the values 0 to 2.
    std::size_t& used = used_[static_cast<int>(target)];
    if (used >= cards.size()) return std::nullopt;
    return cards[used++];
  }
  // Cards left over mean that the record lists more than its commands called for.
  bool AllGiven() {
    for (VelCardTarget t : {VelCardTarget::Player, VelCardTarget::Split, VelCardTarget::Dealer})
      if (used_[static_cast<int>(t)] != Of(t).size()) return false;
    return true;
  }

 private:
  std::vector<VelCard>& Of(VelCardTarget target) {
    return target == VelCardTarget::Player ? player_
                                           : (target == VelCardTarget::Split ? split_ : dealer_);
  }
  std::vector<VelCard> player_, split_, dealer_;
  std::size_t used_[3] = {0, 0, 0};
};

VelPlayOut PlayRecordedCards(const VelHandHistoryRecord& record, bool* allGiven = nullptr) {
  RecordedCards cards(record);
  // The lambda holds cards by reference, so the positions it advances are the ones AllGiven reads
  // afterwards; the play has to finish first.
  VelPlayOut play = PlayOutHand(record.stake, record.commands,
                                [&cards](VelCardTarget target) { return cards.Next(target); });
  if (allGiven) *allGiven = cards.AllGiven();
  return play;
}

std::string Signed(long long n) {
  return (n > 0 ? "+" : "") + std::to_string(n);
}

// Where the record and the rules' play of its hand part, or "" when they agree throughout.
std::string CompareWithRules(const VelHandHistoryRecord& r, const VelPlayOut& play,
                             const char* source) {
  if (!play.Ok())
    return std::string("the rules cannot play its commands on ") + source + ": " + play.error;
  // The counts must match before the loop below, which uses one index for both lists.
  if (play.hands.size() != r.hands.size())
    return "it holds " + std::to_string(r.hands.size()) + " hands, the rules deal " +
           std::to_string(play.hands.size()) + " from " + source;
  for (std::size_t i = 0; i < r.hands.size(); ++i) {
    const VelPlayedHand& got = r.hands[i];
    const VelPlayedHand& want = play.hands[i];
    const std::string which = r.hands.size() > 1 ? "hand " + std::to_string(i + 1) : "the hand";
    // Cards come before stake, outcome and net, since a different card can change the outcome and
    // net too, and the text should name the cause.
    if (got.cards != want.cards)
      return "the cards of " + which + " are " + CardsText(got.cards) + ", the rules deal " +
             CardsText(want.cards) + " from " + source;
    if (got.stake != want.stake)
      return "the stake of " + which + " is " + std::to_string(got.stake) + ", the rules make " +
             std::to_string(want.stake);
    if (got.outcome != want.outcome)
      return which + " is recorded as " + VelHandOutcomeName(got.outcome) + ", the rules give " +
             VelHandOutcomeName(want.outcome);
    if (got.net != want.net)
      return "the net of " + which + " is recorded as " + Signed(got.net) + ", the rules pay " +
             Signed(want.net);
  }
  if (r.dealer != play.dealer)
    return "the dealer's cards are " + CardsText(r.dealer) + ", the rules deal " +
           CardsText(play.dealer) + " from " + source;
  if (r.insurance != play.insurance || r.insuranceNet != play.insuranceNet)
    return "the insurance is recorded as " + std::to_string(r.insurance) + " (" +
           Signed(r.insuranceNet) + "), the rules make " + std::to_string(play.insurance) + " (" +
           Signed(play.insuranceNet) + ")";
  // Reached only when the hands, the dealer and the insurance agree, so a difference here concerns
  // the total alone.
  if (r.net != play.net)
    return "the hand's net is recorded as " + Signed(r.net) + ", the rules pay " + Signed(play.net);
  return "";
}

}  // namespace

VelPlayOut PlayRecordedHand(const VelHandHistoryRecord& record) {
  bool allGiven = false;
  VelPlayOut play = PlayRecordedCards(record, &allGiven);
  // An error from the play itself is kept, because left-over cards are then just a consequence of
  // stopping early.
  if (play.Ok() && !allGiven) play.error = "it holds cards the rules never deal";
  return play;
}

// The record keeps cards per seat, not the order across seats. That order is recovered by noting
// each card as PlayOutHand asks for it. The result is all or nothing: a failed play or left-over
// cards give an empty deal, not a partial one.
std::vector<VelDealtCard> RecordedDeal(const VelHandHistoryRecord& record) {
  RecordedCards cards(record);
  std::vector<VelDealtCard> deal;
  const VelPlayOut play = PlayOutHand(record.stake, record.commands, [&](VelCardTarget target) {
    std::optional<VelCard> card = cards.Next(target);
    if (card) deal.push_back({target, *card});
    return card;
  });
  if (!play.Ok() || !cards.AllGiven()) return {};
  return deal;
}

// The cards in the order they left the shoe.
static std::vector<VelCard> RecordedDealOrder(const VelHandHistoryRecord& record) {
  std::vector<VelCard> order;
  for (const VelDealtCard& dealt : RecordedDeal(record)) order.push_back(dealt.card);
  return order;
}

// A whole shoe of the record's decks with its cards first; empty when they do not fit in one.
static std::vector<VelCard> ShoeToDealAgain(const VelHandHistoryRecord& record) {
  // For one deck and a deal of 6 cards, the result is those 6 followed by the other 46 in
  // unshuffled order.
  std::vector<VelCard> shoe = RecordedDealOrder(record);
  // An empty deal means the record could not be replayed; without this test a full unshuffled shoe
  // would come back as if the cards fitted.
  if (shoe.empty()) return {};
  std::vector<VelCard> rest = VelDeck::UnshuffledShoe(record.decks);
  for (const VelCard& card : shoe) {
    const auto at = std::find(rest.begin(), rest.end(), card);
    if (at == rest.end()) return {};  // more of a card than the decks hold
    // Removes a single copy, so a card recorded twice in a one-deck hand finds no match the second
    // time. With a deck count below 1, rest is empty and the first card already fails.
    rest.erase(at);
  }
  shoe.insert(shoe.end(), rest.begin(), rest.end());
  return shoe;
}

VelHandCheck CheckHandRecord(const VelHandHistoryRecord& record) {
  if (record.stake <= 0) return {"it has no stake"};
  if (record.Committed()) {
    const std::optional<VelSeed> commitment = SeedFromHex(record.commitment);
    const std::optional<VelSeed> secret = SeedFromHex(record.secretSeed);
    // Both must have decoded before either optional is dereferenced below.
    if (!commitment || !secret) return {"its commitment or secret seed is not 64 hex digits"};
    // Checked before the replay, because a shoe built from a secret that does not match the
    // commitment says nothing about the hand that was committed to.
    if (Commitment(*secret) != *commitment)
      return {"its commitment is not the SHA-256 of its secret seed"};
    const VelHandSeeds seeds{*secret, record.playerSeed, record.handNumber};
    const std::vector<VelCard> shoe = CommittedShoe(seeds, record.decks);
    // No left-over test is needed on this path: the cards come from the shoe, so an extra recorded
    // card already shows up as a difference.
    return {CompareWithRules(record, PlayOutHand(record.stake, record.commands, shoe),
                             "the shoe of its seeds")};
  }
  bool allGiven = false;
  const VelPlayOut play = PlayRecordedCards(record, &allGiven);
  std::string problem = CompareWithRules(record, play, "its own cards");
  if (problem.empty() && !allGiven) problem = "it holds cards the rules never deal";
  // RecordedCards does not count copies across seats, so the same ace of spades in two seats of a
  // one-deck hand is noticed only here. This test comes last because ShoeToDealAgain is also empty
  // for a hand that cannot be replayed, which would then get the wrong message.
  if (problem.empty() && ShoeToDealAgain(record).empty())
    problem = "it holds more of a card than " + std::to_string(record.decks) + " deck" +
              (record.decks == 1 ? "" : "s") + " hold";
  return {problem};
}

// A failed check outweighs the rest. Uncommitted means that the record agrees with itself but
// carries no commitment that fixed its cards beforehand.
VelHandVerdict VerdictOf(const VelHandHistoryRecord& record) {
  if (!CheckHandRecord(record).Ok()) return VelHandVerdict::Failed;
  return record.Committed() ? VelHandVerdict::Verified : VelHandVerdict::Uncommitted;
}

}  // namespace VelModel
