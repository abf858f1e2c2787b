/*
 * Checks the shoe that a hand's seeds fix: it holds the same cards as an unshuffled shoe, comes
 * out the same for the same seeds, and changes when any one of the three seeds does. The steps
 * behind it are checked too, from the HMAC key over the player seed and hand number to the draws
 * that turn ChaCha20 words into numbers below a range. The tests share one fixed set of seeds from
 * Sample(), so a failure repeats exactly. The last test covers the hex spelling of a secret seed
 * and the spellings that must be refused.
 */
#include "model/fairness/committed_shoe.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "model/deck.h"
#include "model/fairness/sha256.h"

namespace {

using VelModel::VelCard;
using VelModel::VelHandSeeds;
using VelModel::VelSeed;

VelHandSeeds Sample() {
  VelHandSeeds seeds;
  for (std::size_t i = 0; i < seeds.secret.size(); ++i)
    seeds.secret[i] = static_cast<std::uint8_t>(i * 7 + 3);
  seeds.playerSeed = "lucky seven";
  seeds.handNumber = 42;
  return seeds;
}

// Both shoes are taken by value, so sorting them leaves the caller's order alone. Comparing sorted
// lists counts copies as well: a two-deck shoe must hold each card exactly twice.
bool SameCards(std::vector<VelCard> a, std::vector<VelCard> b) {
  auto byValue = [](const VelCard& x, const VelCard& y) {
    return std::pair(x.Suit(), x.Rank()) < std::pair(y.Suit(), y.Rank());
  };
  std::sort(a.begin(), a.end(), byValue);
  std::sort(b.begin(), b.end(), byValue);
  return a == b;
}

TEST(CommittedShoeTest, AWholeShoeFixedByAllThreeSeeds) {
  const VelHandSeeds seeds = Sample();
  for (const int decks : {1, 2, 8}) {
    const std::vector<VelCard> shoe = VelModel::CommittedShoe(seeds, decks);
    EXPECT_TRUE(SameCards(shoe, VelModel::VelDeck::UnshuffledShoe(decks))) << decks << " decks";
    EXPECT_EQ(shoe, VelModel::CommittedShoe(seeds, decks)) << "the same seeds, the same shoe";
  }
  const std::vector<VelCard> shoe = VelModel::CommittedShoe(seeds, 1);
  EXPECT_NE(shoe, VelModel::VelDeck::UnshuffledShoe(1));

  VelHandSeeds otherSecret = seeds;
  // Each variant makes a tiny change: one bit of the last secret byte, a trailing space, the next
  // hand number. A seed that was trimmed or cut short on its way to the key would give the same
  // shoe.
  otherSecret.secret[31] ^= 1;
  VelHandSeeds otherPlayer = seeds;
  otherPlayer.playerSeed = "lucky seven ";
  VelHandSeeds otherHand = seeds;
  otherHand.handNumber = 43;
  for (const VelHandSeeds& other : {otherSecret, otherPlayer, otherHand})
    EXPECT_NE(VelModel::CommittedShoe(other, 1), shoe);
  EXPECT_TRUE(VelModel::CommittedShoe(seeds, 0).empty());
}

TEST(CommittedShoeTest, TheKeyIsTheHmacOfThePlayerSeedAndTheHandNumberBigEndian) {
  const VelHandSeeds seeds = Sample();
  std::vector<std::uint8_t> message(seeds.playerSeed.begin(), seeds.playerSeed.end());
  // The hand number fills eight bytes, high byte first, so 42 is seven zeros and then 42.
  for (const std::uint8_t byte : {0, 0, 0, 0, 0, 0, 0, 42}) message.push_back(byte);
  EXPECT_EQ(VelModel::ShuffleKey(seeds), VelModel::HmacSha256(seeds.secret, message));
  EXPECT_EQ(VelModel::Commitment(seeds.secret), VelModel::Sha256Of(seeds.secret));
}

// A range just above 2^31 throws away almost half the words: every draw is the first word below
// the limit, taken modulo the range; a range of 1 takes one word and answers 0.
TEST(CommittedShoeTest, DrawsThrowAwayTheWordsThatWouldFavourLowValues) {
  const VelModel::ChaCha20::Key key = VelModel::ShuffleKey(Sample());
  // Two generators with the same key, nonce and counter: one is read through DrawBelow, the other
  // word by word to predict it.
  VelModel::ChaCha20 draws(key, {}, 0), words(key, {}, 0);
  // Twice 0x80000001 is 2^32 + 2, which no longer fits in 32 bits, so only one whole multiple of
  // the range does.
  constexpr std::uint32_t kRange = 0x80000001u;  // the limit is the range itself
  int thrownAway = 0;
  for (int i = 0; i < 200; ++i) {
    std::uint32_t w = words.NextWord();
    for (; w >= kRange; w = words.NextWord()) ++thrownAway;
    ASSERT_EQ(VelModel::DrawBelow(draws, kRange), w % kRange) << "draw " << i;
  }
  // Just under half of all words are refused, so 200 draws should throw away about 200; more than
  // 100 shows that the refusal path really ran.
  EXPECT_GT(thrownAway, 100);
  EXPECT_EQ(VelModel::DrawBelow(draws, 1), 0u);
  // Skips the word that the draw above used up, to bring both generators level again.
  words.NextWord();
  EXPECT_EQ(draws.NextWord(), words.NextWord()) << "a range of 1 takes one word";
}

TEST(CommittedShoeTest, SeedsSpelledInHex) {
  const VelSeed secret = Sample().secret;
  const std::string hex = VelModel::ToHex(secret);
  // The first secret bytes are 3, 10, 17 and 24, from i * 7 + 3.
  EXPECT_EQ(hex.substr(0, 8), "030a1118");
  EXPECT_EQ(VelModel::SeedFromHex(hex), secret);
  std::string upper = hex;
  std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
  EXPECT_EQ(VelModel::SeedFromHex(upper), secret);
  // Besides the empty text these are 63 digits, 65 digits, a first character that is no hex digit,
  // and a space in place of the last digit.
  for (const std::string& bad :
       {std::string(), hex.substr(1), hex + "0", "g" + hex.substr(1), hex.substr(0, 63) + " "})
    EXPECT_FALSE(VelModel::SeedFromHex(bad)) << bad;
}

}  // namespace
