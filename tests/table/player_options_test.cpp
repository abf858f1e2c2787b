// The player's options through the table scene: insurance bought and declined, doubling, and
// splits with their separate settlement, each checked against the wallet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/statistics.h"
#include "table_fixture.h"

namespace table_test {
namespace {

using VelModel::VelPlayerPreferences;

// Cases print by name.
template <class Case>
requires requires(const Case& c) {
  // The constraint keeps this printer to case structs that have a name, so other parameter types
  // still print in googletest's usual way.
  c.name;
}
// Found by googletest through the namespace of the case structs. Without it a failing case would
// be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// Shared by the parameterised suites and the single tests below. A hand is written as a string of
// taps, so a case can hold the whole course of play as data.
class PlayerOptionsTest : public TableTest {
 protected:
  // Taps each control in turn once the hand is ready for it: 'h' hit, 's' stand, 'd' double
  // down, 'p' split, 'i' buy insurance, 'n' decline insurance.
  void Play(const std::string& taps) {
    for (char tap : taps) {
      // The card of the previous command must have landed first, because a tap made while it flies
      // is ignored and the rest of the string would then be out of step.
      AwaitTurn();
      support::RunUntil(
          runner,
          [&] {
            // Both states count as ready, since the insurance offer comes before the player's
            // first ordinary choice.
            const VelGameState s = Game::GameState();
            return s == VelGameState::WaitForPlayerInput || s == VelGameState::OfferInsurance;
          },
          5.0, "the player's choice");
      // Stays null for a letter outside the list, and Tap then reports a failure instead of
      // passing over it.
      VelScene::VelButton* button = nullptr;
      switch (tap) {
        case 'h': button = game->ButtonHit.Get(); break;
        case 's': button = game->ButtonStand.Get(); break;
        case 'd': button = game->ButtonDoubleDown.Get(); break;
        case 'p': button = game->ButtonSplit.Get(); break;
        case 'i':
          TapNode(*VelScene::FindNamed(*game->InsurancePanel, "ButtonBuyInsurance"));
          // The insurance buttons are tapped as nodes, so this goes on to the next letter and
          // keeps the null button from reaching Tap below.
          continue;
        case 'n':
          TapNode(*VelScene::FindNamed(*game->InsurancePanel, "ButtonIgnoreInsurance"));
          continue;
      }
      Tap(button);
    }
    // Waits for the last command as well, so the caller can read cards, bet and wallet as soon as
    // Play returns.
    AwaitTurn();
  }
  // The wallet once the hand is settled, before the next bet is prepared.
  int CashAtGameOver() {
    // Waiting for the next betting state instead would read too little, because the next hand's
    // minimum has by then been taken from the wallet.
    EXPECT_TRUE(RunUntilState(VelGameState::GameOver));
    return Cash();
  }
};

// --- insurance --------------------------------------------------------------------------------

struct InsuranceCase {
  // Also becomes the suffix of the test's name, where googletest accepts no spaces or punctuation.
  const char* name;
  // Dealt as player, dealer, player, dealer, then the draws. The second card is the dealer's open
  // one and must be an ace for the offer to come.
  std::vector<VelCard> shoe;
  // The first letter has to be the insurance choice, 'i' or 'n', because the test plays it apart
  // from the rest.
  std::string taps;
  // From 1000, the stake leaves 900, and insurance at half the stake takes another 50 to leave
  // 850.
  int cashAfterOffer;  // after the insurance choice
  VelGameState result;
  int cashAtGameOver;
};

class InsuranceTest : public PlayerOptionsTest,
                      public ::testing::WithParamInterface<InsuranceCase> {};

// Checks the wallet twice: after the insurance choice, when only the premium can have moved, and
// after the hand, when insurance and main stake are both settled.
TEST_P(InsuranceTest, SettlesTheInsuranceAndTheMainStake) {
  const InsuranceCase& c = GetParam();
  Open(c.shoe);
  DealAndWait();
  // Stops here if no offer came, since the taps that follow would wait for a panel that is not
  // open.
  ASSERT_EQ(StateName(Game::GameState()), "OfferInsurance");
  EXPECT_TRUE(game->InsurancePanel->ActiveFlag());
  EXPECT_FALSE(game->ButtonSplit->IsInteractable());
  // Only the insurance choice is played here, so that the wallet can be read before the main hand
  // goes on.
  Play(c.taps.substr(0, 1));
  EXPECT_FALSE(game->InsurancePanel->ActiveFlag());
  EXPECT_EQ(Cash(), c.cashAfterOffer);
  Play(c.taps.substr(1));
  // States are compared by name so that a failure prints words instead of numbers.
  EXPECT_EQ(StateName(AwaitResult()), StateName(c.result));
  EXPECT_EQ(CashAtGameOver(), c.cashAtGameOver);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InsuranceTest,
    ::testing::Values(
        // Dealer blackjack: twice the insurance (100) comes back; 18 then loses the 100.
        InsuranceCase{"BoughtDealerNaturalPlayer18",
                      {H(10), S(1), D(8), C(13)},
                      "is",
                      850,
                      VelGameState::PlayerLost,
                      950},
        // A player 21 pushes the natural: the insurance brings 100 and the push hands back the
        // main stake of 100 alone, not the insurance stake a second time.
        InsuranceCase{"BoughtDealerNaturalPlayer21",
                      {H(10), S(1), D(5), C(13), H(6)},
                      "ih",
                      850,
                      VelGameState::DealerPush,
                      1050},
        // No dealer natural: the 50 is lost and a win pays twice the main stake.
        InsuranceCase{"BoughtNoNaturalPlayerWins",
                      {H(10), S(1), D(9), C(7), S(10)},
                      "is",
                      850,
                      VelGameState::PlayerWon,
                      1050},
        // A bust ends the hand, yet the bought insurance is settled: the natural pays 100.
        InsuranceCase{"BoughtDealerNaturalPlayerBusts",
                      {H(10), S(1), D(6), C(13), H(9)},
                      "ih",
                      850,
                      VelGameState::PlayerBust,
                      950},
        InsuranceCase{"DeclinedDealerNatural",
                      {H(10), S(1), D(8), C(13)},
                      "ns",
                      900,
                      VelGameState::PlayerLost,
                      900}),
    [](const auto& info) { return std::string(info.param.name); });

struct NoOfferCase {
  const char* name;
  // The balance before the bet; the table's minimum of 100 is taken from it before the deal.
  int cash;
  std::vector<VelCard> shoe;
  // The state right after the blackjack check, where an offer would otherwise stand.
  VelGameState state;
};

class NoInsuranceTest : public PlayerOptionsTest,
                        public ::testing::WithParamInterface<NoOfferCase> {};

// In each case the dealer shows an ace, so it is the cash or the player's own cards that hold the
// offer back.
TEST_P(NoInsuranceTest, InsuranceIsNotOffered) {
  const NoOfferCase& c = GetParam();
  Open(c.shoe, {.cash = c.cash});
  DealAndWait();
  EXPECT_EQ(StateName(Game::GameState()), StateName(c.state));
  EXPECT_FALSE(game->InsurancePanel->ActiveFlag());
}

// The natural is tried with 900 chips left, enough for the insurance of 50, so the cash cannot be
// the reason that no offer comes.
INSTANTIATE_TEST_SUITE_P(Cases, NoInsuranceTest,
                         ::testing::Values(
                             // 40 left after the bet, and half the stake is 50.
                             NoOfferCase{"CashBelowHalfTheStake",
                                         140,
                                         {H(10), S(1), D(8), C(7)},
                                         VelGameState::WaitForPlayerInput},
                             NoOfferCase{"PlayerHoldsANatural",
                                         1000,
                                         {H(1), S(1), D(13), C(7)},
                                         VelGameState::PlayerHasBlackjack}),
                         [](const auto& info) { return std::string(info.param.name); });

// The panel fades after the first tap and its button can still be hit. A second purchase would
// take the wallet from 850 to 800.
TEST_F(PlayerOptionsTest, ASecondTapOnBuyDoesNotInsureTwice) {
  Open({H(10), S(1), D(8), C(13)});
  DealAndWait();
  engine::Node& buy = *VelScene::FindNamed(*game->InsurancePanel, "ButtonBuyInsurance");
  TapNode(buy);
  TapNode(buy);  // during the panel's fade
  AwaitTurn();
  // The seat's bet counts the insurance too: 100 for the hand and 50 for the premium.
  EXPECT_EQ(Player().Bet(), 150);
  EXPECT_EQ(Cash(), 850);
  EXPECT_EQ(game->InsuranceAmount(), 50);
}

// --- doubling ---------------------------------------------------------------------------------

TEST_F(PlayerOptionsTest, DoubleOnElevenTakesOneCardAndAWinPaysFourHundred) {
  // The player's 6 and 5 draw a 10 for 21, and the dealer stands on a hard 17.
  Open({H(6), S(10), D(5), C(7), H(10)});
  DealAndWait();
  Play("d");
  EXPECT_EQ(Player().Bet(), 200);
  EXPECT_EQ(Player().Hand().CardCount(), 3);
  EXPECT_EQ(StateName(AwaitResult()), "PlayerWon");
  // Two stakes of 100 leave 800, and the win pays twice the doubled stake of 200.
  EXPECT_EQ(CashAtGameOver(), 800 + 400);
}

// Here 10 and 2 draw a king for 22, so the hand ends on the double's own card.
TEST_F(PlayerOptionsTest, ADoubleThatBustsLosesBothStakesAndKeepsTheButtonsInert) {
  Open({H(10), S(10), D(2), C(7), H(13)});
  DealAndWait();
  Play("d");
  EXPECT_EQ(StateName(AwaitResult()), "PlayerBust");
  EXPECT_TRUE(game->ButtonHit->IsActive());  // shown, but the state takes no command
  Tap(game->ButtonHit.Get());
  // Still the pair and the double's card: the tap on hit drew nothing.
  EXPECT_EQ(Player().Hand().CardCount(), 3);
  EXPECT_EQ(CashAtGameOver(), 800);
}

// The bet of 100 leaves 50 of the 150 chips, too little for a second stake of 100.
TEST_F(PlayerOptionsTest, DoublingIsOfferedOnlyWhenTheCashCoversTheStake) {
  Open({H(6), S(10), D(5), C(7)}, {.cash = 150});
  DealAndWait();
  EXPECT_FALSE(game->ButtonDoubleDown->IsActive());
  // Taps the place of the hidden button, to show that the command is closed off and not just out
  // of sight.
  Tap(game->ButtonDoubleDown.Get());
  EXPECT_EQ(Player().Hand().CardCount(), 2);
  EXPECT_EQ(Player().Bet(), 100);
}

// --- splitting --------------------------------------------------------------------------------

struct SplitCase {
  const char* name;
  // player 8, dealer, player 8, dealer, then the split hand's card, the second hand's card,
  // then the cards of the taps (the split hand is played first).
  std::vector<VelCard> shoe;
  // Starts with 'p'. A hand that reaches 21 stands by itself and takes no letter, so some cases
  // have fewer taps than others.
  std::string taps;
  // SplitResult stands for hands that ended differently. When both win or both bust, the ordinary
  // PlayerWon or PlayerBust is expected.
  VelGameState result;
  std::string splitWord, playerWord;  // result words shown, "" when the hand was not compared
  int cashAtGameOver;
  // What the statistics recorded: a split settlement reports each hand, any other one result.
  int handsReported, chipsReported, xp;
};

class SplitTest : public PlayerOptionsTest, public ::testing::WithParamInterface<SplitCase> {};

// Plays a split to its end, then checks the payout, the words shown on the hands, and what was
// recorded in statistics and experience.
TEST_P(SplitTest, EachHandIsSettledOnItsOwnStake) {
  const SplitCase& c = GetParam();
  Open(c.shoe);
  DealAndWait();
  ASSERT_TRUE(game->ButtonSplit->IsInteractable());
  Play(c.taps);
  EXPECT_EQ(StateName(AwaitResult()), StateName(c.result));
  // Running to GameOver also brings the hand past its settlement, so the result words and the
  // statistics below are final.
  const int cash = CashAtGameOver();
  EXPECT_EQ(cash, c.cashAtGameOver);
  // An empty word means that the case makes no claim about the text, not that the text must be
  // empty.
  if (!c.splitWord.empty()) {
    EXPECT_EQ(Split().ResultText->Text(), c.splitWord);
  }
  if (!c.playerWord.empty()) {
    EXPECT_EQ(Player().ResultText->Text(), c.playerWord);
  }
  const auto record =
      VelModel::VelStatistics::Instance()->GetStatistic(VelModel::VelCity::LasVegas);
  // Two hands are expected for a SplitResult and one for any other ending.
  EXPECT_EQ(record.HandsPlayed, c.handsReported);
  EXPECT_EQ(record.TotalChipsWon, c.chipsReported);
  EXPECT_EQ(VelPlayerPreferences::PlayerXP(), c.xp);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitTest,
    ::testing::Values(
        SplitCase{"BothWin",
                  {H(8), S(10), D(8), C(7), H(10), S(12)},
                  "pss",
                  VelGameState::PlayerWon,
                  "",
                  "",
                  800 + 400,
                  1,
                  400,
                  30},
        SplitCase{"OneWinsOneLoses",
                  {H(8), S(10), D(8), C(7), H(10), S(7)},
                  "pss",
                  VelGameState::SplitResult,
                  "Won",
                  "Lost",
                  800 + 200,
                  2,
                  200,
                  45},
        SplitCase{"OnePushesOneLoses",
                  {H(8), S(10), D(8), C(8), H(10), S(7)},
                  "pss",
                  VelGameState::SplitResult,
                  "Push",
                  "Lost",
                  800 + 100,
                  2,
                  0,  // the pushed hand handed back its own stake: no chips won
                  45},
        SplitCase{"BothBustWithoutTheDealerPlaying",
                  {H(8), S(10), D(8), C(7), H(6), S(5), H(13), S(12)},
                  "phh",
                  VelGameState::PlayerBust,
                  "Bust",
                  "Bust",
                  800,
                  1,
                  0,
                  15},
        SplitCase{"FirstBustsSecondStandsDealerBusts",
                  {H(8), S(10), D(8), C(6), H(5), D(10), H(13), C(10)},
                  "phs",
                  VelGameState::SplitResult,
                  "Bust",
                  "Won",
                  800 + 200,
                  2,
                  200,
                  45},
        SplitCase{"TwentyOneOnTheSecondCardStandsAtOnce",
                  {H(13), S(9), D(12), C(8), H(1), C(9)},
                  "ps",
                  VelGameState::PlayerWon,
                  "",
                  "",
                  800 + 400,
                  1,
                  400,
                  30},
        // The second hand's own two cards make 21: it stands without waiting for the player.
        SplitCase{"TwentyOneOnTheSecondHandStandsToo",
                  {H(10), S(9), D(10), C(8), H(5), S(1)},
                  "ps",
                  VelGameState::SplitResult,
                  "Lost",
                  "Won",
                  800 + 200,
                  2,
                  200,
                  45},
        // Doubling the first hand costs that hand's stake and doubles only its payout.
        SplitCase{"FirstHandDoubledAndWins",
                  {H(8), S(10), D(8), C(7), H(3), D(10), C(10)},
                  "pds",
                  VelGameState::PlayerWon,
                  "",
                  "",
                  700 + 600,
                  1,
                  600,
                  30},
        SplitCase{"FirstHandDoubledAndLoses",
                  {H(8), S(10), D(8), C(7), H(3), D(10), C(2)},
                  "pds",
                  VelGameState::SplitResult,
                  "Lost",
                  "Won",
                  700 + 200,
                  2,
                  200,
                  45},
        SplitCase{"SecondHandDoubledAndLoses",
                  {H(8), S(10), D(8), C(7), H(10), S(3), C(5)},
                  "psd",
                  VelGameState::SplitResult,
                  "Won",
                  "Lost",
                  700 + 200,
                  2,
                  200,
                  45}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerOptionsTest, ASplitMovesTheSecondCardAndPlaysTheSplitHandFirst) {
  Open({H(8), S(10), D(8), C(7), H(10), S(12)});
  DealAndWait();
  // Remembered before the split, to prove later that this very node moved across and was not
  // replaced by a new one.
  engine::Node* secondCard = Player().Cards()[1].Get();
  Play("p");
  EXPECT_EQ(Cash(), 800);
  // The player's seat carries the stakes of both hands, and the bet bubble shows the same sum.
  EXPECT_EQ(Player().Bet(), 200);
  EXPECT_EQ(Bets().BubbleText->Text(), "200");
  EXPECT_TRUE(Player().Hand().IsSplit());
  EXPECT_TRUE(Split().Hand().IsSplit());
  // Must hold before the first card is looked up by index below.
  ASSERT_EQ(Split().Cards().size(), 2u);
  EXPECT_EQ(Split().Cards()[0].Get(), secondCard);
  // Each hand keeps one 8 and gets one new card. The split hand is served first, so it takes the
  // 10 and the player's hand the queen.
  EXPECT_EQ(Split().Hand().Cards(), (std::vector<VelCard>{D(8), H(10)}));
  EXPECT_EQ(Player().Hand().Cards(), (std::vector<VelCard>{H(8), S(12)}));
  EXPECT_EQ(game->CurrentPlayer(), &Split());
  EXPECT_FALSE(game->ButtonSplit->IsInteractable());
  Play("s");
  // Standing on the split hand passes the turn to the player's own hand, not to the dealer.
  EXPECT_EQ(game->CurrentPlayer(), &Player());
  Play("s");
  ASSERT_TRUE(FinishHand());
  // Once the next bet is prepared no trace of the split may remain, or the next hand would start
  // with two hands in play.
  EXPECT_FALSE(Player().Hand().IsSplit());
  EXPECT_FALSE(Split().Hand().IsSplit());
  EXPECT_TRUE(Split().Cards().empty());
  EXPECT_EQ(game->CurrentPlayer(), &Player());
}

// With 250 chips the bet leaves 150 and the split leaves 50, which cannot cover the 100 for a
// double.
TEST_F(PlayerOptionsTest, ADoubleAfterASplitThatTheCashCannotCoverStillDealsItsCard) {
  Open({H(8), S(10), D(8), C(7), H(3), D(10), C(10)}, {.cash = 250});
  DealAndWait();
  EXPECT_TRUE(game->ButtonDoubleDown->IsInteractable());  // 150 covered the stake at the deal
  Play("pd");
  EXPECT_EQ(Cash(), 50);
  EXPECT_EQ(Split().Hand().CardCount(), 3);  // the card came, the stake did not
  EXPECT_EQ(Player().Bet(), 200);
  // The double still ends the split hand's turn, although no stake was added.
  EXPECT_EQ(game->CurrentPlayer(), &Player());
  Play("s");
  EXPECT_EQ(StateName(AwaitResult()), "PlayerWon");
  // The hands hold 21 and 18 against the dealer's 17, and each is paid on its single stake of 100.
  EXPECT_EQ(CashAtGameOver(), 50 + 400);
}

// --- taps while a card flies ------------------------------------------------------------------

TEST_F(PlayerOptionsTest, TapsWhileAHitCardFliesAreIgnored) {
  // The player's cards add up to 2 + 3 + 4 + 5 = 14, so neither a bust nor a 21 can end the turn
  // during the test.
  Open({H(2), S(10), D(3), C(7), H(4), S(5)});
  DealAndWait();
  // The points are taken beforehand so that the taps can follow one another directly, without the
  // waiting that Play does.
  const engine::Vec2 hit = VelScene::ScreenPoint(game->ButtonHit->GetNode());
  const engine::Vec2 stand = VelScene::ScreenPoint(game->ButtonStand->GetNode());
  runner.Tap(hit);
  // If no command were running at this point, the next two taps would prove nothing.
  ASSERT_TRUE(game->PlayerActionRunning());
  runner.Tap(hit);    // the first card is still in the air
  runner.Tap(stand);  // and so is a stand
  AwaitTurn();
  // One card was added for two taps on hit, so the second was dropped and not saved for later.
  EXPECT_EQ(Player().Hand().CardCount(), 3);
  // The stand was not saved either, or the turn would have passed to the dealer by now.
  EXPECT_EQ(StateName(Game::GameState()), "WaitForPlayerInput");
  // The same point works again once the card has landed.
  runner.Tap(hit);
  AwaitTurn();
  EXPECT_EQ(Player().Hand().CardCount(), 4);
}

}  // namespace
}  // namespace table_test
