/*
 * Replays one blackjack hand from its stake, its command letters and a source of cards, keeping
 * all state in an object made for that single run. Four cards are dealt, a natural settles at
 * once, and otherwise the insurance answer, the player's turn, the dealer's draws and the
 * settlement follow in that order. The steps share the seats' hands, their stakes and the position
 * in the commands. The result is moved out at the end, so an object cannot be run twice.
 */
#include "model/hand_playout.h"

#include <array>

#include "model/hand.h"

namespace VelModel {

namespace {

// Reading a name back searches this list, so an outcome missing here could be written but not
// read.
constexpr std::array<VelHandOutcome, 5> kOutcomes = {VelHandOutcome::Blackjack, VelHandOutcome::Won,
                                                     VelHandOutcome::Lost, VelHandOutcome::Push,
                                                     VelHandOutcome::Bust};

// Either count will do: an ace may bring a hand to 21 in one count and not in the other.
bool HasTwentyOne(const VelHand& hand) {
  const TupleInt totals = hand.GetCardValues();
  return totals.first == 21 || totals.second == 21;
}

// A split hand against the dealer's final total, each on its own.
VelHandOutcome SplitHandOutcome(int value, int dealer) {
  // The player's bust is tested first, so 22 against a dealer's 25 still loses. Past this line a
  // dealer over 21 can neither beat nor equal the hand: 18 against 24 wins.
  if (value > 21) return VelHandOutcome::Bust;
  if (dealer <= 21 && value < dealer) return VelHandOutcome::Lost;
  if (value == dealer) return VelHandOutcome::Push;
  return VelHandOutcome::Won;
}

const char* TargetName(VelCardTarget target) {
  switch (target) {
    case VelCardTarget::Player: return "player";
    case VelCardTarget::Split: return "split hand";
    case VelCardTarget::Dealer: return "dealer";
  }
  return "";
}

long long NetOf(VelHandOutcome outcome, long long stake) {
  switch (outcome) {
    // The payout is truncated before the stake comes off: 15 pays 37.5, cut to 37, for a net of
    // 22.
    case VelHandOutcome::Blackjack: return static_cast<long long>(2.5 * stake) - stake;
    case VelHandOutcome::Won: return stake;
    case VelHandOutcome::Push: return 0;
    case VelHandOutcome::Lost:
    case VelHandOutcome::Bust: return -stake;
  }
  return 0;
}

// One hand's play, step by step as the table takes it.
class PlayOut {
 public:
  PlayOut(int stake, std::string_view commands, const VelCardSource& source)
      : stake_(stake), commands_(commands), source_(source) {}

  VelPlayOut Run() {
    if (stake_ <= 0) return Fail("the hand has no stake");
    if (!Give(VelCardTarget::Player, player_) || !Give(VelCardTarget::Dealer, dealer_) ||
        !Give(VelCardTarget::Player, player_) || !Give(VelCardTarget::Dealer, dealer_))
      return std::move(out_);
    // A natural ends the hand before insurance or any dealer draw, so no command may follow it.
    if (player_.IsBlackjack()) {
      Settle(dealer_.IsBlackjack() ? VelHandOutcome::Push : VelHandOutcome::Blackjack);
      return Finish();
    }
    const bool insuranceOffered = AnswerInsurance();
    if (!out_.Ok()) return std::move(out_);
    // Whether the pair may be split is fixed here, before any card of the player's turn changes
    // the hand.
    PlayersTurn(player_.CanSplit() && !insuranceOffered);
    if (!out_.Ok()) return std::move(out_);
    // With nothing left to beat the dealer takes no card, but the settlement still runs because
    // insurance may be due.
    if (!bothBust_) DealersTurn();
    if (!out_.Ok()) return std::move(out_);
    SettleAgainstDealer();
    return Finish();
  }

 private:
  VelPlayOut Fail(std::string why) {
    if (out_.error.empty()) out_.error = std::move(why);
    return std::move(out_);
  }

  bool Give(VelCardTarget target, VelHand& hand) {
    const std::optional<VelCard> card = source_(target);
    if (!card) {
      Fail(std::string("the shoe has no card for the ") + TargetName(target));
      return false;
    }
    hand.AddCard(*card);
    out_.dealt.push_back(*card);
    return true;
  }

