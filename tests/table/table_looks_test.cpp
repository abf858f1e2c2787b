// What the table shows beyond the hand's logic: which controls look pressable in each moment,
// the stake as stacks of chips, the rebet offer, result texts with their amounts, the totals
// badges, the dealer's cards, the split marker, the level-up note and the sound switch.
#include <algorithm>

#include "model/player_preferences.h"
#include "table/chips/coin.h"
#include "table/chips/stake_stacks.h"
#include "table/hand/hand_ledger.h"
#include "table/scene/control_rules.h"
#include "table/scene/table_badges.h"
#include "table/scene/table_header.h"
#include "table_fixture.h"

namespace table_test {
namespace {

using VelModel::VelCoinValue;
using VelScene::LooksPressable;

// The helpers read what the scene's nodes and the bet controller's chip lists show, so that a test
// can compare it with the stake and the wallet. They go through `game`, which is null until Open
// has built the scene.
class TableLooksTest : public TableTest {
 protected:
  // Searches below the game controller's node and names the missing node in the failure message.
  engine::Node& Named(const char* name) {
    engine::Node* node = VelScene::FindNamed(game->GetNode(), name);
    EXPECT_NE(node, nullptr) << name;
    return *node;
  }
  // A null button or one hidden through a parent counts as not pressable, so a control that is
  // absent in some state simply adds no letter to Lit.
  bool Pressable(VelScene::VelButton* button) {
    return button && button->GetNode().ActiveWithParents() && LooksPressable(button->GetNode());
  }
  // What each control looks like now, as a string of letters for the pressable ones:
  // D deal, H hit, S stand, X double, P split, C the tray's first chip.
  std::string Lit() {
    // The letters are added in a fixed order, so a test can compare the whole string: the player's
    // turn gives "HSX", and one control too many or too few breaks the match. The tray chip is
    // judged by its look alone, without the check that it is active.
    std::string lit;
    if (Pressable(game->ButtonDeal.Get())) lit += 'D';
    if (Pressable(game->ButtonHit.Get())) lit += 'H';
    if (Pressable(game->ButtonStand.Get())) lit += 'S';
    if (Pressable(game->ButtonDoubleDown.Get())) lit += 'X';
    if (Pressable(game->ButtonSplit.Get())) lit += 'P';
    if (LooksPressable(*game->CoinPlacement->Coins()[0])) lit += 'C';
    return lit;
  }
  // Empty references in the list count as nothing. The sum comes from the chips' own values, not
  // from the bet, which is what lets it show up a stack that differs from the stake.
  static long long Worth(const std::vector<engine::Ref<engine::Node>>& chips) {
    long long sum = 0;
    for (const auto& chip : chips)
      if (chip) sum += VelModel::ChipWorth(chip->GetComponent<VelModel::VelCoin>()->Value());
    return sum;
  }
  // The insurance chips are left out on purpose: with 155 staked and 75 lying as insurance this
  // still answers 155.
  long long StakeShown() { return Worth(Bets().BetCoins()) + Worth(Bets().AddedCoins()); }
  // Where a node is drawn, in design pixels of the screen.
  static engine::ClipRect OnScreen(const engine::Node& node) {
    // Maps two opposite corners and sorts them, so that the rectangle keeps x0 <= x1 and y0 <= y1
    // even under a transform that mirrors. It is exact for nodes that are moved or scaled, not for
    // turned ones.
    const engine::Affine toScreen = node.LocalToScreen();
    const engine::Vec2 a = toScreen.Apply({0, 0}), b = toScreen.Apply(node.Layout().size);
    return engine::ClipRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                            std::max(a.y, b.y)};
  }
  // Reads the text whether or not the panel is on screen, so callers wait for the result first.
  // The tests use index 0 for blackjack, 2 for a win, 3 for a loss and 4 for a push.
  std::string BannerShown(int index) {
    return game->GameOverPanels[static_cast<std::size_t>(index)]
        ->Find("Text")
        ->GetComponent<engine::TextView>()
        ->Text();
  }
};

// The player has 15 against the dealer's 9 and 8, hits a 2 for 17 and stands. 10 and 5 are no
// pair, so no 'P' is expected on the turn.
TEST_F(TableLooksTest, ControlsLookPressableExactlyWhenTheStateTakesThem) {
  Open({H(10), S(9), D(5), C(8), H(2), S(10)});
  runner.Advance(0.4);
  EXPECT_EQ(Lit(), "DC") << "between hands";
  Tap(game->ButtonDeal.Get());
  EXPECT_EQ(Lit(), "") << "while the cards are dealt";
  ASSERT_TRUE(RunUntilState(VelGameState::WaitForPlayerInput));
  EXPECT_EQ(Lit(), "HSX") << "the player's turn";
  Tap(game->ButtonHit.Get());
  EXPECT_EQ(Lit(), "") << "while the hit card flies";
  AwaitTurn();
  // Doubling stays lit with three cards in the hand.
  EXPECT_EQ(Lit(), "HSX") << "17: the turn goes on";
  Tap(game->ButtonStand.Get());
  EXPECT_EQ(Lit(), "") << "the dealer plays";
}

// The player doubles on 11 and draws a king for 21; the dealer's hard 17 draws nothing and loses.
TEST_F(TableLooksTest, AfterADoubleAndOnTheBannerNothingOfTheTurnLooksPressable) {
  Open({H(6), S(9), D(5), C(8), H(13), S(10)});
  DealAndWait();
  Tap(game->ButtonDoubleDown.Get());
  // A double ends the player's turn after its one card, so leaving WaitForPlayerInput marks the
  // start of the dealer's play.
  ASSERT_TRUE(
      runner.RunUntil([&] { return Game::GameState() != VelGameState::WaitForPlayerInput; }, 5));
  EXPECT_EQ(Lit(), "") << "the dealer plays";
  ASSERT_EQ(AwaitResult(), VelGameState::PlayerWon);
  runner.Advance(0.3);
  EXPECT_EQ(Lit(), "") << "on the result banner";
  ASSERT_TRUE(FinishHand());
  EXPECT_EQ(Lit(), "DC");
}

// The dealer's first card is the one face up, so the ace stands second in the stacked list.
// Swapped with the 7 it would be the hidden card, and the offer under test would not be called
// for.
TEST_F(TableLooksTest, TheInsuranceOfferLightsOnlyItsOwnButtons) {
  Open({H(10), S(1), D(9), C(7)});
  DealAndWait();
  ASSERT_EQ(Game::GameState(), VelGameState::OfferInsurance);
  EXPECT_EQ(Lit(), "");
  EXPECT_TRUE(LooksPressable(Named("ButtonBuyInsurance")));
  EXPECT_TRUE(LooksPressable(Named("ButtonIgnoreInsurance")));
  TapNode(Named("ButtonBuyInsurance"));
  EXPECT_FALSE(LooksPressable(Named("ButtonBuyInsurance"))) << "while the panel fades";
}

// The player decides with both hands in sight, on the 9:16 screen and on a tall phone.
TEST_F(TableLooksTest, TheInsuranceOfferLeavesBothHandsInSight) {
  Open({H(10), S(1), D(9), C(7)});
  DealAndWait();
  ASSERT_EQ(Game::GameState(), VelGameState::OfferInsurance);
  runner.Advance(0.5);
  // The first window is exactly 9:16, the second about 9:19.5. The screen is fitted anew in the
  // middle of the offer, and a frame runs before any rectangle is read.
  for (const engine::Vec2 window : {engine::Vec2{540, 960}, engine::Vec2{1170, 2532}}) {
    engine.GetScreen().Fit(window, {}, window.x / 390);
    runner.Frame();
    const engine::ClipRect offer = OnScreen(*Named("InsurancePanel").Find("Panel"));
    std::vector<engine::Ref<engine::Node>> cards = Player().Cards();
    for (const auto& card : Dealer().Cards()) cards.push_back(card);
    // Two cards a side, the face-down one included. The count also keeps the loop below from
    // passing on an empty list.
    ASSERT_EQ(cards.size(), 4u);
    for (const auto& card : cards) {
      const engine::ClipRect c = OnScreen(*card);
      // y grows downwards, so a card is clear when its bottom is at or above the offer's top, or
      // its top at or below the offer's bottom. Touching edges pass, and the horizontal position
      // is not considered.
      EXPECT_TRUE(c.y1 <= offer.y0 || c.y0 >= offer.y1)
          << "a card at y " << c.y0 << ".." << c.y1 << " under the offer at " << offer.y0 << ".."
          << offer.y1 << " (window " << window.x << " x " << window.y << ")";
    }
  }
}

// HISTORY sits under the shoe on every shape: a tall phone's stage moves the switches up with
// the bar, and a HISTORY that went with them lay over the shoe.
TEST_F(TableLooksTest, TheHistoryButtonKeepsUnderTheShoeOnEveryShape) {
  Open({H(10), S(9), D(9), C(7)});
  for (const engine::Vec2 window :
       {engine::Vec2{540, 960}, engine::Vec2{1080, 2220}, engine::Vec2{1170, 2532}}) {
    engine.GetScreen().Fit(window, {}, window.x / 390);
    runner.Frame();
    const engine::ClipRect shoe = OnScreen(Named("Shoe"));
    const engine::ClipRect history = OnScreen(Named("ButtonHistory"));
    // Only the vertical order is compared: the button's top may touch the shoe's bottom but not
    // lie above it.
    EXPECT_GE(history.y0, shoe.y1)
        << "HISTORY at y " << history.y0 << ".." << history.y1 << ", the shoe at " << shoe.y0
        << ".." << shoe.y1 << " (window " << window.x << " x " << window.y << ")";
  }
}

// The limit is inclusive. With the bet taken back, 0 + 1000 just meets the maximum and the chip
// lights up; after a 200 chip it would make 1200, while a second 200 makes only 400 and stays lit.
TEST_F(TableLooksTest, ATrayChipOverTheMaximumLooksInert) {
  Open({}, {.minimumBet = 100, .maximumBet = 1000});
  runner.Advance(0.4);
  const auto& chips = game->CoinPlacement->Coins();
  EXPECT_FALSE(LooksPressable(*chips[3]));  // 100 + 1000 > 1000
  Bets().RemoveBet();
  EXPECT_TRUE(LooksPressable(*chips[3]));
  TapNode(*chips[2]);  // 200
  EXPECT_FALSE(LooksPressable(*chips[3]));
  EXPECT_TRUE(LooksPressable(*chips[2]));
}

// The prepared 100 grows to 155, an odd stake that does not halve evenly. The player then insures
// against the ace, doubles 11 into 21 and beats the dealer, who draws a ten to the soft 18 and
// stays at 18.
TEST_F(TableLooksTest, TheStakeStacksFollowDoubleAndInsuranceWithTheInsuranceApart) {
  Open({H(6), S(1), D(5), C(7), H(13), S(10)}, {.cash = 2000});
  runner.Advance(0.4);
  TapNode(*game->CoinPlacement->Coins()[1]);  // 150
  TapNode(*game->CoinPlacement->Coins()[0]);  // 155
  runner.Advance(0.5);
  EXPECT_EQ(StakeShown(), 155);
  for (const auto& chip : Bets().BetCoins()) {
    const engine::Vec2 p = chip->Layout().position;
    // The limit comes to 38, measured from the origin of the chips' parent to the centre of each
    // chip.
    EXPECT_LT(std::hypot(p.x, p.y), 58.0f - 24.0f + 4.0f) << "inside the circle";
  }
  // One column per denomination.
  std::map<VelCoinValue, float> columnX;
  // The first chip of a value sets its column's x and later chips of that value must match it.
  // Three 50s and one 5 make 155, hence two columns.
  for (const auto& chip : Bets().BetCoins()) {
    const VelCoinValue v = chip->GetComponent<VelModel::VelCoin>()->Value();
    if (!columnX.count(v)) columnX[v] = chip->Layout().position.x;
    EXPECT_FLOAT_EQ(chip->Layout().position.x, columnX[v]);
  }
  EXPECT_EQ(columnX.size(), 2u);  // 50s and 5s

  DealAndWait();
  ASSERT_EQ(Game::GameState(), VelGameState::OfferInsurance);
  TapNode(Named("ButtonBuyInsurance"));
  ASSERT_TRUE(RunUntilState(VelGameState::WaitForPlayerInput));
  // Half of 155 is 77 in whole chips, and 50s and 5s can show only 75 of it. The stack may
  // therefore be up to 4 short of the amount paid.
  EXPECT_EQ(Worth(Bets().InsuranceCoins()), 75) << "half the stake, in chips of its own";
  EXPECT_EQ(StakeShown(), 155);
  for (const auto& chip : Bets().InsuranceCoins()) EXPECT_LT(chip->Layout().position.x, -60.0f);
  Tap(game->ButtonDoubleDown.Get());
  AwaitTurn();
  runner.Advance(0.5);
  // The double's second 155 counts here through the bet and added chips together; the insurance
  // pile must not grow with it.
  EXPECT_EQ(StakeShown(), 310);
  EXPECT_EQ(Worth(Bets().InsuranceCoins()), 75);
  ASSERT_TRUE(FinishHand());
  // The added and insurance lists have to be emptied between hands, or their chips would lie
  // beside the next bet and be counted with it.
  EXPECT_EQ(StakeShown(), Player().Bet()) << "the next bet alone";
  EXPECT_TRUE(Bets().AddedCoins().empty());
  EXPECT_TRUE(Bets().InsuranceCoins().empty());
}

TEST_F(TableLooksTest, ASplitShowsBothStakes) {
  Open({H(8), S(6), D(8), C(10), H(3), S(10), D(10)});
  DealAndWait();
  Tap(game->ButtonSplit.Get());
  AwaitTurn();
  runner.Advance(0.5);
  // 100 for each of the two hands, summed over the bet chips and the added chips.
  EXPECT_EQ(StakeShown(), 200);
}

TEST(StakeStacks, ChipsForUseTheCityFirstAndSmallerChipsForTheRest) {
  using V = VelCoinValue;
  // The city's chips are listed from small to large, while the result runs from large to small,
  // taking the biggest that fits: 2600 is 2000 + 500 + 50 + 50. For 25 even the 50 is too big, so
  // 5s from outside the city's list fill in. An amount of 4 is below the 5 and gives no chip at
  // all.
  const std::vector<V> singapore{V::Fifty, V::FiveHundred, V::TwoThousand, V::TenThousand};
  EXPECT_EQ(VelScene::ChipsFor(2600, singapore),
            (std::vector<V>{V::TwoThousand, V::FiveHundred, V::Fifty, V::Fifty}));
  EXPECT_EQ(VelScene::ChipsFor(25, singapore),
            (std::vector<V>{V::Five, V::Five, V::Five, V::Five, V::Five}));
  EXPECT_TRUE(VelScene::ChipsFor(4, singapore).empty());
}

// The first five numbers stand in the order of RebetStake's arguments. An `offered` of 0 means
// that no rebet is offered.
struct RebetCase {
  int last, bet, cash, min, max, offered;
};

// The chips already bet count towards the new stake. With 100 on the table, a wallet of 200 just
// reaches 300, while one of 150 stops at 250 and gets no offer. The last stake may also be smaller
// than the present bet, as 300 is against 500.
TEST(Rebet, TheLastStakeIsOfferedWhenItDiffersAndTheWalletAndLimitsAllowIt) {
  const RebetCase cases[] = {
      {300, 100, 1000, 100, 10000, 300},  // the prepared minimum, the last stake bigger
      {300, 100, 200, 100, 10000, 300},   // the chips on the table count: 200 + 100
      {300, 100, 150, 100, 10000, 0},     // the wallet cannot cover it
      {100, 100, 1000, 100, 10000, 0},    // nothing to offer: it is the bet already
      {0, 100, 1000, 100, 10000, 0},      // no hand yet
      {300, 100, 1000, 100, 200, 0},      // over the table maximum
      {300, 500, 1000, 100, 10000, 300},  // a bet built bigger: back to the last stake
  };
  for (const RebetCase& c : cases)
    EXPECT_EQ(VelScene::RebetStake(c.last, c.bet, c.cash, c.min, c.max), c.offered)
        << c.last << " " << c.bet << " " << c.cash;
}

// The player wins with 18 against 17 on a stake of 300, so the wallet easily covers the same stake
// again.
TEST_F(TableLooksTest, RebetBetsTheLastStakeAgainAfterTheMinimumWasPrepared) {
  Open({H(10), S(9), D(8), C(8)}, {.cash = 2000});
  runner.Advance(0.4);
  TapNode(*game->CoinPlacement->Coins()[2]);  // 300
  DealAndWait();
  Tap(game->ButtonStand.Get());
  ASSERT_TRUE(FinishHand());
  EXPECT_EQ(Player().Bet(), 100) << "the table prepares its minimum";
  engine::Node& rebet = Named("ButtonRebet");
  // The offer is read a frame after the new bet is prepared, and again a frame after the rebet, so
  // that the button has caught up with the bet.
  runner.Frame();
  ASSERT_TRUE(rebet.ActiveFlag());
  EXPECT_EQ(rebet.Find("Label")->GetComponent<engine::TextView>()->Text(), "REBET\n300");
  const int cash = Cash();
  TapNode(rebet);
  EXPECT_EQ(Player().Bet(), 300);
  // Only the difference leaves the wallet, since 100 of the 300 was on the table already.
  EXPECT_EQ(Cash(), cash - 200);
  runner.Frame();
  // The bet now equals the last stake, which leaves nothing to offer.
  EXPECT_FALSE(rebet.ActiveFlag());
}

TEST(ResultTexts, BannersAndSplitHandsSayWhatTheHandBroughtNet) {
  using S = VelGameState;
  // The flag marks a dealer bust and changes the wording of a win; the last number is the net
  // result, with a plus sign even for 0 and a comma in thousands.
  EXPECT_EQ(VelScene::BannerText(S::PlayerWon, false, 55), "YOU WIN +55");
  EXPECT_EQ(VelScene::BannerText(S::PlayerWon, true, 100), "DEALER BUSTS +100");
  EXPECT_EQ(VelScene::BannerText(S::PlayerLost, false, -1500), "YOU LOSE -1,500");
  EXPECT_EQ(VelScene::BannerText(S::DealerPush, false, 0), "PUSH +0");
  EXPECT_EQ(VelScene::InsuranceText({.main = 0, .insurance = 100, .insured = true}),
            "INSURANCE +100");
  // An uninsured hand gives an empty text rather than "+0", so the two cases stay distinguishable.
  EXPECT_EQ(VelScene::InsuranceText({.main = 100, .insurance = 0, .insured = false}), "");
  using ResultBubbleLook = VelScene::ResultBubbleLook;
  // The label takes the hand's stake, not its net result, and works out the sign from the word:
  // the same 100 gives +100, +0 or -100. With the last argument false the amount is dropped.
  EXPECT_EQ(ResultBubbleLook::Label("Won", 100, true), "WON +100");
  EXPECT_EQ(ResultBubbleLook::Label("Push", 100, true), "PUSH +0");
  EXPECT_EQ(ResultBubbleLook::Label("Lost", 100, true), "LOST -100");
  EXPECT_EQ(ResultBubbleLook::Label("Bust", 100, false), "BUST");
  // The bubble's text holds the high total first and the low one last; the badge turns them round
  // to "5/15". At 21, or once the hand is over, the low total no longer matters and only the high
  // one is shown.
  EXPECT_EQ(VelScene::TotalsTextView::Shown("15\n----\n5"), "5/15");
  EXPECT_EQ(VelScene::TotalsTextView::Shown("21"), "21");
  EXPECT_EQ(VelScene::TotalsTextView::Shown("21\n----\n11"), "21");
  EXPECT_EQ(VelScene::TotalsTextView::Shown("15\n----\n5", true), "15");  // the hand is over
}

TEST_F(TableLooksTest, ANaturalTurnsTheHoleCardAndTheBannerSaysWhatItWon) {
  Open({H(1), S(9), D(13), C(8)});
  DealAndWait();
  ASSERT_EQ(AwaitResult(), VelGameState::PlayerHasBlackjack);
  runner.Advance(0.7);
  // The second card of the dealer is the hidden one. A natural ends the hand without a dealer's
  // turn, so its face here shows that the card is turned all the same.
  EXPECT_EQ(Dealer().Cards()[1]->GetComponent<engine::ImageView>()->Picture(),
            "Cards/Cards_clubs_8");
  EXPECT_EQ(BannerShown(0), "BLACKJACK +150");  // 250 back on a stake of 100
}

// The four-colour deck chosen in the settings deals its own faces, the hole card too.
TEST_F(TableLooksTest, TheFourColourDeckDealsItsOwnFaces) {
  // Set before the table is opened, so the choice is in place when the cards are dealt. Only the
  // folder in the picture's name differs: "Cards/Cards_clubs_8" becomes
  // "Cards/FourColour/Cards_clubs_8".
  VelModel::VelPlayerPreferences::SetFourColourDeck(true);
  Open({H(1), S(9), D(13), C(8)});
  DealAndWait();
  ASSERT_EQ(AwaitResult(), VelGameState::PlayerHasBlackjack);
  runner.Advance(0.7);
  const auto picture = [](const engine::Ref<engine::Node>& card) {
    return card->GetComponent<engine::ImageView>()->Picture();
  };
  EXPECT_EQ(picture(Player().Cards()[1]), "Cards/FourColour/Cards_diamonds_13");
  EXPECT_EQ(picture(Dealer().Cards()[1]), "Cards/FourColour/Cards_clubs_8");
}

// The dealer draws a ten to 16 and goes to 26. A bust has no panel of its own: it uses the one of
// an ordinary win with other words.
TEST_F(TableLooksTest, ADealerBustIsNamedOnTheBanner) {
  Open({H(10), S(6), D(8), C(10), D(10)});
  DealAndWait();
  Tap(game->ButtonStand.Get());
  ASSERT_EQ(AwaitResult(), VelGameState::PlayerWon);
  runner.Advance(0.2);
  EXPECT_EQ(BannerShown(2), "DEALER BUSTS +100");
}

// The insurance stays apart from the stake: the bubble shows the stake the hand plays for, the
// insurance stack its own; the banner says what the hand won net and the insurance apart.
struct InsuredCase {
  const char* name;
  std::vector<VelCard> shoe;
  bool hit;  // else stand
  // Both the index of the result panel and the distance of the expected state from
  // PlayerHasBlackjack, so the order of the states and the order of the panels must stay in step.
  int banner;
  const char* bannerText;
  const char* insuranceText;
};

class InsuredHandTest : public TableLooksTest, public ::testing::WithParamInterface<InsuredCase> {};

TEST_P(InsuredHandTest, ShowsTheStakeAndTheInsuranceApart) {
  const InsuredCase& c = GetParam();
  Open(c.shoe);
  DealAndWait();
  ASSERT_EQ(Game::GameState(), VelGameState::OfferInsurance);
  TapNode(*VelScene::FindNamed(*game->InsurancePanel, "ButtonBuyInsurance"));
  AwaitTurn();
  runner.Frame();
  // 150 has left the wallet by now, 100 for the bet and 50 for the insurance, and the bubble must
  // not add them up.
  EXPECT_EQ(Bets().BubbleText->Text(), "100");
  EXPECT_EQ(Named("InsuranceTag").GetComponent<engine::TextView>()->Text(), "INSURANCE 50");
  Tap(c.hit ? game->ButtonHit.Get() : game->ButtonStand.Get());
  ASSERT_EQ(AwaitResult(), static_cast<VelGameState>(
                               static_cast<int>(VelGameState::PlayerHasBlackjack) + c.banner));
  runner.Advance(0.2);
  EXPECT_EQ(BannerShown(c.banner), c.bannerText);
  engine::Node& insurance =
      *game->GameOverPanels[static_cast<std::size_t>(c.banner)]->Find("InsurancePlate");
  // Checked together with its parents, so the insurance line counts only if the banner that
  // carries it is showing too.
  EXPECT_TRUE(insurance.ActiveWithParents());
  EXPECT_EQ(insurance.Find("Insurance")->GetComponent<engine::TextView>()->Text(), c.insuranceText);
}

// In the first case 15 draws a 6 for 21 against ace and king: the turn is played out although the
// dealer holds a natural, and the insurance of 50 brings 50 net. In the second, 19 beats the
// dealer, whose soft 18 draws a ten and stays at 18, so the insurance is lost beside a win of 100.
INSTANTIATE_TEST_SUITE_P(Cases, InsuredHandTest,
                         ::testing::Values(
                             // 21 pushes the dealer's natural, which pays the insurance.
                             InsuredCase{"PushAgainstANatural",
                                         {H(10), S(1), D(5), C(13), H(6)},
                                         true,
                                         4,
                                         "PUSH +0",
                                         "INSURANCE +50"},
                             InsuredCase{"WinWithoutANatural",
                                         {H(10), S(1), D(9), C(7), S(10)},
                                         false,
                                         2,
                                         "YOU WIN +100",
                                         "INSURANCE -50"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Insurance on a bet of 5 costs 2 chips, less than any chip of the city: no stack, but the
// caption still says it was bought.
TEST_F(TableLooksTest, InsuranceBelowTheSmallestChipStillShowsItsCaption) {
  Open({H(10), S(1), D(9), C(7), S(10)}, {.minimumBet = 5});
  ASSERT_EQ(Player().Bet(), 5);
  DealAndWait();
  ASSERT_EQ(Game::GameState(), VelGameState::OfferInsurance);
  TapNode(*VelScene::FindNamed(*game->InsurancePanel, "ButtonBuyInsurance"));
  AwaitTurn();
  runner.Frame();
  // The same node serves through the whole hand: it is shown and hidden by its alpha, which is why
  // the reference can be read again after the hand is finished.
  const engine::Node& tag = Named("InsuranceTag");
  EXPECT_EQ(tag.GetComponent<engine::TextView>()->Text(), "INSURANCE 2");
  EXPECT_EQ(tag.Alpha(), 1.0f);
  Tap(game->ButtonStand.Get());
  AwaitResult();
  ASSERT_TRUE(FinishHand());
  runner.Frame();
  EXPECT_EQ(tag.Alpha(), 0.0f);
}

TEST_F(TableLooksTest, AnUninsuredHandShowsNoInsuranceLine) {
  Open({H(10), S(10), D(8), C(9)});
  DealAndWait();
  Tap(game->ButtonStand.Get());
  ASSERT_EQ(AwaitResult(), VelGameState::PlayerLost);
  runner.Advance(0.2);
  EXPECT_EQ(BannerShown(3), "YOU LOSE -100");
  // The plate's own flag is read, so it must be switched off itself and not merely be hidden along
  // with its panel.
  EXPECT_FALSE(game->GameOverPanels[3]->Find("InsurancePlate")->ActiveFlag());
}

// The hand split off is played first and the original one second. The stacked 3 and 10 go to the
// two hands, and the last 10 takes the dealer from 16 to 26.
TEST_F(TableLooksTest, TheMarkerFollowsTheSplitHandInPlayAndTheHandsLeaveTogether) {
  Open({H(8), S(6), D(8), C(10), H(3), S(10), D(10)});
  engine::Node& marker = Named("SplitHandMarker");
  DealAndWait();
  EXPECT_EQ(marker.Alpha(), 0.0f);
  Tap(game->ButtonSplit.Get());
  // While the second cards come, the marker never points at the hand played second.
  for (int frame = 0; frame < 120 && game->PlayerActionRunning(); ++frame) {
    runner.Frame();
    // The position is compared only while the marker is visible and the hand played second has a
    // first card to measure against.
    if (marker.Alpha() > 0 && !Player().Cards().empty() && Player().Cards().front()) {
      ASSERT_GT(std::fabs(VelScene::ScreenPoint(marker).x -
                          VelScene::ScreenPoint(*Player().Cards().front()).x),
                1.0f)
          << "frame " << frame;
    }
  }
  // The loop above stops after 120 frames at the latest, so the turn is awaited here in case a
  // card is still on its way.
  AwaitTurn();
  runner.Frame();
  ASSERT_EQ(game->CurrentPlayer(), &Split());
  EXPECT_EQ(marker.Alpha(), 1.0f);
  const float overSplit = VelScene::ScreenPoint(marker).x;
  EXPECT_NEAR(overSplit, VelScene::ScreenPoint(*Split().Cards().front()).x, 1.0f);
  // Standing on the first hand does not end the player's turn: it passes to the other hand, and
  // the marker must move with it.
  Tap(game->ButtonStand.Get());
  AwaitTurn();
  runner.Frame();
  EXPECT_EQ(game->CurrentPlayer(), &Player());
  EXPECT_NEAR(VelScene::ScreenPoint(marker).x, VelScene::ScreenPoint(*Player().Cards().front()).x,
              1.0f);
  Tap(game->ButtonStand.Get());
  ASSERT_TRUE(RunUntilState(VelGameState::GameOver));
  EXPECT_EQ(marker.Alpha(), 0.0f);
  runner.Advance(0.3);  // half-way out: every hand has moved the same way
  // All three hands are read at the same moment of the slide to the left. Equal positions show
  // that they leave as one, not each at its own pace.
  const float player = Player().HandObject->Layout().position.x;
  EXPECT_LT(player, -20.0f);
  EXPECT_FLOAT_EQ(Split().HandObject->Layout().position.x, player);
  EXPECT_FLOAT_EQ(Dealer().HandObject->Layout().position.x, player);
}

TEST_F(TableLooksTest, ARaisedLevelShowsAtTheTableWhenTheHandEnds) {
  Open({H(10), S(9), D(8), C(8)});
  DealAndWait();
  // Raised after the deal, so that the change falls within the hand and is there to be noticed
  // when it ends.
  VelModel::VelPlayerPreferences::SetPlayerLevel(4);  // as the hand's experience would
  Tap(game->ButtonStand.Get());
  ASSERT_TRUE(RunUntilState(VelGameState::GameOver));
  runner.Frame();
  EXPECT_EQ(game->PlayerLevel->Text(), "4");
  EXPECT_EQ(Named("LevelUpNote").Find("Text")->GetComponent<engine::TextView>()->Text(),
            "LEVEL UP!  4");
  // The note's text is set by the first frame, but the note needs time to fade in before its alpha
  // is checked.
  runner.Advance(0.5);
  EXPECT_GT(Named("LevelUpNote").Alpha(), 0.9f);
}

TEST_F(TableLooksTest, TheSoundSwitchTurnsThePreferenceOverAndSaysSo) {
  Open({});
  engine::Node& button = Named("ButtonSound");
  runner.Frame();
  EXPECT_EQ(button.Find("Label")->GetComponent<engine::TextView>()->Text(), "SOUND\nON");
  TapNode(button);
  // The stored preference and the label are checked after the first tap, so that one cannot change
  // without the other; the second tap shows that the switch goes both ways.
  EXPECT_FALSE(VelModel::VelPlayerPreferences::SoundEnabled());
  EXPECT_EQ(button.Find("Label")->GetComponent<engine::TextView>()->Text(), "SOUND\nOFF");
  TapNode(button);
  EXPECT_TRUE(VelModel::VelPlayerPreferences::SoundEnabled());
}

}  // namespace
}  // namespace table_test
