// The two kinds of seat: the dealer's drawing rule, the totals in the bubbles, the third card
// closing up the opening pair, a bubble kept on screen, and the stake against the wallet.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/image_view.h"
#include "support/cards.h"
#include "table_fixture.h"

namespace table_test {
namespace {

using VelController::VelDealerController;
using VelController::VelPlayerController;

using support::Hand;

// A hard hand stops at 17, while a soft one draws up to 20. An ace and 6 are a soft 17 and draw;
// with a 10 added the ace counts as 1, and the resulting hard 17 stands.
TEST(DealerRule, DrawsOnSixteenAndEverySoftHandBelowTwentyOne) {
  struct Row {
    const char* cards;
    bool draws;
  };
  const Row rows[] = {
      {"", true},            // no card yet
      {"10H 6S", true},      // hard 16
      {"10H 7S", false},     // hard 17
      {"AH KS", false},      // 21
      {"AH 6S", true},       // soft 17
      {"AH 7S", true},       // soft 18
      {"AH 9S", true},       // soft 20
      {"AH AS 9D", false},   // soft 21
      {"7H 7S 7D", false},   // hard 21
      {"10H 6S 9D", false},  // bust
      {"AH 6S 10D", false},  // 17 with the ace counted as 1
  };
  for (const Row& row : rows) {
    // A new dealer for each row, so that no cards carry over from the one before.
    VelDealerController dealer;
    dealer.SetHand(Hand(row.cards));
    EXPECT_EQ(dealer.CanHit(), row.draws) << row.cards;
  }
}

class SeatTest : public TableTest {};

TEST_F(SeatTest, TheDealerRevealsASoftSeventeenAndTheThirdCardClosesUpThePair) {
  // The dealer's 6 and ace are a soft 17 and draw a 2 for a soft 19, then the king for a hard 19.
  Open({H(10), S(6), D(9), C(1), H(2), S(13)});
  DealAndWait();
  Tap(game->ButtonStand.Get());
  // The dealer's bubble stays empty until the closed card is turned.
  runner.RunUntil([&] { return Dealer().BubbleText->Text() != ""; }, 5.0);
  EXPECT_EQ(Dealer().BubbleText->Text(), "17\n----\n7");
  runner.RunUntil([&] { return Dealer().Hand().CardCount() == 3; }, 5.0);
  // Gives the pair time to finish sliding together before positions are compared.
  runner.Advance(0.5);
  const auto& cards = Dealer().Cards();
  // At least three, because the fourth card may already be on its way.
  ASSERT_GE(cards.size(), 3u);
  EXPECT_FLOAT_EQ(cards[1]->Layout().position.x,
                  cards[0]->Layout().position.x + Dealer().CardOffset.x);
  // The closed card now shows its face, the ace of clubs.
  EXPECT_EQ(cards[1]->GetComponent<engine::ImageView>()->Picture(), "Cards/Cards_clubs_1");
  ASSERT_TRUE(FinishHand());
  Dealer().RevealClosedCard();  // no card face down any more: nothing to turn
  EXPECT_TRUE(Dealer().Cards().empty());
}

TEST_F(SeatTest, ThePlayersBubbleShowsBothTotalsOfASoftHand) {
  Open({H(1), S(10), D(7), C(7), H(13)});
  DealAndWait();
  runner.Advance(0.5);
  EXPECT_EQ(Player().BubbleText->Text(), "18\n----\n8");
  Tap(game->ButtonHit.Get());
  AwaitTurn();
  // With the king the ace can no longer count as 11, since that would make 28, so one total
  // remains.
  EXPECT_EQ(Player().BubbleText->Text(), "18");
}

// The dealer ends on a soft 18 (seven and a hidden ace) against 17: once the hand is over its badge says
// "18", not "8/18".
TEST_F(SeatTest, OnceTheHandIsOverTheDealersTotalIsOneNumber) {
  Open({H(10), C(7), D(7), S(1)});
  DealAndWait();
  auto drawn = [&] {
    const engine::DrawList list = engine.BuildDrawList();
    for (const engine::DrawItem& item : list)
      if (list.Text(item) == "8/18" || list.Text(item) == "18") return std::string(list.Text(item));
    return std::string();
  };
  Tap(game->ButtonStand.Get());
  ASSERT_TRUE(runner.RunUntil([&] { return Dealer().BubbleText->Text() == "18\n----\n8"; }, 5))
      << Dealer().BubbleText->Text() << " " << StateName(Game::GameState());
  EXPECT_EQ(drawn(), Game::GameState() == VelGameState::WaitForDealerInput ? "8/18" : "18");
  ASSERT_EQ(AwaitResult(), VelGameState::PlayerLost);
  EXPECT_EQ(drawn(), "18");
}

TEST_F(SeatTest, ABubbleAtTheRightEdgeIsPulledBackOnScreen) {
  // The player gets four aces and four twos. The totals run 12, 13, 14, 16, 18, 20 and then 12
  // again with every ace as 1, so neither 21 nor a bust cuts the eight cards short.
  Open({H(1), S(10), D(1), C(7), C(1), S(1), H(2), S(2), D(2), C(2)});
  DealAndWait();
  for (int i = 0; i < 6; ++i) {
    Tap(game->ButtonHit.Get());
    AwaitTurn();
  }
  ASSERT_EQ(Player().Hand().CardCount(), 8);
  runner.Advance(0.5);
  engine::Node& bubble = *Player().BubbleText->GetNode().Parent();
  EXPECT_LE(VelScene::ScreenRightEdge(bubble), 540.5f);
  EXPECT_LT(bubble.Layout().position.x, Player().Cards().back()->Layout().size.x);
}

TEST_F(SeatTest, TheStakeMovesThroughTheWalletOrNotAtAll) {
  VelModel::VelPlayerPreferences::SetAvailableCash(1000);
  // A seat made without a scene: staking needs only the wallet.
  VelPlayerController seat;
  EXPECT_TRUE(seat.PlaceBet(100));
  EXPECT_EQ(seat.Bet(), 100);
  EXPECT_EQ(Cash(), 900);
  // Reads the stored preference as well, so a bet is written through and not merely held in
  // memory.
  EXPECT_EQ(StoredCash(), 900);
  EXPECT_TRUE(seat.RemoveBet(40));
  EXPECT_EQ(seat.Bet(), 60);
  EXPECT_EQ(Cash(), 940);
  // More than the 60 on the table. The calls that follow try zero, a negative amount, and 941, one
  // chip more than the wallet holds.
  EXPECT_FALSE(seat.RemoveBet(150));
  EXPECT_FALSE(seat.RemoveBet(0));
  EXPECT_FALSE(seat.PlaceBet(0));
  EXPECT_FALSE(seat.PlaceBet(-5));
  EXPECT_FALSE(seat.PlaceBet(941));
  // The refused calls changed neither side, and 60 + 940 still make the original 1000.
  EXPECT_EQ(seat.Bet(), 60);
  EXPECT_EQ(Cash(), 940);
  seat.AddCash(-20);
  EXPECT_EQ(Cash(), 940);
  // Counts what was staked in total, not what is still on the table. Refused amounts do not enter,
  // and 100 staked less 40 returned gives the bet of 60.
  EXPECT_EQ(seat.ChipsStaked(), 100);
  EXPECT_EQ(seat.ChipsReturned(), 40);
}

}  // namespace
}  // namespace table_test