  std::optional<char> NextCommand() {
    if (next_ >= commands_.size()) return std::nullopt;
    return commands_[next_++];
  }

  // The question is asked only over a dealer ace; a wallet too short for the insurance skips
  // it, so a hand over an ace may also go straight to the player's turn.
  bool AnswerInsurance() {
    if (next_ >= commands_.size()) return false;
    const char c = commands_[next_];
    // Any other letter stays unread, so the player's turn starts with it.
    if (c != 'B' && c != 'I') return false;
    if (!dealer_.IsFirstCardAce()) {
      Fail("insurance was answered where none is offered");
      return false;
    }
    ++next_;
    // Integer halves: a stake of 25 insures for 12, and a stake of 1 for nothing, though the
    // answer is still used up.
    if (c == 'B' && stake_ / 2 > 0) insurance_ = stake_ / 2;
    // True for a refusal as well, since it is the offer and not the purchase that rules out a
    // split.
    return true;
  }

  void PlayersTurn(bool canSplit) {
    bool doubled = false;
    bool first = true;
    bool split = false;
    bool onSplitHand = false;  // after a split the split seat's hand is played first
    // Returns true when the player's turn is over. The player seat already has its second card
    // from the split, so it may hold 21 before any command reaches it.
    auto toSecondHand = [&]() {
      onSplitHand = false;
      return HasTwentyOne(player_);  // the second hand stands on its 21 at once
    };
    for (;;) {
      const std::optional<char> c = NextCommand();
      if (!c) {
        Fail("the commands end before the player's turn does");
        return;
      }
      VelHand& hand = onSplitHand ? splitHand_ : player_;
      const VelCardTarget target = onSplitHand ? VelCardTarget::Split : VelCardTarget::Player;
      // Kept before the flag is cleared, because a split is allowed only as the turn's first
      // command.
      const bool wasFirst = first;
      first = false;
      switch (*c) {
        case 'H':
          if (!Give(target, hand)) return;
          if (!split) {
            if (hand.IsBust()) bothBust_ = true;
            if (hand.IsBust() || HasTwentyOne(hand)) return;
          } else if (hand.IsBust() || HasTwentyOne(hand)) {
            // A split seat's hand that is bust or at 21 only passes play to the other hand; the
            // turn goes on unless that one has 21 too.
            if (onSplitHand) {
              if (toSecondHand()) return;
            } else {
              // One hand still standing is enough to make the dealer play, so both must be bust.
              bothBust_ = hand.IsBust() && splitHand_.IsBust();
              return;
            }
          }
          break;
        case 'S':
          // Standing ends the turn except on the split seat's hand, where it moves on to the
          // player seat's.
          if (!split || !onSplitHand) return;
          if (toSecondHand()) return;
          break;
        case 'D':
          if (doubled) {
            Fail("a second double in one hand");
            return;
          }
          // One flag serves both hands of a split, so doubling on the first uses up the double of
          // the second.
          doubled = true;
          if (!Give(target, hand)) return;
          (onSplitHand ? splitStake_ : playerStake_) *= 2;
          if (!split) {
            bothBust_ = hand.IsBust();
            return;
          }
          if (!onSplitHand) {
            bothBust_ = hand.IsBust() && splitHand_.IsBust();
            return;
          }
          if (toSecondHand()) return;
          break;
        case 'P':
          if (!canSplit || !wasFirst) {
            Fail("a split the hand does not allow");
            return;
          }
          split = true;
          splitStake_ = stake_;
          // The second card of the pair is copied across before it is removed. Each seat then
          // draws one card, the split seat first; swapping these draws would give the hands
          // different cards from the same shoe.
          splitHand_.AddCard(player_.Cards()[1]);
          player_.RemoveCardAt(1);
          if (!Give(VelCardTarget::Split, splitHand_) || !Give(VelCardTarget::Player, player_))
            return;
          onSplitHand = true;
          // Two tens that both draw aces end the turn here, with no further command.
          if (HasTwentyOne(splitHand_) && toSecondHand()) return;
          break;
        default: Fail(std::string("the command '") + *c + "' at the player's turn"); return;
      }
    }
  }

