// Our SHA-256, HMAC-SHA-256, ChaCha20 and committed shoe agree with OpenSSL's libcrypto on
// random inputs (desktop only: the game itself never links OpenSSL).
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <random>

#include "model/deck.h"
#include "model/fairness/chacha20.h"
#include "model/fairness/committed_shoe.h"
#include "model/fairness/sha256.h"

namespace {

// Spends one generator output per byte and keeps its low eight bits, so the inputs depend only on
// the generator's seed and the order of calls.
std::vector<std::uint8_t> RandomBytes(std::mt19937& random, std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

VelModel::Sha256Digest OpenSslSha256(std::span<const std::uint8_t> bytes) {
  VelModel::Sha256Digest digest{};
  unsigned int length = 0;
  EXPECT_EQ(EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr),
            1);
  return digest;
}

// The one-shot HMAC call writes 32 bytes for SHA-256, which is exactly the size of the digest
// array it is given.
VelModel::Sha256Digest OpenSslHmac(std::span<const std::uint8_t> key,
                                   std::span<const std::uint8_t> message) {
  VelModel::Sha256Digest mac{};
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), message.data(), message.size(),
       mac.data(), &length);
  return mac;
}

// OpenSSL's ChaCha20 takes the block counter (little-endian) and the nonce as one 16-byte IV.
std::vector<std::uint8_t> OpenSslKeyStream(const VelModel::ChaCha20::Key& key,
                                           const VelModel::ChaCha20::Nonce& nonce,
                                           std::uint32_t counter, std::size_t count) {
  std::array<std::uint8_t, 16> iv{};
  // Counter 1 becomes the bytes 01 00 00 00; the nonce then fills the remaining twelve, from index
  // 4 to 15.
  for (std::size_t i = 0; i < 4; ++i) iv[i] = static_cast<std::uint8_t>(counter >> (8 * i));
  std::copy(nonce.begin(), nonce.end(), iv.begin() + 4);
  // ChaCha20 XORs its key stream into the input, so encrypting zeros yields the bare stream.
  std::vector<std::uint8_t> zeros(count, 0), stream(count, 0);
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  int written = 0;
  EXPECT_EQ(EVP_EncryptInit_ex(context, EVP_chacha20(), nullptr, key.data(), iv.data()), 1);
  // A stream cipher holds no partial block back, so this one update writes all count bytes and no
  // final call is needed.
  EXPECT_EQ(
      EVP_EncryptUpdate(context, stream.data(), &written, zeros.data(), static_cast<int>(count)),
      1);
  EVP_CIPHER_CTX_free(context);
  return stream;
}

TEST(OpenSslAgreementTest, Sha256AndHmacOnRandomInputs) {
  // A fixed seed makes every run test the same inputs, so a failing round can be repeated.
  std::mt19937 random(20270103);
  for (int round = 0; round < 400; ++round) {
    // Lengths from 0 to 299 bytes cover messages within one 64-byte block and messages over
    // several.
    const auto message = RandomBytes(random, random() % 300);
    // Keys run from 0 to 149 bytes. HMAC pads a key of up to 64 bytes with zeros and hashes a
    // longer one first, so both treatments are reached.
    const auto key = RandomBytes(random, random() % 150);
    ASSERT_EQ(VelModel::Sha256Of(message), OpenSslSha256(message)) << message.size() << " bytes";
    ASSERT_EQ(VelModel::HmacSha256(key, message), OpenSslHmac(key, message))
        << "key " << key.size() << " bytes, message " << message.size();
  }
}

