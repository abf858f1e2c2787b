// The committed shuffle deals every order as often as every other: over millions of shoes, each
// card lands in each position, and each pair of cards in the places the deal reads together, as
// often as chance says (χ² per position and per pair of places), and naturals come at their
// exact rate. Built with optimisation and without sanitizers, under the ctest label "statistics".
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "model/deck.h"
#include "model/fairness/committed_shoe.h"

namespace {

using VelModel::VelCard;
using VelModel::VelHandSeeds;

constexpr int kCards = 52;

int Index(const VelCard& card) {
  return static_cast<int>(card.Suit()) * VelCard::CardsPerSuit + card.Rank() - 1;
}

bool TenValue(int index) {
  return index % VelCard::CardsPerSuit >= 9;
}
bool Ace(int index) {
  return index % VelCard::CardsPerSuit == 0;
}

// How far a χ² of df degrees of freedom lies from its mean, in standard normal units
// (Wilson–Hilferty): beyond about 5, chance alone is out of the question.
double ChiSquareZ(double chiSquare, double df) {
  const double v = 2.0 / (9.0 * df);
  return (std::cbrt(chiSquare / df) - (1.0 - v)) / std::sqrt(v);
}

double ChiSquare(const std::vector<long long>& observed, const std::vector<double>& expected) {
  double sum = 0;
  for (std::size_t i = 0; i < observed.size(); ++i) {
    if (expected[i] == 0) continue;
    const double d = static_cast<double>(observed[i]) - expected[i];
    sum += d * d / expected[i];
  }
  return sum;
}

struct Tally {
  explicit Tally(int decks) : decks(decks) {}

  void Add(const std::vector<VelCard>& shoe) {
    ++shoes;
    for (std::size_t i = 0; i < positions.size(); ++i)
      ++positions[i][static_cast<std::size_t>(Index(shoe[PositionAt(i, shoe.size())]))];
    for (std::size_t i = 0; i < kPlaces.size(); ++i) {
      const auto [a, b] = kPlaces[i];
      ++pairs[i][static_cast<std::size_t>(Index(shoe[a]) * kCards + Index(shoe[b]))];
    }
    const int p0 = Index(shoe[0]), p1 = Index(shoe[2]);
    naturals += (Ace(p0) && TenValue(p1)) || (Ace(p1) && TenValue(p0));
  }

  // The first four (the opening deal), two in the middle and the last two.
  static std::size_t PositionAt(std::size_t i, std::size_t n) {
    constexpr std::size_t kFirst[] = {0, 1, 2, 3};
    if (i < 4) return kFirst[i];
    if (i == 4) return n / 2;
    if (i == 5) return n / 2 + 1;
    return n - 8 + i;  // i = 6, 7: the last two
  }

  // Places read together: the player's first card and the dealer's up card, the player's two
  // cards, the dealer's two, the first card drawn after the deal beside the hole card.
  static constexpr std::array<std::pair<std::size_t, std::size_t>, 4> kPlaces = {
      {{0, 1}, {0, 2}, {1, 3}, {3, 4}}};

  int decks;
  long long shoes = 0;
  long long naturals = 0;
  std::array<std::vector<long long>, 8> positions = MakeRows<8>(kCards);
  std::array<std::vector<long long>, 4> pairs = MakeRows<4>(kCards * kCards);