  void DealersTurn() {
    // Only a split puts cards in this hand, so its being empty tells that there was none.
    const bool split = !splitHand_.IsEmpty();
    for (;;) {
      const int d = dealer_.CardValue();
      const int p = player_.CardValue();
      const int s = split ? splitHand_.CardValue() : -1;
      // The dealer draws on a tie but stops once above either hand: against 18 and 20 it stands on
      // 19, beating one and losing to the other. A bust hand's total is above 21 and so never
      // holds the dealer back.
      if (!(d <= p && (s == -1 || d <= s) && DealerMayDraw(dealer_))) return;
      if (!Give(VelCardTarget::Dealer, dealer_)) return;
      if (dealer_.IsBust()) return;
    }
  }

  void SettleAgainstDealer() {
    // A dealer natural pays the insurance, also when the player went bust.
    if (insurance_ > 0 && dealer_.IsBlackjack())
      out_.insuranceNet = insurance_;
    else if (insurance_ > 0)
      out_.insuranceNet = -insurance_;
    out_.insurance = insurance_;
    const int d = dealer_.CardValue();
    if (splitHand_.IsEmpty()) {
      const int p = player_.CardValue();
      VelHandOutcome outcome = VelHandOutcome::Won;
      if (p > 21)
        outcome = VelHandOutcome::Bust;
      else if (d <= 21 && p < d)
        outcome = VelHandOutcome::Lost;
      else if (p == d)
        outcome = VelHandOutcome::Push;
      AddHand(player_, playerStake_, outcome);
      return;
    }
    // The split seat's hand goes first, in playing order. An ace with a ten made by a split counts
    // as an ordinary win and pays its stake once, not as a natural.
    AddHand(splitHand_, splitStake_, SplitHandOutcome(splitHand_.CardValue(), d));
    AddHand(player_, playerStake_, SplitHandOutcome(player_.CardValue(), d));
  }

  void Settle(VelHandOutcome outcome) { AddHand(player_, playerStake_, outcome); }

  void AddHand(const VelHand& hand, int stake, VelHandOutcome outcome) {
    out_.hands.push_back({hand.Cards(), stake, outcome, NetOf(outcome, stake)});
  }

  VelPlayOut Finish() {
    if (next_ < commands_.size()) return Fail("commands are left after the hand ended");
    out_.dealer = dealer_.Cards();
    // With a stake of 100, insurance of 50 and a dealer natural against 20, the hand loses 100 and
    // the insurance wins 50: net -50.
    out_.net = out_.insuranceNet;
    for (const VelPlayedHand& hand : out_.hands) out_.net += hand.net;
    return std::move(out_);
  }

  int stake_;
  std::string_view commands_;
  // A reference, like the view of the commands: both must outlive the run.
  const VelCardSource& source_;
  std::size_t next_ = 0;
  VelHand player_, splitHand_, dealer_;
  // Reads stake_, so it must stay declared after it.
  int playerStake_ = stake_;
  int splitStake_ = 0;
  int insurance_ = 0;
  bool bothBust_ = false;  // every hand of the player is bust: the dealer does not play
  VelPlayOut out_;
};

}  // namespace

const char* VelHandOutcomeName(VelHandOutcome outcome) {
  switch (outcome) {
    case VelHandOutcome::Blackjack: return "Blackjack";
    case VelHandOutcome::Won: return "Won";
    case VelHandOutcome::Lost: return "Lost";
    case VelHandOutcome::Push: return "Push";
    case VelHandOutcome::Bust: return "Bust";
  }
  return "";
}

std::optional<VelHandOutcome> VelHandOutcomeByName(std::string_view name) {
  for (VelHandOutcome outcome : kOutcomes)
    if (name == VelHandOutcomeName(outcome)) return outcome;
  return std::nullopt;
}

VelPlayOut PlayOutHand(int stake, std::string_view commands, const VelCardSource& source) {
  return PlayOut(stake, commands, source).Run();
}

// Deals from the front whatever the target. Cards left in the shoe are no error here; `dealt`
// shows how many were used.
VelPlayOut PlayOutHand(int stake, std::string_view commands, const std::vector<VelCard>& shoe) {
  std::size_t next = 0;
  const VelCardSource source = [&](VelCardTarget) -> std::optional<VelCard> {
    if (next >= shoe.size()) return std::nullopt;
    return shoe[next++];
  };
  return PlayOutHand(stake, commands, source);
}

}  // namespace VelModel