TEST(OpenSslAgreementTest, ChaCha20KeyStreamOnRandomKeys) {
  std::mt19937 random(8439);
  for (int round = 0; round < 100; ++round) {
    VelModel::ChaCha20::Key key;
    VelModel::ChaCha20::Nonce nonce;
    for (auto& b : key) b = static_cast<std::uint8_t>(random());
    for (auto& b : nonce) b = static_cast<std::uint8_t>(random());
    const std::uint32_t counter = random() % 1000;
    // At least one byte and at most 400, so most streams end partway through a 64-byte block.
    const std::size_t count = 1 + random() % 400;
    std::vector<std::uint8_t> ours(count, 0);
    // Apply works in place; on a buffer of zeros it leaves the key stream itself, just as the
    // OpenSSL helper does.
    VelModel::ChaCha20(key, nonce, counter).Apply(ours);
    ASSERT_EQ(ours, OpenSslKeyStream(key, nonce, counter, count)) << "round " << round;
  }
}

// The shoe rebuilt from OpenSSL's HMAC and key stream with a Fisher-Yates written out here.
std::vector<VelModel::VelCard> OpenSslShoe(const VelModel::VelHandSeeds& seeds, int decks) {
  std::vector<std::uint8_t> message(seeds.playerSeed.begin(), seeds.playerSeed.end());
  // Appends the hand number high byte first, always eight bytes: the shift goes 56, 48, down to 0.
  for (int shift = 56; shift >= 0; shift -= 8)
    message.push_back(static_cast<std::uint8_t>(seeds.handNumber >> shift));
  const VelModel::ChaCha20::Key key = OpenSslHmac(seeds.secret, message);
  // 4096 bytes are 1024 words, and nextWord does not check for the end. Eight decks hold 416 cards
  // and need 415 draws, and with ranges this small a refused word is very rare, so plenty are left
  // over.
  const std::vector<std::uint8_t> stream = OpenSslKeyStream(key, {}, 0, 64 * 64);
  std::size_t at = 0;
  auto nextWord = [&] {
    // Reads four bytes as a little-endian word. The top byte is cast to unsigned first, because
    // shifting it as a plain int could run into the sign bit.
    const std::uint32_t w = stream[at] | stream[at + 1] << 8 | stream[at + 2] << 16 |
                            static_cast<std::uint32_t>(stream[at + 3]) << 24;
    at += 4;
    return w;
  };
  std::vector<VelModel::VelCard> shoe = VelModel::VelDeck::UnshuffledShoe(decks);
  // Settles the places from the front; the last card has no other place to go, so 52 cards take 51
  // draws.
  for (std::size_t i = 0; i + 1 < shoe.size(); ++i) {
    const std::uint64_t range = shoe.size() - i;
    // The largest multiple of the range within 2^32, held in 64 bits because it can be 2^32
    // itself. For 52 cards it is 4294967248, so the top 48 words are drawn again; without that the
    // low remainders would come up slightly more often.
    const std::uint64_t limit = (std::uint64_t{1} << 32) / range * range;
    std::uint64_t w = nextWord();
    while (w >= limit) w = nextWord();
    std::swap(shoe[i], shoe[i + w % range]);
  }
  return shoe;
}

TEST(OpenSslAgreementTest, CommittedShoesOnRandomSeeds) {
  std::mt19937 random(52);
  for (int round = 0; round < 200; ++round) {
    VelModel::VelHandSeeds seeds;
    for (auto& b : seeds.secret) b = static_cast<std::uint8_t>(random());
    // The player seed may hold any byte value, zero included, and assigning from the iterators
    // keeps its full length.
    const auto player = RandomBytes(random, random() % 40);
    seeds.playerSeed.assign(player.begin(), player.end());
    // Two outputs fill all 64 bits, so the high bytes of the hand number in the HMAC message are
    // tested as well.
    seeds.handNumber = (static_cast<std::uint64_t>(random()) << 32) | random();
    // Alternates between the smallest shoe, 52 cards, and one of 416.
    const int decks = round % 2 == 0 ? 1 : 8;
    ASSERT_EQ(VelModel::CommittedShoe(seeds, decks), OpenSslShoe(seeds, decks)) << round;
    ASSERT_EQ(VelModel::Commitment(seeds.secret), OpenSslSha256(seeds.secret));
  }
}

}  // namespace
