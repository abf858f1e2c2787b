/*
 * Puts the table's state into sentences, which reach the engine's announcer by two paths that meet
 * in Said. OnFrame polls the table and says a question once it has stayed the same for a while;
 * the controller's OnResultShown callback says a result at once. Both depend on what OnFrame notes
 * when the state changes: the chips held at the deal, from which a result's net is counted, and
 * the cleared lastSaid, which otherwise stops a question from being repeated.
 */
#include "table/scene/table_announcer.h"

#include <cstdlib>

#include "engine/core/node.h"
#include "engine/ui/accessible.h"
#include "model/number_format.h"
#include "model/player_wallet.h"
#include "table/chips/bet_controller.h"
#include "table/hand/dealer_controller.h"
#include "table/hand/game_controller.h"
#include "table/hand/player_controller.h"
#include "widgets/button.h"

namespace VelScene {

using VelController::VelGameController;
using VelController::VelPlayerController;
using VelModel::VelGameState;

namespace {

std::string RankWord(int rank) {
  switch (rank) {
    case 1: return "an ace";
    case 11: return "a jack";
    case 12: return "a queen";
    case 13: return "a king";
    default: return std::to_string(rank);
  }
}

// "16", "soft 17" while an ace still counts 11, "blackjack" for a natural.
std::string TotalWords(const VelModel::VelHand& hand) {
  if (hand.IsBlackjack()) return "blackjack";
  const TupleInt totals = hand.GetCardValues();
  const int value = hand.CardValue();
  // Soft needs a second total (not -1) and a hand that counts as the first: totals of 17 and 7
  // with a value of 17 read "soft 17". A 21 is said plainly.
  const bool soft = totals.second != -1 && value == totals.first && value < 21;
  return (soft ? "soft " : "") + std::to_string(value);
}

bool Offered(const engine::Ref<VelButton>& button) {
  return button && button->IsActive() && button->IsInteractable();
}

// "hit", "hit or stand", "hit, stand or double".
std::string Choices(const std::vector<const char*>& words) {
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // The last word is joined with "or", the ones between with commas.
    if (i > 0) out += i + 1 == words.size() ? " or " : ", ";
    out += words[i];
  }
  // This shift works only for a lower-case ASCII first letter, which each word passed in has.
  if (!out.empty()) out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

std::string Chips(long long amount) {
  return VelModel::FormatN0(amount);
}

std::string NetWords(long long net) {
  if (net > 0) return "You win " + Chips(net) + ".";
  if (net < 0) return "You lose " + Chips(-net) + ".";
  return "You get your stake back.";
}

// The bet has already left the wallet, so it is added back: 950 in cash and 50 on the seat count
// as 1000.
long long ChipsWithStake(const VelGameController& game) {
  long long chips = VelModel::VelPlayerWallet::Standard().Cash();
  if (const VelPlayerController* seat = game.PlayerController.Get()) chips += seat->Bet();
  return chips;
}

}  // namespace

std::string TableAnnouncer::TurnSentence(const VelGameController& game) {
  const VelController::VelDealerController* dealer = game.DealerController.Get();
  const VelPlayerController* seat = game.CurrentPlayer();
  const VelGameState state = VelGameController::GameState();
  // Also guards the front() below, which needs a dealer's card.
  if (!dealer || !seat || dealer->Hand().IsEmpty() || seat->Hand().IsEmpty()) return {};
  if (game.PlayerActionRunning() || game.Animating()) return {};
  // Names the first card only, so the dealer's total is not given away during the player's turn.
  const std::string shows = "Dealer shows " + RankWord(dealer->Hand().Cards().front().Rank()) + ".";
  std::string you = "You have " + TotalWords(seat->Hand()) + ".";
  if (seat->Hand().IsSplit())
    you = (seat == game.SplitPlayerController.Get() ? "Second hand: you have "
                                                    : "First hand: you have ") +
          TotalWords(seat->Hand()) + ".";
  // The price is a whole number rounded down: a bet of 55 gives 27.
  if (state == VelGameState::OfferInsurance)
    return shows + " " + you + " Insurance for " + Chips(seat->Bet() / 2) + ": buy or no thanks?";
  if (state != VelGameState::WaitForPlayerInput) return {};
  std::vector<const char*> words;
  if (Offered(game.ButtonHit)) words.push_back("hit");
  if (Offered(game.ButtonStand)) words.push_back("stand");
  if (Offered(game.ButtonDoubleDown)) words.push_back("double");
  if (Offered(game.ButtonSplit)) words.push_back("split");
  // The buttons may not be switched on yet; staying silent lets OnFrame try again on the next
  // frame.
  if (words.empty()) return {};
  return shows + " " + you + " " + Choices(words) + ".";
}

std::string TableAnnouncer::ResultSentence(const VelGameController& game, VelGameState result,
                                           long long net) {
  const VelController::VelDealerController* dealer = game.DealerController.Get();
  const VelPlayerController* player = game.PlayerController.Get();
  const int d = dealer ? dealer->Hand().CardValue() : -1;
  // Blackjack is tested first, since its value of 21 would otherwise read as a plain "Dealer has
  // 21."
  const std::string dealerHas = dealer && dealer->Hand().IsBlackjack() ? "Dealer has blackjack."
                                : d > 21 ? "Dealer busts with " + std::to_string(d) + "."
                                         : "Dealer has " + std::to_string(d) + ".";
  switch (result) {
    case VelGameState::PlayerHasBlackjack: return "Blackjack! " + NetWords(net);
    case VelGameState::PlayerBust:
      return "You bust with " + std::to_string(player ? player->Hand().CardValue() : 0) + ". " +
             NetWords(net);
    case VelGameState::DealerPush: return dealerHas + " Push. " + NetWords(net);
    case VelGameState::SplitResult: {
      std::string words = dealerHas;
      const VelPlayerController* split = game.SplitPlayerController.Get();
      // Each hand's outcome is taken from the label on its seat, so the labels must be written
      // before the result is reported. A seat without a label is left out.
      for (const auto& [name, seat] : {std::pair{"First", player}, std::pair{"Second", split}})
        if (seat && seat->ResultText)
          words += std::string(" ") + name + " hand " + std::to_string(seat->Hand().CardValue()) +
                   ": " + engine::SpokenCase(seat->ResultText->Text()) + ".";
      return words + " " + NetWords(net);
    }
    default: return dealerHas + " " + NetWords(net);
  }
}

void TableAnnouncer::OnStart() {
  if (!Game) return;
  // The controller may call this after the component is gone, hence the Ref; OnDestroyed empties
  // the slot as well.
  Game->OnResultShown = [self = engine::Ref<TableAnnouncer>(this)](const VelGameController& game,
                                                                   VelGameState result) {
    if (!self) return;
    // The stakes still lie on the seats; the wallet holds what came back.
    const long long chips = VelModel::VelPlayerWallet::Standard().Cash();
    // With 1000 at the deal and 945 now, the net is -55: "You lose 55." Stakes added during the
    // hand are included, because the starting sum stays fixed from the deal on.
    self->Said(ResultSentence(game, result, chips - self->chipsBeforeHand));
  };
}

void TableAnnouncer::OnDestroyed() {
  if (Game) Game->OnResultShown = nullptr;
}

void TableAnnouncer::OnFrame(float dt) {
  if (!Game) return;
  const VelGameState state = VelGameController::GameState();
  if (state != last) {
    // Taken once, on the frame that first sees the deal; later frames of the same state must not
    // move this baseline.
    if (state == VelGameState::DealCards) chipsBeforeHand = ChipsWithStake(*Game);
    // Without this, "Place your bet." could go unsaid when betting comes round again with the same
    // words.
    lastSaid.clear();
    last = state;
  }
  // What the table asks now is said once it has held a moment: the buttons that answer it are
  // switched on over the frames around a change of state, and a bet grows chip by chip.
  std::string question = TurnSentence(*Game);
  // TurnSentence is empty while betting, so nothing is overwritten here.
  if (state == VelGameState::WaitForPlayerBets) {
    const int bet = Game->PlayerController ? Game->PlayerController->Bet() : 0;
    question = bet > 0 ? "Your bet is " + Chips(bet) + ". Deal when ready." : "Place your bet.";
  }
  // Any change of wording restarts the wait. If a bet goes 5, 10, 15 within 0.3 seconds of each
  // step, only the 15 is spoken.
  held = question == pending ? held + dt : 0.0f;
  pending = question;
  // A new total after a hit changes the sentence, so it is spoken although the state is the same.
  if (!question.empty() && question != lastSaid && held >= kHoldSeconds) Said(question);
}

void TableAnnouncer::Said(const std::string& sentence) {
  if (sentence.empty()) return;
  engine::Announcer::Say(sentence);
  lastSaid = sentence;
}

void BuildTableAnnouncer(engine::Node& root, VelGameController& game) {
  root.AddComponent<TableAnnouncer>().Game = &game;
}

}  // namespace VelScene