  template <std::size_t N>
  static std::array<std::vector<long long>, N> MakeRows(int size) {
    std::array<std::vector<long long>, N> rows;
    for (auto& row : rows) row.assign(static_cast<std::size_t>(size), 0);
    return rows;
  }
};

Tally Deal(int decks, long long shoes) {
  VelHandSeeds seeds;
  for (std::size_t i = 0; i < seeds.secret.size(); ++i)
    seeds.secret[i] = static_cast<std::uint8_t>(0xa5 ^ (i * 37));
  seeds.playerSeed = "statistics";
  Tally tally(decks);
  const std::vector<VelCard> unshuffled = VelModel::VelDeck::UnshuffledShoe(decks);
  std::vector<VelCard> shoe = unshuffled;
  for (long long hand = 1; hand <= shoes; ++hand) {
    // A new secret every 1000 hands and a new hand number every hand, as the game goes.
    if (hand % 1000 == 0) seeds.secret[hand / 1000 % 32] ^= static_cast<std::uint8_t>(hand);
    seeds.handNumber = static_cast<std::uint64_t>(hand);
    std::copy(unshuffled.begin(), unshuffled.end(), shoe.begin());
    VelModel::ShuffleCommitted(seeds, shoe);
    tally.Add(shoe);
  }
  return tally;
}

void ExpectUniform(const Tally& t) {
  const double n = static_cast<double>(t.shoes);
  const double copies = t.decks, cards = kCards * copies;
  const std::vector<double> eachCard(kCards, n / kCards);
  for (std::size_t i = 0; i < t.positions.size(); ++i)
    EXPECT_LT(std::abs(ChiSquareZ(ChiSquare(t.positions[i], eachCard), kCards - 1)), 5.5)
        << "position " << Tally::PositionAt(i, static_cast<std::size_t>(cards));
  // The same card twice needs two of its copies; one deck has only one.
  std::vector<double> eachPair(kCards * kCards);
  for (int a = 0; a < kCards; ++a)
    for (int b = 0; b < kCards; ++b)
      eachPair[static_cast<std::size_t>(a * kCards + b)] =
          n * copies * (a == b ? copies - 1 : copies) / (cards * (cards - 1));
  const double pairCells = t.decks == 1 ? kCards * (kCards - 1) : kCards * kCards;
  for (std::size_t i = 0; i < t.pairs.size(); ++i)
    EXPECT_LT(std::abs(ChiSquareZ(ChiSquare(t.pairs[i], eachPair), pairCells - 1)), 5.5)
        << "places " << Tally::kPlaces[i].first << " and " << Tally::kPlaces[i].second;

  // Ace and ten-value in either order: 2 * 4c/52c * 16c/(52c - 1) for c decks.
  const double natural = 2.0 * (4 * copies / cards) * (16 * copies / (cards - 1));
  const double error = std::sqrt(natural * (1 - natural) / n);
  EXPECT_LT(std::abs(static_cast<double>(t.naturals) / n - natural) / error, 5.0)
      << t.naturals << " naturals in " << t.shoes << " hands, expected " << natural * n;
}

TEST(ShuffleStatisticsTest, OneDeckShoesAreUniformOverPositionsAndPairs) {
  ExpectUniform(Deal(1, 3'000'000));
}

TEST(ShuffleStatisticsTest, EightDeckShoesAreUniformOverPositionsAndPairs) {
  ExpectUniform(Deal(8, 600'000));
}

// The statistics can fail: a shuffle that never leaves a card in its place (j drawn from
// (i, n) instead of [i, n)) is caught at once.
TEST(ShuffleStatisticsTest, ABiasedShuffleIsCaught) {
  Tally tally(1);
  VelHandSeeds seeds;
  seeds.playerSeed = "biased";
  for (long long hand = 1; hand <= 200'000; ++hand) {
    seeds.handNumber = static_cast<std::uint64_t>(hand);
    VelModel::ChaCha20 stream(VelModel::ShuffleKey(seeds), {}, 0);
    std::vector<VelCard> shoe = VelModel::VelDeck::UnshuffledShoe(1);
    for (std::size_t i = 0; i + 1 < shoe.size(); ++i) {
      const auto range = static_cast<std::uint32_t>(shoe.size() - i - 1);
      std::swap(shoe[i], shoe[i + 1 + VelModel::DrawBelow(stream, range)]);
    }
    tally.Add(shoe);
  }
  const std::vector<double> eachCard(kCards, 200'000.0 / kCards);
  EXPECT_GT(ChiSquareZ(ChiSquare(tally.positions[0], eachCard), kCards - 1), 20.0);
}

}  // namespace
