#include "model/best_play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "model/best_play_chart.h"

namespace {

using VelModel::BestPlay;
using VelModel::BestPlayAction;
using VelModel::BestPlayPosition;
using VelModel::ShoeCounts;
using VelModel::VelCard;
using VelModel::VelCardSuit;

VelCard C(int rank) {
  return VelCard(VelCardSuit::Spades, rank);
}

// Counts by points: ace, two ... nine, ten-valued.
ShoeCounts Shoe(std::array<int, 10> counts) {
  return ShoeCounts::Of(counts);
}

BestPlayPosition Opening(std::vector<VelCard> hand, VelCard up, int stake = 100) {
  BestPlayPosition p;
  p.hand = std::move(hand);
  p.dealerUp = up;
  p.stake = stake;
  p.canDouble = true;
  return p;
}

// A shoe of nothing but tens: every card is known, so every value is plain arithmetic.
TEST(BestPlayTest, ValuesAShoeOfTensByHand) {
  BestPlay engine(Shoe({0, 0, 0, 0, 0, 0, 0, 0, 0, 20}));
  BestPlayPosition p = Opening({C(10), C(10)}, C(10));
  p.canSplit = true;
  const auto answer = engine.Evaluate(p);
  ASSERT_TRUE(answer.Ok()) << answer.error;
  // 20 against the dealer's 20: it may not draw, a push. Split: two 20s, two pushes.
  EXPECT_NEAR(answer.ValueOf(BestPlayAction::Stand), 0.0, 1e-9);
  EXPECT_NEAR(answer.ValueOf(BestPlayAction::Split), 0.0, 1e-9);
  EXPECT_NEAR(answer.ValueOf(BestPlayAction::Hit), -100.0, 1e-9);
  EXPECT_NEAR(answer.ValueOf(BestPlayAction::Double), -200.0, 1e-9);
}

// 16 against a ten with a ten and two fives left. Stand: the hole is the ten (1/3, dealer 20
// wins) or a five (15, draws again: the ten busts it, the five makes 20), so 1/3 won, 2/3 lost.
// Hit: the ten busts (1/3), a five makes 21, which no dealer total left can beat.
TEST(BestPlayTest, ValuesSixteenAgainstATenByHand) {
  BestPlay engine(Shoe({0, 0, 0, 0, 2, 1, 0, 0, 0, 3}));
  const auto answer = engine.Evaluate(Opening({C(10), C(6)}, C(10)));
  ASSERT_TRUE(answer.Ok()) << answer.error;
  EXPECT_EQ(answer.Best(), BestPlayAction::Double);
  EXPECT_NEAR(answer.ValueOf(BestPlayAction::Stand), -100.0 / 3, 1e-9);
  EXPECT_NEAR(answer.ValueOf(BestPlayAction::Hit), 100.0 / 3, 1e-9);
  EXPECT_NEAR(answer.ValueOf(BestPlayAction::Double), 200.0 / 3, 1e-9);
}

TEST(BestPlayTest, InsuranceIsWorthItsChanceOfANaturalAndNoMore) {
  // One deck, 17 against an ace: 15 tens among the 49 unseen cards.
  BestPlay deck(1);
  BestPlayPosition p = Opening({C(10), C(7)}, C(1));
  p.insuranceOffered = true;
  auto answer = deck.Evaluate(p);
  ASSERT_TRUE(answer.Ok()) << answer.error;
  EXPECT_EQ(answer.Best(), BestPlayAction::DeclineInsurance);
  EXPECT_NEAR(
      answer.ValueOf(BestPlayAction::Insure) - answer.ValueOf(BestPlayAction::DeclineInsurance),
      2.0 * 50 * 15 / 49 - 50, 1e-9);

  // A shoe rich in tens makes it pay.
  BestPlay tens(Shoe({4, 0, 0, 0, 0, 0, 0, 0, 0, 10}));
  p.hand = {C(1), C(1)};
  answer = tens.Evaluate(p);
  ASSERT_TRUE(answer.Ok()) << answer.error;
  EXPECT_EQ(answer.Best(), BestPlayAction::Insure);
}

TEST(BestPlayTest, RefusesPositionsTheTableNeverReaches) {
  struct Case {
    const char* what;
    BestPlayPosition position;
  };
  auto with = [](BestPlayPosition p, auto change) {
    change(p);
    return p;
  };
  const BestPlayPosition base = Opening({C(10), C(6)}, C(9));
  const Case cases[] = {
      {"bust", with(base, [](auto& p) { p.hand.push_back(C(8)); })},
      {"on 21", with(base, [](auto& p) { p.hand.push_back(C(5)); })},
      {"natural", with(base,
                       [](auto& p) {
                         p.hand = {C(1), C(13)};
                       })},
      {"one card", with(base, [](auto& p) { p.hand = {C(10)}; })},
      {"no stake", with(base, [](auto& p) { p.stake = 0; })},
      {"split a non-pair", with(base, [](auto& p) { p.canSplit = true; })},
      {"split a ten and a king", with(base,
                                      [](auto& p) {
                                        p.hand = {C(10), C(13)};
                                        p.canSplit = true;
                                      })},
      {"insurance against a nine", with(base, [](auto& p) { p.insuranceOffered = true; })},
      {"five aces in one deck", with(base,
                                     [](auto& p) {
                                       p.hand = {C(1), C(1), C(1), C(1)};
                                       p.dealerUp = C(1);
                                     })},
      {"split hand alone", with(base, [](auto& p) { p.split = true; })},
  };
  BestPlay engine(1);
  for (const Case& c : cases) {
    const auto answer = engine.Evaluate(c.position);
    EXPECT_FALSE(answer.Ok()) << c.what;
  }
}

TEST(BestPlayTest, SplitHandsAreValuedAgainstEachOther) {
  // Two eights split against a ten from a shoe of tens: both hands make 18 against the
  // dealer's 20 and lose their stakes.
  BestPlay engine(Shoe({0, 0, 0, 0, 0, 0, 0, 2, 0, 20}));
  BestPlayPosition pair = Opening({C(8), C(8)}, C(10));
  pair.canSplit = true;
  auto answer = engine.Evaluate(pair);
  ASSERT_TRUE(answer.Ok()) << answer.error;
  EXPECT_NEAR(answer.ValueOf(BestPlayAction::Split), -200.0, 1e-9);

  // The second hand in play beside a finished, doubled first hand of 18: the dealer's 20
  // beats both, and the doubled hand loses twice its stake.
  BestPlayPosition second = Opening({C(8), C(10)}, C(10));
  second.split = true;
  second.otherHand = {C(8), C(10)};
  second.otherHandDoubled = true;
  answer = engine.Evaluate(second);
  ASSERT_TRUE(answer.Ok()) << answer.error;
  EXPECT_NEAR(answer.ValueOf(BestPlayAction::Stand), -300.0, 1e-9);
}

// The two shortcuts against the exact recursion: the dealer valued on the shoe after the
// deal (used from four decks on), and split hands drawing from the shoe as it stood at the
// split. The bounds are what a player could notice; the second is measured on half a deck,
// where taking cards out matters far more than in any shoe the tables use.
TEST(BestPlayTest, ApproximationsStayCloseToTheExactValues) {
  BestPlay exact(ShoeCounts::Decks(2), BestPlay::Approximations{false, true});
  BestPlay approximate(ShoeCounts::Decks(2), BestPlay::Approximations{true, true});
  for (auto [a, b, up] : {std::array{10, 6, 10}, {9, 3, 2}, {5, 6, 6}, {2, 3, 7}}) {
    const auto e = exact.Evaluate(Opening({C(a), C(b)}, C(up)));
    const auto x = approximate.Evaluate(Opening({C(a), C(b)}, C(up)));
    ASSERT_TRUE(e.Ok() && x.Ok());
    for (const auto& value : e.values)
      EXPECT_NEAR(x.ValueOf(value.action), value.chips, 0.75) << a << "," << b << " vs " << up;
  }

  const auto half = Shoe({2, 2, 2, 2, 2, 2, 2, 2, 2, 8});
  BestPlay exactSplits(half, BestPlay::Approximations{false, false});
  BestPlay shared(half, BestPlay::Approximations{false, true});
  BestPlayPosition eights = Opening({C(8), C(8)}, C(10));
  eights.canSplit = true;
  EXPECT_NEAR(shared.Evaluate(eights).ValueOf(BestPlayAction::Split),
              exactSplits.Evaluate(eights).ValueOf(BestPlayAction::Split), 3.0);
}

TEST(BestPlayTest, ChartReadsAsPlayersKnowIt) {
  BestPlay engine(1);
  const auto chart = VelModel::MakeBestPlayChart(engine);
  for (int column = 0; column < VelModel::BestPlayChart::Ups; ++column) {
    EXPECT_EQ(chart.hard[17 - 5][column], 'S');  // hard 17 stands everywhere
    EXPECT_NE(chart.pairs[9][column], 'P');      // aces never split
  }
  for (const auto& pair : chart.pairs) EXPECT_NE(pair[9], 'P');  // nothing split against an ace
  EXPECT_NEAR(chart.returnPerHand, engine.OpeningValue(100) / 100, 1e-12);
  const std::string text = VelModel::FormatBestPlayChart(chart, 1);
  EXPECT_NE(text.find("pair 8-8"), std::string::npos);
  EXPECT_NE(text.find("Return per hand under best play"), std::string::npos);
}

}  // namespace

