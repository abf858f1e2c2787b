/*
 * Checks the functions that turn a wanted card order into the random draws that make a shuffle
 * produce it. The successful cases load those draws into the scripted random source, let the deck
 * shuffle and compare the result with the wish. The script is static state shared by all tests, so
 * the fixture clears it before and after each one.
 */
#include "model/shoe_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "model/deck.h"

namespace {

using engine::Random;
using VelModel::ShuffleDrawsFor;
using VelModel::ShuffleDrawsForNewShoe;
using VelModel::VelCard;
using VelModel::VelCardSuit;
using VelModel::VelDeck;

const VelCard kAceOfSpades{VelCardSuit::Spades, 1};
const VelCard kKingOfHearts{VelCardSuit::Hearts, 13};
const VelCard kTenOfClubs{VelCardSuit::Clubs, 10};
const VelCard kSixOfDiamonds{VelCardSuit::Diamonds, 6};

class ShoeOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEchoToStandardError(false);
    Random::ClearScript();
  }
  void TearDown() override { Random::ClearScript(); }
};

TEST_F(ShoeOrderTest, NewShoeDealsTheChosenCardsFirst) {
  const std::vector<VelCard> wanted = {kAceOfSpades, kKingOfHearts, kTenOfClubs, kSixOfDiamonds};
  const auto draws = ShuffleDrawsForNewShoe(1, wanted);
  ASSERT_TRUE(draws);
  // A shuffle of 52 cards needs 51 draws, as the last card has no choice of place left.
  EXPECT_EQ(draws->size(), 51u);
  // The script has to be in place before the deck is built, because the constructor already
  // shuffles.
  Random::ScriptIntegers(*draws);
  engine::LogCapture log;
  VelDeck deck(1);
  // Nothing left over means the shuffle made as many draws as were computed.
  EXPECT_EQ(Random::ScriptedLeft(), 0u);
  for (const engine::LogLine& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error);
  for (const VelCard& card : wanted) EXPECT_EQ(deck.DealCard(), card);
}

TEST_F(ShoeOrderTest, ReshuffleOfAPlayedShoeDealsTheChosenCards) {
  VelDeck deck(2);
  for (int i = 0; i < 30; ++i) deck.DealCard();
  // Two copies of one card exist in a two-deck shoe.
  const std::vector<VelCard> wanted = {kAceOfSpades, kAceOfSpades, kKingOfHearts};
  // The draws fit just the order the cards have now, so nothing may move them before Shuffle.
  const auto draws = ShuffleDrawsFor(deck.Cards(), wanted);
  ASSERT_TRUE(draws);
  Random::ScriptIntegers(*draws);
  deck.Shuffle();
  EXPECT_EQ(Random::ScriptedLeft(), 0u);
  for (const VelCard& card : wanted) EXPECT_EQ(deck.DealCard(), card);
}

TEST_F(ShoeOrderTest, WholeShoeOrderCanBeChosen) {
  std::vector<VelCard> reversed = VelDeck::UnshuffledShoe(1);
  std::reverse(reversed.begin(), reversed.end());
  const auto draws = ShuffleDrawsForNewShoe(1, reversed);
  ASSERT_TRUE(draws);
  Random::ScriptIntegers(*draws);
  EXPECT_EQ(VelDeck(1).Cards(), reversed);
}

// Refused are a second copy from a single deck, a rank past the king, a shoe of no decks and a
// wish longer than the shoe.
TEST_F(ShoeOrderTest, CardsTheShoeDoesNotHoldAreRefused) {
  EXPECT_FALSE(ShuffleDrawsForNewShoe(1, {kAceOfSpades, kAceOfSpades}));
  EXPECT_FALSE(ShuffleDrawsForNewShoe(1, {VelCard(VelCardSuit::Hearts, 14)}));
  EXPECT_FALSE(ShuffleDrawsForNewShoe(0, {kAceOfSpades}));
  EXPECT_FALSE(ShuffleDrawsFor({kAceOfSpades}, {kAceOfSpades, kKingOfHearts}));
}

}  // namespace
