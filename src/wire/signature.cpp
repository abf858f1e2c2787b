/*
 * Digests two texts as one run of bytes and renders the result as hex. Signing and checking share
 * the same helpers, so they agree on the order: JSON text first, then the key.
 */
#include "wire/signature.h"

#include "wire/md5.h"

namespace wire {

namespace {

// Two updates give the digest of a followed by b without building the joined string.
std::array<std::uint8_t, 16> Md5Of(std::string_view a, std::string_view b) {
  Md5 md5;
  md5.Update(a);
  md5.Update(b);
  return md5.Finish();
}

std::string Hex(const std::array<std::uint8_t, 16>& digest) {
  static const char kHex[] = "0123456789abcdef";
  std::string out(32, '0');
  for (int i = 0; i < 16; ++i) {
    out[2 * i] = kHex[digest[i] >> 4];
    out[2 * i + 1] = kHex[digest[i] & 0xf];
  }
  return out;
}

}  // namespace

std::string Md5Hex(std::string_view bytes) {
  return Hex(Md5Of(bytes, {}));
}

std::string SignRequest(std::string_view jsonText, std::string_view privateKey) {
  return Hex(Md5Of(jsonText, privateKey));
}

bool SignatureMatches(std::string_view jsonText, std::string_view privateKey,
                      std::string_view hash) {
  // The loop below reads 32 characters, so a shorter hash must stop here.
  if (hash.size() != 32) return false;
  const std::string expected = Hex(Md5Of(jsonText, privateKey));
  // Every digit is compared whatever the earlier ones were.
  unsigned difference = 0;
  for (std::size_t i = 0; i < 32; ++i) {
    const char c = hash[i];
    const char given = (c >= 'A' && c <= 'F') ? static_cast<char>(c - 'A' + 'a') : c;
    difference |= static_cast<unsigned char>(given ^ expected[i]);
  }
  return difference == 0;
}

}  // namespace wire