namespace {

// A hand's first decision is valued by the exact first moves shipped with the game; every
// later one by the engine.
TEST(BestPlayTest, FirstDecisionsComeFromTheExactFirstMoves) {
  const VelModel::BestPlayFirstMoves* shipped = VelModel::BestPlayFirstMoves::Shipped();
  ASSERT_NE(shipped, nullptr);
  BestPlay table(6);
  // The same engine, without the shipped values.
  BestPlay live(ShoeCounts::Decks(6), BestPlay::Approximations{true, true});
  EXPECT_EQ(live.ExactFirstMove(5, 5, 2), nullptr);

  // Two fives against a two on six decks: doubling is worth a little more than hitting, which
  // the engine's dealer (valued on the shoe after the deal) gets the other way round.
  BestPlayPosition fives = Opening({C(5), C(5)}, C(2));
  fives.canSplit = true;
  const VelModel::BestPlayFirstMove* exact = shipped->Find(6, 5, 5, 2);
  ASSERT_NE(exact, nullptr);
  auto answer = table.Evaluate(fives);
  ASSERT_TRUE(answer.Ok()) << answer.error;
  EXPECT_EQ(answer.Best(), BestPlayAction::Double);
  EXPECT_EQ(live.Evaluate(fives).Best(), BestPlayAction::Hit);
  EXPECT_DOUBLE_EQ(answer.ValueOf(BestPlayAction::Stand), 100 * exact->stand);
  EXPECT_DOUBLE_EQ(answer.ValueOf(BestPlayAction::Hit), 100 * exact->hit);
  EXPECT_DOUBLE_EQ(answer.ValueOf(BestPlayAction::Double), 100 * exact->twice);
  EXPECT_DOUBLE_EQ(answer.ValueOf(BestPlayAction::Split), 100 * exact->split);
  // With no double left (a wallet short of the stake) the hit is the one that never doubles.
  fives.canDouble = false;
  fives.canSplit = false;
  answer = table.Evaluate(fives);
  EXPECT_DOUBLE_EQ(answer.ValueOf(BestPlayAction::Hit), 100 * exact->hitWithoutDouble);
  EXPECT_TRUE(std::isnan(answer.ValueOf(BestPlayAction::Double)));

  // Against an ace the insurance question carries the best of the exact moves.
  BestPlayPosition againstAce = Opening({C(10), C(6)}, C(1));
  againstAce.insuranceOffered = true;
  exact = shipped->Find(6, 10, 6, 1);
  ASSERT_NE(exact, nullptr);
  EXPECT_DOUBLE_EQ(table.Evaluate(againstAce).ValueOf(BestPlayAction::DeclineInsurance),
                   100 * std::max({exact->stand, exact->hit, exact->twice}));

  // After a hit, and in a split hand, the engine values the decision.
  auto valuedByTheEngine = [&](const BestPlayPosition& p) {
    const auto a = table.Evaluate(p), b = live.Evaluate(p);
    ASSERT_TRUE(a.Ok() && b.Ok());
    ASSERT_EQ(a.values.size(), b.values.size());
    for (std::size_t i = 0; i < a.values.size(); ++i) {
      EXPECT_EQ(a.values[i].action, b.values[i].action);
      EXPECT_DOUBLE_EQ(a.values[i].chips, b.values[i].chips);
    }
  };
  valuedByTheEngine(Opening({C(5), C(2), C(3)}, C(2)));
  BestPlayPosition split = Opening({C(5), C(6)}, C(2));
  split.split = true;
  split.playingFirstSplitHand = true;
  split.otherHand = {C(5), C(9)};
  valuedByTheEngine(split);
}

}  // namespace

namespace {

// The chart and the value of a hand from the deal read the exact first moves too: on six decks
// a hard 10 and two fives double against a two, where the engine alone hits them.
TEST(BestPlayTest, TheChartAndTheHandsValueReadTheExactFirstMoves) {
  BestPlay table(6);
  BestPlay live(ShoeCounts::Decks(6), BestPlay::Approximations{true, true});
  const auto exact = VelModel::MakeBestPlayChart(table);
  const auto engine = VelModel::MakeBestPlayChart(live);
  EXPECT_EQ(exact.hard[10 - 5][0], 'D');
  EXPECT_EQ(exact.pairs[5 - 2][0], 'D');
  EXPECT_EQ(engine.hard[10 - 5][0], 'H');
  EXPECT_EQ(engine.pairs[5 - 2][0], 'H');
  // The exact return of a hand stays within a few hundredths of a percent of the engine's.
  EXPECT_NE(exact.returnPerHand, engine.returnPerHand);
  EXPECT_NEAR(exact.returnPerHand, engine.returnPerHand, 2e-4);
}

}  // namespace
