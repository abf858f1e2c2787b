#include "model/deck.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Random;
using VelModel::VelCard;
using VelModel::VelCardSuit;
using VelModel::VelDeck;

std::size_t ErrorLines(const LogCapture& log) {
  std::size_t n = 0;
  for (const engine::LogLine& line : log.Lines()) n += line.level == LogLevel::Error ? 1 : 0;
  return n;
}

class DeckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEchoToStandardError(false);
    Random::ClearScript();
    Random::Seed(20240601);
  }
  void TearDown() override { Random::ClearScript(); }

  // Draws that leave every card where it is: j = i at every step.
  static std::vector<int> IdentityDraws(int cards) {
    std::vector<int> draws(static_cast<std::size_t>(cards - 1));
    std::iota(draws.begin(), draws.end(), 0);
    return draws;
  }
};

TEST_F(DeckTest, ShoeSizeCountAndLogLine) {
  struct Case {
    int count;
    std::size_t cards;
    const char* line;
  };
  const Case cases[] = {
      {1, 52, "Deck: 1 Cards: 52"},
      {2, 104, "Deck: 2 Cards: 104"},
      {6, 312, "Deck: 6 Cards: 312"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    const VelDeck deck(c.count);
    EXPECT_EQ(deck.Count(), c.count);
    EXPECT_EQ(deck.Cards().size(), c.cards);
    EXPECT_EQ(deck.CardsDrawn(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.line));
  }
}

TEST_F(DeckTest, EveryDistinctCardOncePerDeck) {
  const VelDeck deck(6);
  std::map<std::string, int> copies;
  for (const VelCard& card : deck.Cards()) ++copies[card.ToString()];
  EXPECT_EQ(copies.size(), 52u);
  for (const auto& [name, n] : copies) EXPECT_EQ(n, 6) << name;
}

TEST_F(DeckTest, CountBelowOneStillGivesADealableShoe) {
  for (const int count : {0, -3}) {
    LogCapture log;
    VelDeck deck(count);
    EXPECT_EQ(deck.Count(), 1);
    EXPECT_EQ(deck.Cards().size(), 52u);
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "Deck count " + std::to_string(count) + " is below 1; using one deck"),
              1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Deck: 1 Cards: 52"));
    deck.DealCard();
    EXPECT_EQ(deck.CardsDrawn(), 1);
  }
}

TEST_F(DeckTest, UnshuffledOrderIsSuitsThenRanks) {
  // With j = i at every step the shuffle keeps the built order, which shows both the build
  // order and that each step draws from [i, n).
  Random::ScriptIntegers(IdentityDraws(104));
  LogCapture log;
  const VelDeck deck(2);
  EXPECT_EQ(Random::ScriptedLeft(), 0u);
  EXPECT_EQ(ErrorLines(log), 0u) << "a scripted draw was rejected";
  EXPECT_EQ(deck.Cards(), VelDeck::UnshuffledShoe(2));
  EXPECT_EQ(deck.Cards()[0], VelCard(VelCardSuit::Clubs, 1));
  EXPECT_EQ(deck.Cards()[12], VelCard(VelCardSuit::Clubs, 13));
  EXPECT_EQ(deck.Cards()[13], VelCard(VelCardSuit::Hearts, 1));
  EXPECT_EQ(deck.Cards()[51], VelCard(VelCardSuit::Diamonds, 13));
  EXPECT_EQ(deck.Cards()[52], VelCard(VelCardSuit::Clubs, 1));
}

TEST_F(DeckTest, ShuffleSwapsForwardAndRestartsTheShoe) {
  VelDeck deck(1);
  Random::ScriptIntegers(IdentityDraws(52));
  deck.Shuffle();
  const std::vector<VelCard> before = deck.Cards();
  deck.DealCard();
  deck.DealCard();

  std::vector<int> draws = IdentityDraws(52);
  draws[0] = 51;  // first step swaps the ends
  draws[1] = 3;   // second step brings position 3 to position 1
  Random::ScriptIntegers(draws);
  deck.Shuffle();
  EXPECT_EQ(deck.CardsDrawn(), 0);
  EXPECT_EQ(deck.Cards()[0], before[51]);
  EXPECT_EQ(deck.Cards()[51], before[0]);
  EXPECT_EQ(deck.Cards()[1], before[3]);
  EXPECT_EQ(deck.Cards()[3], before[1]);
  EXPECT_EQ(deck.Cards()[2], before[2]);
}

