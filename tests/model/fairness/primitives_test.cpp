// SHA-256, HMAC-SHA-256 and ChaCha20 against their published test vectors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/fairness/chacha20.h"
#include "model/fairness/sha256.h"

namespace {

using VelModel::ChaCha20;
using VelModel::HmacSha256;
using VelModel::Sha256;
using VelModel::Sha256Digest;

std::vector<std::uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

std::vector<std::uint8_t> Repeated(std::uint8_t byte, std::size_t count) {
  return std::vector<std::uint8_t>(count, byte);
}

// Reads two digits per byte, so "0b" gives 11. An odd digit at the end is dropped without notice,
// and std::stoi throws on a pair that does not begin with a hex digit.
std::vector<std::uint8_t> FromHex(std::string_view hex) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(
        static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return bytes;
}

// High half of each byte first, in lower case, because the expected values below are compared as
// text: 11 becomes "0b", with its leading zero.
std::string Hex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const std::uint8_t b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0x0f];
  }
  return hex;
}

TEST(Sha256Test, PublishedVectors) {
  struct Case {
    std::string message;
    const char* digest;
  };
  // "abc" fits in one block with its padding. The 56-byte message needs a second block just for
  // padding, and the million letters run through 15625 whole blocks before the padding block.
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> message = Bytes(c.message);
    EXPECT_EQ(Hex(VelModel::Sha256Of(message)), c.digest) << c.message.size() << " bytes";
  }
}

TEST(Sha256Test, PiecesGivenInAnyCutsHashAsTheWhole) {
  // Cuts around the block edges: inside the buffer, across it, whole blocks at once, padding
  // that needs a block of its own (56 to 63 bytes).
  std::string message;
  // The alphabet repeats every 26 bytes, which does not divide 64, so neighbouring blocks differ
  // and a repeated or swapped block would change the digest.
  for (int i = 0; i < 300; ++i) message += static_cast<char>('a' + i % 26);
  // Padding takes one marker byte and eight length bytes, so 55 bytes is the most that still
  // closes within one block (55 + 1 + 8 = 64). 119 is the same edge one block later.
  for (const std::size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 128u, 300u}) {
    const std::vector<std::uint8_t> whole = Bytes(std::string_view(message).substr(0, length));
    for (const std::size_t cut : {1u, 7u, 63u, 64u, 65u}) {
      Sha256 hash;
      // The last piece is whatever remains: 300 bytes cut by 64 give four pieces of 64 and one of
      // 44.
      for (std::size_t at = 0; at < whole.size(); at += cut)
        hash.Update(std::span(whole).subspan(at, std::min(cut, whole.size() - at)));
      // The reference is the hash of the whole message in one call, which the test above holds to
      // known digests.
      EXPECT_EQ(hash.Finish(), VelModel::Sha256Of(whole)) << length << " bytes cut by " << cut;
    }
  }
}

