// Bet building at the live table: the greedy decomposition, the table maximum, chips the cash
// cannot cover, chips taken back, the bubble and the double and clear buttons, tray taps.
#include <gtest/gtest.h>

#include <vector>

#include "table/chips/coin.h"
#include "table/chips/coin_placement.h"
#include "table/scene/control_rules.h"
#include "table_fixture.h"

namespace table_test {
namespace {

using VelModel::VelCity;
using VelModel::VelCoin;
using VelModel::VelCoinValue;

class BetBuildingTest : public TableTest {
 protected:
  std::vector<int> BetChipValues() {
    std::vector<int> values;
    for (const auto& chip : Bets().BetCoins())
      values.push_back(static_cast<int>(chip->GetComponent<VelCoin>()->Value()));
    return values;
  }
  // The animator sits on the parent of the text's node. Its state is read a frame after the bet
  // changes, so the tests run one before asking.
  std::string BubbleState() {
    return Bets().BubbleText->GetNode().Parent()->GetComponent<engine::Animator>()->CurrentState();
  }
  bool DoubleBetInteractable() { return Bets().ButtonDoubleBet->IsInteractable(); }
  bool ClearBetInteractable() { return Bets().ButtonClearBet->IsInteractable(); }
};

TEST_F(BetBuildingTest, TheGreedyDecompositionUsesTheLargestChipsFirst) {
  Open({}, {.minimumBet = 375});
  // Each size is used until it no longer fits: the 200 leaves 175, three 50s leave 25, and five 5s
  // leave nothing.
  EXPECT_EQ(BetChipValues(), (std::vector<int>{200, 50, 50, 50, 5, 5, 5, 5, 5}));
  EXPECT_EQ(Player().Bet(), 375);
  EXPECT_EQ(Cash(), 625);
  EXPECT_EQ(Bets().BubbleText->Text(), "375");
  EXPECT_EQ(Bets().CashField->Text(), "625");
}

TEST_F(BetBuildingTest, AmountsNoChipFitsPlaceNothing) {
  Open({}, {.minimumBet = 4});
  EXPECT_EQ(Player().Bet(), 0);  // below the smallest chip of any table

  Bets().ClearBet();
  // The city is switched on a table already open, and the next PlaceBet must go by the new city's
  // chips.
  Game::CurrentCity = VelCity::MonteCarlo;
  Bets().PlaceBet(50000);
  EXPECT_TRUE(Bets().BetCoins().empty());
  EXPECT_FALSE(DoubleBetInteractable());
  EXPECT_FALSE(ClearBetInteractable());
  // The remainder no chip fits is dropped: Singapore turns 475 into nine 50s.
  Game::CurrentCity = VelCity::Singapore;
  Bets().PlaceBet(475);
  EXPECT_EQ(Player().Bet(), 450);
}

TEST_F(BetBuildingTest, TheTableMaximumIgnoresAChipThatWouldPassIt) {
  Open({}, {.minimumBet = 200, .maximumBet = 400});
  Bets().PlaceBet(VelCoinValue::Thousand, false);
  EXPECT_EQ(Player().Bet(), 200);
  Bets().PlaceBet(VelCoinValue::TwoHundred, false);
  EXPECT_EQ(Player().Bet(), 400);
  EXPECT_EQ(game->MenuAnimator->CurrentState(), "Hidden");
  // At the maximum x2 can add nothing: it dims, as a control that cannot act does.
  EXPECT_FALSE(DoubleBetInteractable());
  Bets().RemoveBet();
  Bets().PlaceBet(VelCoinValue::TwoHundred, false);
  EXPECT_EQ(Player().Bet(), 200);
  EXPECT_TRUE(DoubleBetInteractable());  // 200 of room: the double fits
}

// A chip the wallet cannot cover is dimmed; tapped, it says what is true: that it is more than the
// chips left, while the player can still play, and out of chips only when the player is.
TEST_F(BetBuildingTest, AChipTheCashCannotCoverIsDimmedAndSaysWhy) {
  struct Case {
    const char* what;
    int bet;   // on the table
    int cash;  // in the wallet
    VelCoinValue chip;
    const char* note;  // "" when the out-of-chips popup opens instead
  };
  const Case cases[] = {
      {"a bet is up and chips are left", 100, 900, VelCoinValue::Thousand,
       "1,000 IS MORE THAN YOUR 900 CHIPS"},
      {"the bet up is nearly all there is, and it plays", 100, 20, VelCoinValue::Fifty,
       "50 IS MORE THAN YOUR 20 CHIPS"},
      {"not enough for the minimum", 0, 60, VelCoinValue::Thousand, ""},
  };
  Open({}, {.minimumBet = 100, .cash = 1000});
  runner.Advance(0.4);  // the tray lays its chips out
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bets().RemoveBet();
    VelModel::VelPlayerPreferences::SetAvailableCash(c.bet + c.cash);
    if (c.bet > 0) Bets().PlaceBet(c.bet);
    Bets().ChipNote->SetText("");
    runner.Frame();
    ASSERT_EQ(Cash(), c.cash);
    for (const auto& chip : game->CoinPlacement->Coins()) {
      const auto value = chip->GetComponent<VelCoin>()->Value();
      EXPECT_EQ(VelScene::LooksPressable(*chip), VelModel::ChipWorth(value) <= c.cash)
          << VelModel::ChipWorth(value);
    }
    Bets().PlaceBet(c.chip, true);
    runner.Frame();
    EXPECT_EQ(Bets().ChipNote->Text(), c.note);
    EXPECT_EQ(game->MenuAnimator->CurrentState(), *c.note ? "Hidden" : "Shown");
    EXPECT_EQ(Player().Bet(), c.bet);
    EXPECT_EQ(Cash(), c.cash);
  }
}

TEST_F(BetBuildingTest, ChipsComeBackOneByOneAndTheBubbleFollows) {
  Open({}, {.minimumBet = 5});
  runner.Frame();
  EXPECT_EQ(BubbleState(), "BubblePop");  // the first chip of a bet
  Bets().PlaceBet(VelCoinValue::Fifty, false);
  runner.Frame();
  EXPECT_EQ(BubbleState(), "BubbleFlash");
  EXPECT_EQ(Player().Bet(), 55);

  // A tap on a chip of the bet takes it back.
  TapNode(*Bets().BetCoins().back());
  // The newest chip is last in the list, so the 50 went back first and the 5 remains.
  EXPECT_EQ(Player().Bet(), 5);
  EXPECT_EQ(Cash(), 995);
  TapNode(*Bets().BetCoins().back());
  EXPECT_EQ(Player().Bet(), 0);
  EXPECT_EQ(Cash(), 1000);
  EXPECT_TRUE(Bets().BetCoins().empty());
  runner.Frame();
  EXPECT_EQ(BubbleState(), "BubbleDefault");
  EXPECT_FALSE(DoubleBetInteractable());
  EXPECT_FALSE(ClearBetInteractable());
}

TEST_F(BetBuildingTest, DoubleBetAndClearBetGoThroughTheWallet) {
  Open({}, {.minimumBet = 100, .cash = 1000});
  Tap(Bets().ButtonDoubleBet.Get());
  EXPECT_EQ(Player().Bet(), 200);
  EXPECT_EQ(Cash(), 800);
  // Two more taps take the bet through 400 to 800 and the cash from 800 through 600 to 200.
  Tap(Bets().ButtonDoubleBet.Get());
  Tap(Bets().ButtonDoubleBet.Get());
  EXPECT_EQ(Player().Bet(), 800);
  EXPECT_FALSE(DoubleBetInteractable());  // 200 left cannot double 800
  Tap(Bets().ButtonClearBet.Get());
  EXPECT_EQ(Player().Bet(), 0);
  EXPECT_EQ(Cash(), 1000);
  // The stored amount must follow the refund too, not just the wallet's.
  EXPECT_EQ(StoredCash(), 1000);
  EXPECT_TRUE(Bets().BetCoins().empty());
}

TEST_F(BetBuildingTest, ATrayTapBetsOneChipAndChipsStayDuringAHand) {
  Open({H(10), S(9), D(8), C(7)}, {.minimumBet = 100});
  runner.Advance(0.4);  // the tray lays its chips out
  VelScene::VelCoinPlacement& tray = *game->CoinPlacement;
  ASSERT_EQ(tray.Coins().size(), 4u);
  TapNode(*tray.Coins()[1]);  // the 50 chip
  EXPECT_EQ(Player().Bet(), 150);
  runner.Advance(0.3);
  // The tapped chip joined the bet last, so back() is the one whose landing place is checked.
  const engine::Vec2 spot = Bets().BetCoins().back()->Layout().position;
  EXPECT_LT(std::abs(spot.x), 61.0f);  // landed inside the bet area
  EXPECT_LT(std::abs(spot.y), 38.0f);

  DealAndWait();
  // Once the hand is dealt the stake is fixed: a tray tap, a tap on a chip of the bet and
  // RemoveBet must all leave the 150 in place, as two 50s from the opening bet and the one tapped
  // since.
  TapNode(*tray.Coins()[1]);
  TapNode(*Bets().BetCoins().front());
  Bets().RemoveBet();
  EXPECT_EQ(Player().Bet(), 150);
  EXPECT_EQ(Bets().BetCoins().size(), 3u);
}

TEST(CoinNames, ChipsAreNamedAfterTheirLabels) {
  VelCoin coin;
  coin.SetValue(VelCoinValue::FiveHundred);
  EXPECT_EQ(coin.ToString(), "Chips_500");
  coin.SetValue(VelCoinValue::TwoMillion);
  EXPECT_EQ(coin.ToString(), "Chips_2M");
  // 7 has no label, so the name is the bare prefix.
  coin.SetValue(static_cast<VelCoinValue>(7));
  EXPECT_EQ(coin.ToString(), "Chips_");
  EXPECT_EQ(VelCoin::CoinValuesForCity(VelCity::HongKong),
            (std::vector<VelCoinValue>{VelCoinValue::TenThousand, VelCoinValue::FiftyThousand,
                                       VelCoinValue::TwoHundredThousand, VelCoinValue::Million}));
  // A number cast to a city still gets a list, here of 14 values where Hong Kong has four, and not
  // an empty one.
  EXPECT_EQ(VelCoin::CoinValuesForCity(static_cast<VelCity>(9)).size(), 14u);
}

}  // namespace
}  // namespace table_test