TEST_F(DeckTest, DealingInOrderAndTopCardPeeks) {
  VelDeck deck(1);
  const std::vector<VelCard> order = deck.Cards();
  const VelCard top = deck.TopCard();
  EXPECT_EQ(deck.TopCard(), top);
  EXPECT_EQ(deck.CardsDrawn(), 0);
  EXPECT_EQ(deck.DealCard(), top);
  for (std::size_t i = 1; i < order.size(); ++i) EXPECT_EQ(deck.DealCard(), order[i]);
  EXPECT_EQ(deck.CardsDrawn(), 52);
}

TEST_F(DeckTest, ExhaustedShoeReshufflesBeforeTheNextCard) {
  VelDeck deck(1);
  for (int i = 0; i < 52; ++i) deck.DealCard();

  std::vector<int> draws = IdentityDraws(52);
  draws[0] = 10;
  const VelCard expectedFirst = deck.Cards()[10];
  Random::ScriptIntegers(draws);
  EXPECT_EQ(deck.DealCard(), expectedFirst);
  EXPECT_EQ(deck.CardsDrawn(), 1);
  EXPECT_EQ(Random::ScriptedLeft(), 0u);
}

// How often the card at position `from` before a shuffle ended at position `to` after it.
// Counting the permutation, not the cards, keeps every shuffle starting from the same
// reference, so a biased shuffle cannot hide behind the mixing of earlier shuffles.
using PermutationCounts = std::vector<std::vector<int>>;

int CardIndex(const VelCard& card) {
  return static_cast<int>(card.Suit()) * VelCard::CardsPerSuit + card.Rank() - 1;
}

void CountPermutation(const std::vector<VelCard>& before, const std::vector<VelCard>& after,
                      PermutationCounts& counts) {
  std::vector<int> from(52);
  for (int pos = 0; pos < 52; ++pos) from[CardIndex(before[pos])] = pos;
  for (int to = 0; to < 52; ++to) ++counts[from[CardIndex(after[to])]][to];
}

double ChiSquare(const PermutationCounts& counts, int shuffles) {
  const double expected = shuffles / 52.0;
  double chi = 0.0;
  for (const auto& row : counts) {
    for (const int observed : row) chi += (observed - expected) * (observed - expected) / expected;
  }
  return chi;
}

constexpr int kShuffles = 52 * 200;
// 51 x 51 = 2601 degrees of freedom: mean 2601, standard deviation about 72. The bound sits
// about six deviations above the mean.
constexpr double kChiSquareBound = 3040.0;

TEST_F(DeckTest, ShuffleSpreadsEveryCardOverEveryPosition) {
  VelDeck deck(1);
  PermutationCounts counts(52, std::vector<int>(52, 0));
  for (int s = 0; s < kShuffles; ++s) {
    const std::vector<VelCard> before = deck.Cards();
    deck.Shuffle();
    CountPermutation(before, deck.Cards(), counts);
  }
  EXPECT_LT(ChiSquare(counts, kShuffles), kChiSquareBound);
}

TEST_F(DeckTest, ChiSquareBoundRejectsAShuffleDrawingFromTheWholeShoe) {
  // The classic mistake, j from [0, n): its bias must not pass the bound used above.
  std::vector<VelCard> cards = VelDeck::UnshuffledShoe(1);
  PermutationCounts counts(52, std::vector<int>(52, 0));
  for (int s = 0; s < kShuffles; ++s) {
    const std::vector<VelCard> before = cards;
    for (int i = 0; i < 52; ++i) std::swap(cards[i], cards[Random::Range(0, 52)]);
    CountPermutation(before, cards, counts);
  }
  EXPECT_GT(ChiSquare(counts, kShuffles), kChiSquareBound);
}

}  // namespace