TEST(HmacSha256Test, Rfc4231Vectors) {
  struct Case {
    std::vector<std::uint8_t> key;
    std::vector<std::uint8_t> data;
    const char* mac;
  };
  // The keys of 4, 20 and 25 bytes are shorter than SHA-256's 64-byte block and get padded, while
  // the 131-byte keys are longer and must be hashed down first. The last case has a message longer
  // than a block as well.
  const Case cases[] = {
      {Repeated(0x0b, 20), Bytes("Hi There"),
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {Bytes("Jefe"), Bytes("what do ya want for nothing?"),
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {Repeated(0xaa, 20), Repeated(0xdd, 50),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {FromHex("0102030405060708090a0b0c0d0e0f10111213141516171819"), Repeated(0xcd, 50),
       "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {Repeated(0xaa, 131), Bytes("Test Using Larger Than Block-Size Key - Hash Key First"),
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {Repeated(0xaa, 131),
       Bytes("This is a test using a larger than block-size key and a larger than block-size "
             "data. The key needs to be hashed before being used by the HMAC algorithm."),
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Hex(HmacSha256(c.key, c.data)), c.mac) << "key of " << c.key.size() << " bytes";
}

// Key bytes 00, 01, 02 up to 1f: no two are equal, so key bytes loaded in the wrong order would
// change the output.
ChaCha20::Key CountingKey() {
  ChaCha20::Key key;
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i);
  return key;
}

TEST(ChaCha20Test, Rfc8439BlockFunction) {
  const ChaCha20::Nonce nonce = {0, 0, 0, 0x09, 0, 0, 0, 0x4a, 0, 0, 0, 0};
  const ChaCha20::Block expected = {0xe4e7f110, 0x15593bd1, 0x1fdd0f50, 0xc47120a3,
                                    0xc7f4d1c7, 0x0368c033, 0x9aaa2204, 0x4e6cd4c3,
                                    0x466482d2, 0x09aa9f07, 0x05d7c214, 0xa2028bd9,
                                    0xd19c12b5, 0xb94e16de, 0xe883d0cb, 0x4e3c50a2};
  // BlockAt is asked for a counter directly, with nothing read from the stream before. The result
  // is compared as sixteen 32-bit words, so the order in which a block is written out as bytes is
  // not tested here but in the next test.
  EXPECT_EQ(ChaCha20(CountingKey(), nonce).BlockAt(1), expected);
}

TEST(ChaCha20Test, Rfc8439KeyStreamAndEncryption) {
  // A.1 #1: the first 64 bytes of the stream of the zero key and nonce.
  ChaCha20 zero(ChaCha20::Key{}, ChaCha20::Nonce{}, 0);
  // Apply XORs into its buffer, so a buffer of zeros comes back as the stream.
  std::vector<std::uint8_t> stream(64, 0);
  zero.Apply(stream);
  EXPECT_EQ(Hex(stream),
            "76b8e0ada0f13d90405d6ae55386bd28bdd219b8a08ded1aa836efcc8b770dc7"
            "da41597c5157488d7724e03fb8d84a376a43b8f41518a11cc387b669b2ee6586");

  // 2.4.2: 114 bytes, so the last word of the stream is used in part.
  std::vector<std::uint8_t> text = Bytes(
      "Ladies and Gentlemen of the class of '99: If I could offer you only one tip for the "
      "future, sunscreen would be it.");
  // The counter starts at 1 here, not 0. The text takes one whole block and 50 bytes of the next,
  // which is twelve words and two bytes.
  ChaCha20 cipher(CountingKey(), {0, 0, 0, 0, 0, 0, 0, 0x4a, 0, 0, 0, 0}, 1);
  cipher.Apply(text);
  EXPECT_EQ(Hex(text),
            "6e2e359a2568f98041ba0728dd0d6981e97e7aec1d4360c20a27afccfd9fae0b"
            "f91b65c5524733ab8f593dabcd62b3571639d624e65152ab8f530c359f0861d8"
            "07ca0dbf500d6a6156a38e088a22b65e52bc514d16ccf806818ce91ab7793736"
            "5af90bbf74a35be6b40b8eedf2785e42874d");
}

TEST(ChaCha20Test, WordsAreTheByteStreamReadLittleEndianAtAnyOffset) {
  // Both generators start at block 7 with the same key and nonce, so byte n of one is byte n of
  // the other.
  ChaCha20 bytes(CountingKey(), ChaCha20::Nonce{}, 7);
  std::vector<std::uint8_t> stream(200, 0);
  bytes.Apply(stream);
  // One byte first, so that every word after it straddles the stream's words and blocks.
  ChaCha20 words(CountingKey(), ChaCha20::Nonce{}, 7);
  std::vector<std::uint8_t> first(1, 0);
  words.Apply(first);
  EXPECT_EQ(first[0], stream[0]);
  // Reads 49 words, at bytes 1, 5, 9 up to 193. The one at byte 61 takes the last three bytes of
  // the first block and the first byte of the second, so the leftover bytes must survive the
  // change of block.
  for (std::size_t at = 1; at + 4 <= stream.size(); at += 4) {
    // The lowest byte comes first: 01 02 03 04 reads as 0x04030201.
    const std::uint32_t expected = stream[at] | stream[at + 1] << 8 | stream[at + 2] << 16 |
                                   static_cast<std::uint32_t>(stream[at + 3]) << 24;
    ASSERT_EQ(words.NextWord(), expected) << "at byte " << at;
  }
}

}  // namespace
