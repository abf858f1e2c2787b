// Base64 and MD5 against the published vectors, and the request signature built on them.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "wire/base64.h"
#include "wire/signature.h"

namespace {

TEST(Base64, MatchesRfc4648Vectors) {
  // Lengths 0 to 6 cover each remainder modulo 3: "f" leaves one byte over and takes two '=', "fo"
  // leaves two and takes one, "foo" takes none.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(wire::Base64Encode(plain), encoded) << plain;
    EXPECT_EQ(wire::Base64Decode(encoded), std::string(plain)) << encoded;
  }
}

TEST(Base64, RoundTripsEveryByteValue) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  const std::string encoded = wire::Base64Encode(bytes);
  // Byte 249 starts a group of three, and its top six bits, 111110, are 62, written as '+': bytes
  // 249, 250, 251 become "+fr7".
  EXPECT_NE(encoded.find('+'), std::string::npos);  // the standard alphabet, not the URL one
  EXPECT_EQ(wire::Base64Decode(encoded), bytes);
}

TEST(Base64, RejectsMalformedText) {
  // Missing padding, a lone character whose 6 bits cannot fill a byte, spaces, URL-alphabet
  // characters and anything after the padding must give an empty optional, not a partial result.
  for (const char* bad :
       {"Zg=", "Zg", "Z===", "Zm9v YmFy", " Zm9v", "Zm=v", "Zm9-", "Zm9_", "=Zm9", "Zg==Zg=="}) {
    EXPECT_FALSE(wire::Base64Decode(bad).has_value()) << bad;
  }
}

TEST(Md5, MatchesRfc1321Vectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [plain, digest] : cases) EXPECT_EQ(wire::Md5Hex(plain), digest) << plain;
}

// Our digest and encoder against the system's crypto library for every length around the
// 64-byte block and the 56-byte padding limit, fed whole and split in two calls.
TEST(Md5, AgreesWithTheSystemLibraryAcrossBlockBoundaries) {
  std::string bytes;
  // bytes grows by one at the end of each pass, so here it holds exactly length bytes. With the
  // marker byte and the 8-byte length, 55 bytes fill one block (55 + 1 + 8 = 64) and 56 spill into
  // a second.
  for (int length = 0; length <= 200; ++length) {
    unsigned char digest[16];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
    static const char kHex[] = "0123456789abcdef";
    std::string expected;
    for (unsigned i = 0; i < size; ++i) expected += {kHex[digest[i] >> 4], kHex[digest[i] & 15]};
    EXPECT_EQ(wire::Md5Hex(bytes), expected) << length;
    // Despite its name this is a third: 200 bytes split into 66 and 134, and 192 put exactly one
    // full block in the first part.
    const std::size_t half = bytes.size() / 3;
    EXPECT_EQ(wire::SignRequest(bytes.substr(0, half), bytes.substr(half)), expected) << length;

    // EVP_EncodeBlock also writes a closing NUL that its return value leaves out: 4 input bytes
    // need 4 * 2 + 1 = 9, and the resize cuts that to 8.
    std::string encoded(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    encoded.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(wire::Base64Encode(bytes), encoded) << length;
    EXPECT_EQ(wire::Base64Decode(encoded), bytes) << length;
    // As 37 is odd, no byte value repeats within the 200 bytes tested.
    bytes += static_cast<char>(length * 37 + 11);
  }
}

TEST(Signature, IsTheDigestOfTextFollowedByKey) {
  // Text and key are joined with no separator.
  EXPECT_EQ(wire::SignRequest("message ", "digest"), wire::Md5Hex("message digest"));
  const std::string hash = wire::SignRequest("{\"a\":1}", "0123456789abcdef0123456789abcdef");
  EXPECT_TRUE(wire::SignatureMatches("{\"a\":1}", "0123456789abcdef0123456789abcdef", hash));

  std::string upper = hash;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(wire::SignatureMatches("{\"a\":1}", "0123456789abcdef0123456789abcdef", upper));

  std::string flipped = hash;
  // Changes only the last of the 32 digits, so a comparison that stops early would be caught.
  flipped[31] = flipped[31] == '0' ? '1' : '0';
  EXPECT_FALSE(wire::SignatureMatches("{\"a\":1}", "0123456789abcdef0123456789abcdef", flipped));
  EXPECT_FALSE(wire::SignatureMatches("{\"a\":2}", "0123456789abcdef0123456789abcdef", hash));
  EXPECT_FALSE(wire::SignatureMatches("{\"a\":1}", "another key", hash));
  EXPECT_FALSE(
      wire::SignatureMatches("{\"a\":1}", "0123456789abcdef0123456789abcdef", hash.substr(0, 31)));
  EXPECT_FALSE(wire::SignatureMatches("{\"a\":1}", "0123456789abcdef0123456789abcdef", ""));
}

}  // namespace
