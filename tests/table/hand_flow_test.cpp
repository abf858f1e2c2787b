// Whole unsplit hands through the table scene: the opening deal, the buttons of each phase,
// every row of the decision table, naturals, the payouts, the wallet and what is reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image_view.h"
#include "online/statistics.h"
#include "table_fixture.h"

namespace table_test {
namespace {

using VelModel::VelPlayerPreferences;

// Cases print by name.
template <class Case>
requires requires(const Case& c) {
  // Only types with a name member match, which leaves the printing of other types to the test
  // library.
  c.name;
}
// The test library finds this by argument-dependent lookup, so it has to stay in the same
// namespace as the case structs.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// An empty card reference gives an empty string; a card that exists must have an ImageView.
std::string PictureOf(const engine::Ref<engine::Node>& card) {
  return card ? card->GetComponent<engine::ImageView>()->Picture() : "";
}

class HandFlowTest : public TableTest {
 protected:
  // A snapshot of the buttons, not a live view: it has to be taken again after each step that may
  // change them.
  struct Buttons {
    // Shown() fills these by position, so the order here and the order there must change together.
    bool deal, doubleBet, clearBet, hit, stand, split, splitInteractable, doubleDown,
        doubleInteractable;
  };
  Buttons Shown() {
    return {game->ButtonDeal->IsActive(),
            game->ButtonDoubleBet->IsActive(),
            game->ButtonClearBet->IsActive(),
            game->ButtonHit->IsActive(),
            game->ButtonStand->IsActive(),
            game->ButtonSplit->IsActive(),
            game->ButtonSplit->IsInteractable(),
            game->ButtonDoubleDown->IsActive(),
            game->ButtonDoubleDown->IsInteractable()};
  }
};

// Follows one hand from the prepared bet to the next one: the player's 10 and 8 make 18 and beat
// the dealer's 9 and 8, which make 17. Later tests check single outcomes and rely on the steps
// checked here.
TEST_F(HandFlowTest, OpeningDealFaceDownCardButtonsAndTheClearedTable) {
  Open({H(10), S(9), D(8), C(8)});
  // The table places the minimum bet by itself on opening, so 1000 chips have already become 900
  // in the wallet and 100 on the table.
  EXPECT_EQ(Player().Bet(), 100);
  EXPECT_EQ(Cash(), 900);
  EXPECT_EQ(StoredCash(), 900);  // the prepared bet left the wallet at once

  Buttons b = Shown();
  EXPECT_TRUE(b.deal && b.doubleBet && b.clearBet);
  EXPECT_FALSE(b.hit || b.stand || b.split || b.doubleDown);
  EXPECT_TRUE(game->ButtonDoubleBet->IsInteractable());
  EXPECT_TRUE(game->ButtonClearBet->IsInteractable());

  Tap(game->ButtonDeal.Get());
  // Read straight after the tap, before the cards are down: the buttons change with the deal, not
  // with the player's turn.
  b = Shown();
  EXPECT_FALSE(b.deal || b.doubleBet || b.clearBet);
  EXPECT_TRUE(b.hit && b.stand && b.split && b.doubleDown && b.doubleInteractable);
  EXPECT_FALSE(b.splitInteractable);

  ASSERT_TRUE(RunUntilState(VelGameState::WaitForPlayerInput));
  // Player, dealer, player, dealer: the stacked order lands as the hands show.
  EXPECT_EQ(Player().Hand().Cards(), (std::vector<VelCard>{H(10), D(8)}));
  EXPECT_EQ(Dealer().Hand().Cards(), (std::vector<VelCard>{S(9), C(8)}));
  // Stops the test here if a card is missing, as the lines below index both.
  ASSERT_EQ(Dealer().Cards().size(), 2u);
  EXPECT_EQ(PictureOf(Dealer().Cards()[0]), "Cards/Cards_spades_9");
  EXPECT_EQ(PictureOf(Dealer().Cards()[1]), "Cards/Cards_closed");
  EXPECT_EQ(Dealer().BubbleText->Text(), "9");  // the face-up card's total while the other is down
  // The player's bubble is read only after some time has passed, unlike the dealer's above.
  runner.Advance(0.5);
  EXPECT_EQ(Player().BubbleText->Text(), "18");

  Tap(game->ButtonStand.Get());
  b = Shown();
  EXPECT_FALSE(b.hit || b.stand || b.split || b.doubleDown);
  EXPECT_EQ(Player().BubbleText->Text(), "18");

  EXPECT_EQ(AwaitResult(), VelGameState::PlayerWon);
  EXPECT_EQ(PictureOf(Dealer().Cards()[1]), "Cards/Cards_clubs_8");
  EXPECT_EQ(Dealer().BubbleText->Text(), "17");
  runner.Advance(0.3);
  EXPECT_TRUE(game->GameOverPanels[2]->ActiveWithParents());  // "YOU WIN"
  // The stake left the wallet before the deal, so a win pays it back together with as much again:
  // 100 + 100 = 200, for a balance of 1100.
  EXPECT_EQ(Cash(), 900 + 200);

  ASSERT_TRUE(FinishHand());
  EXPECT_FALSE(game->GameOverPanels[2]->ActiveWithParents());
  b = Shown();
  EXPECT_TRUE(b.deal && b.doubleBet && b.clearBet);
  EXPECT_FALSE(b.hit || b.stand || b.split || b.doubleDown);
  EXPECT_TRUE(Player().Hand().IsEmpty());
  EXPECT_TRUE(Dealer().Hand().IsEmpty());
  EXPECT_TRUE(Player().Cards().empty());
  EXPECT_EQ(Player().Bet(), 100);
  // The 1100 chips less the 100 already placed for the next hand.
  EXPECT_EQ(Cash(), 1000);
  // Counts the whole payout with the stake in it, not the gain of 100.
  EXPECT_EQ(VelPlayerPreferences::BiggestWin(), 200);
  EXPECT_EQ(VelPlayerPreferences::GamesWon(), 1);
  EXPECT_EQ(VelPlayerPreferences::GamesPlayedSinceLastAd(), 1);
}

// One row per line of the decision table and per way the dealer's draw can go.
struct HandCase {
  const char* name;
  std::vector<VelCard> shoe;  // player, dealer, player, dealer, then later cards
  std::string taps;           // 'h' hit, 's' stand, in order
  // The state the hand must settle in, compared by name so that a failure is readable.
  VelGameState result;
  // Chips returned to the wallet on a stake of 100, the stake included: 200 for a win, 100 for a
  // push, 0 for a loss.
  int payout;
  // How many cards the dealer ends with; 2 means that the dealer drew none.
  int dealerCards;
};

class DecisionTableTest : public HandFlowTest, public ::testing::WithParamInterface<HandCase> {};

// Plays one row with its taps, then checks the result, the dealer's draws, the wallet before and
// after the next bet, and last the preferences and statistics. The final figures are read after
// FinishHand, when the hand has been reported.
TEST_P(DecisionTableTest, SettlesAsTheTableSays) {
  const HandCase& c = GetParam();
  Open(c.shoe);
  DealAndWait();
  for (char tap : c.taps) {
    // A tap is given only while the table waits for one, since a hand may end or stand by itself
    // before the taps are used up.
    if (Game::GameState() != VelGameState::WaitForPlayerInput) break;
    Tap(tap == 'h' ? game->ButtonHit.Get() : game->ButtonStand.Get());
    AwaitTurn();
  }
  EXPECT_EQ(StateName(AwaitResult()), StateName(c.result));
  EXPECT_EQ(static_cast<int>(Dealer().Hand().CardCount()), c.dealerCards);
  runner.Advance(0.1);
  // The balance was 900 after the bet. A push, for example, brings it to 1000, and the next
  // prepared bet takes it back to 900 below.
  EXPECT_EQ(Cash(), 900 + c.payout);
  ASSERT_TRUE(FinishHand());
  EXPECT_EQ(Cash(), 900 + c.payout - 100);
  EXPECT_EQ(StoredCash(), Cash());

  // A push is left out here: its returned stake must not show up as winnings in the preferences.
  const bool won =
      c.result == VelGameState::PlayerWon || c.result == VelGameState::PlayerHasBlackjack;
  EXPECT_EQ(VelPlayerPreferences::BiggestWin(), won ? c.payout : 0);
  EXPECT_EQ(VelPlayerPreferences::TotalCashWon(), won ? c.payout : 0);
  EXPECT_EQ(VelPlayerPreferences::GamesWon(), won ? 1 : 0);

  // The city's statistics count a push as a won hand that brought nothing.
  const bool hasWon = won || c.result == VelGameState::DealerPush;
  const auto record =
      VelModel::VelStatistics::Instance()->GetStatistic(VelModel::VelCity::LasVegas);
  EXPECT_EQ(record.HandsPlayed, 1);
  // A push counts towards the streak and earns the same 30 experience points as a win, while a
  // loss earns 15 and leaves the streak at 0.
  EXPECT_EQ(record.WinningStreak, hasWon ? 1 : 0);
  EXPECT_EQ(record.TotalChipsWon, won ? c.payout : 0);
  EXPECT_EQ(record.BiggestWin, won ? c.payout : 0);
  EXPECT_EQ(VelPlayerPreferences::PlayerXP(), hasWon ? 30 : 15);
}

// The dealer stands when ahead, and on a hard 17 even when behind. On a tie the dealer's soft 20,
// 9 and ace, takes a ten and is 20 again, while a hard 20 stays. Drawing past 15: 10 and 2 take a
// 3 for 15, level with the player, then a king for 25. Stopping once ahead: 10 and 2 take a 6, and
// 18 beats 15. In the rows with a hit, 16 and a king make 26, while 5, 6, 10 and ace, 5, 5 both
// make 21, with no stand tapped.
INSTANTIATE_TEST_SUITE_P(Rows, DecisionTableTest,
                         ::testing::Values(HandCase{"Player18AgainstRevealed19StandsAndLoses",
                                                    {H(10), S(10), D(8), C(9)},
                                                    "s",
                                                    VelGameState::PlayerLost,
                                                    0,
                                                    2},
                                           HandCase{"HardTwentiesPush",
                                                    {H(10), S(12), D(13), C(11)},
                                                    "s",
                                                    VelGameState::DealerPush,
                                                    100,
                                                    2},
                                           HandCase{"SoftTwentyDrawsOnATieThenPushes",
                                                    {H(10), S(9), D(13), C(1), C(10)},
                                                    "s",
                                                    VelGameState::DealerPush,
                                                    100,
                                                    3},
                                           HandCase{"DealerDrawsPast15AndBusts",
                                                    {H(10), S(10), D(5), C(2), H(3), S(13)},
                                                    "s",
                                                    VelGameState::PlayerWon,
                                                    200,
                                                    4},
                                           HandCase{"DealerStopsOnceAhead",
                                                    {H(10), S(10), D(5), C(2), H(6)},
                                                    "s",
                                                    VelGameState::PlayerLost,
                                                    0,
                                                    3},
                                           HandCase{"HardSeventeenStandsBelowThePlayer",
                                                    {H(10), S(10), D(9), C(7)},
                                                    "s",
                                                    VelGameState::PlayerWon,
                                                    200,
                                                    2},
                                           HandCase{"AHitThatBustsEndsTheHand",
                                                    {H(10), S(10), D(6), C(7), H(13)},
                                                    "h",
                                                    VelGameState::PlayerBust,
                                                    0,
                                                    2},
                                           HandCase{"AHitToTwentyOneStandsByItself",
                                                    {H(5), S(10), D(6), C(7), H(10)},
                                                    "h",
                                                    VelGameState::PlayerWon,
                                                    200,
                                                    2},
                                           HandCase{"SoftTwentyOneStandsByItself",
                                                    {H(1), S(10), D(5), C(7), H(5)},
                                                    "h",
                                                    VelGameState::PlayerWon,
                                                    200,
                                                    2},
                                           HandCase{
                                               "DealerNaturalBehindATenLosesToThePlayersTwenty",
                                               {H(10), S(13), D(10), C(1)},
                                               "s",
                                               VelGameState::PlayerLost,
                                               0,
                                               2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The king takes the player's 16 to 26. The hand is lost whatever the dealer holds, so the second
// card is never turned over.
TEST_F(HandFlowTest, ABustKeepsTheDealersCardFaceDown) {
  Open({H(10), S(10), D(6), C(7), H(13)});
  DealAndWait();
  Tap(game->ButtonHit.Get());
  EXPECT_EQ(AwaitResult(), VelGameState::PlayerBust);
  EXPECT_EQ(PictureOf(Dealer().Cards()[1]), "Cards/Cards_closed");
  // The play buttons stay on screen, inert, until the table is cleared.
  EXPECT_TRUE(game->ButtonHit->IsActive());
  runner.Advance(0.3);
  EXPECT_TRUE(game->GameOverPanels[1]->ActiveWithParents());  // "BUST"
}

struct NaturalCase {
  const char* name;
  // Passed to Open as the minimum bet, which the table then places by itself.
  int stake;
  std::vector<VelCard> shoe;
  VelGameState result;
  // Chips returned with the stake included. On a push this is the stake, while playerDidWin stays
  // 0.
  int payout;
  int playerDidWin;  // what the preferences recorded as won
};

class NaturalTest : public HandFlowTest, public ::testing::WithParamInterface<NaturalCase> {};

// No buttons are tapped after the deal: a natural has to bring the hand to its result without the
// player's turn.
TEST_P(NaturalTest, NaturalsAreSettledAtTheBlackjackCheck) {
  const NaturalCase& c = GetParam();
  Open(c.shoe, {.minimumBet = c.stake});
  DealAndWait();
  EXPECT_EQ(StateName(AwaitResult()), StateName(c.result));
  // Gives the payout time to reach the wallet before it is counted.
  runner.Advance(0.6);
  // With a stake of 10 this is 1000 - 10 + 25 = 1015.
  EXPECT_EQ(Cash(), 1000 - c.stake + c.payout);
  EXPECT_EQ(VelPlayerPreferences::TotalCashWon(), c.playerDidWin);
  ASSERT_TRUE(FinishHand());
}

// A natural pays three to two on top of the stake: 10 returns 10 + 15 = 25. A stake of 15 would
// return 37.5, and the half chip is dropped, giving 37. When both have a natural the stake of 100
// comes back and nothing is recorded as won.
INSTANTIATE_TEST_SUITE_P(Naturals, NaturalTest,
                         ::testing::Values(NaturalCase{"StakeTenReturns25",
                                                       10,
                                                       {H(1), S(9), D(13), C(7)},
                                                       VelGameState::PlayerHasBlackjack,
                                                       25,
                                                       25},
                                           NaturalCase{"StakeFifteenReturns37",
                                                       15,
                                                       {H(10), S(9), D(1), C(7)},
                                                       VelGameState::PlayerHasBlackjack,
                                                       37,
                                                       37},
                                           NaturalCase{"BothNaturalsPush",
                                                       100,
                                                       {H(1), S(1), D(13), C(12)},
                                                       VelGameState::DealerPush,
                                                       100,
                                                       0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Taps the deal button itself and stops at the blackjack check, so that the wait inside that state
// can be measured.
TEST_F(HandFlowTest, BothNaturalsRevealTheDealerAndWaitHalfASecond) {
  Open({H(1), S(1), D(13), C(12)});
  Tap(game->ButtonDeal.Get());
  ASSERT_TRUE(RunUntilState(VelGameState::CheckBlackjack));
  // A single frame in this state is enough for the face-down card to be turned.
  runner.Frame();
  EXPECT_EQ(PictureOf(Dealer().Cards()[1]), "Cards/Cards_clubs_12");
  runner.Advance(0.4);
  EXPECT_EQ(Game::GameState(), VelGameState::CheckBlackjack);
  // 0.4 and 0.15 add up to 0.55, just past the half second; the check above lies just short of it.
  runner.Advance(0.15);
  EXPECT_EQ(Game::GameState(), VelGameState::DealerPush);
  EXPECT_EQ(VelPlayerPreferences::GamesWon(), 0);  // a push brings nothing
}

// A win must be paid in full: with the balance near the 32-bit limit the deal is refused and
// the player told why, rather than a payout cut down to fit.
TEST_F(HandFlowTest, ADealWhoseWinCouldNotBePaidIsRefused) {
  // The 32-bit limit is 2,147,483,647. With the 100 staked, 2,147,483,400 chips remain; an even
  // win's 200 would still fit, but a natural's 250 would give 2,147,483,650, which is 3 too many.
  Open({H(1), C(9), S(13), D(7)}, {.minimumBet = 100, .cash = 2'147'483'500});
  Tap(game->ButtonDeal.Get());
  runner.Frames(3);
  // The refused deal leaves the table taking bets, with no hand begun.
  EXPECT_EQ(StateName(Game::GameState()), "WaitForPlayerBets");
  EXPECT_TRUE(game->MinimumBetPanel->ActiveFlag());
  EXPECT_EQ(game->MinimumBetTitle->Text(), "BET TOO HIGH");
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // that the text begins with these words.
  EXPECT_EQ(game->MinimumBetDescription->Text().rfind("Your chips are near the most", 0), 0u);
  // Wallet and bet together still hold every chip, wherever the stake lies at this moment.
  EXPECT_EQ(Cash() + Player().Bet(), 2'147'483'500);
  // The same panel asked for the minimum afterwards is titled for that again.
  TapNode(*game->MinimumBetPanel->Find("Panel/ButtonOk"));
  runner.Frames(3);
  // With the bet cleared, the next tap on deal fails for being under the minimum instead of too
  // high, which makes the same panel change its title and text.
  Tap(game->ButtonClearBet.Get());
  Tap(game->ButtonDeal.Get());
  runner.Frames(3);
  EXPECT_EQ(game->MinimumBetTitle->Text(), Game::kMinimumBetTitle);
  EXPECT_EQ(game->MinimumBetDescription->Text().rfind("You must bet at least", 0), 0u);
}

}  // namespace
}  // namespace table_test
