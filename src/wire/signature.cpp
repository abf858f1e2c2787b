#include "wire/signature.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace wire {

namespace {

bool Md5Raw(std::string_view a, std::string_view b, unsigned char (&digest)[16]) {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  if (!ctx) return false;
  unsigned int length = 0;
  const bool ok = EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) == 1 &&
                  EVP_DigestUpdate(ctx, a.data(), a.size()) == 1 &&
                  EVP_DigestUpdate(ctx, b.data(), b.size()) == 1 &&
                  EVP_DigestFinal_ex(ctx, digest, &length) == 1 && length == 16;
  EVP_MD_CTX_free(ctx);
  return ok;
}

std::string Hex(const unsigned char (&digest)[16]) {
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
  unsigned char digest[16];
  if (!Md5Raw(bytes, {}, digest)) return {};
  return Hex(digest);
}

std::string SignRequest(std::string_view jsonText, std::string_view privateKey) {
  unsigned char digest[16];
  if (!Md5Raw(jsonText, privateKey, digest)) return {};
  return Hex(digest);
}

bool SignatureMatches(std::string_view jsonText, std::string_view privateKey,
                      std::string_view hash) {
  if (hash.size() != 32) return false;
  unsigned char digest[16];
  if (!Md5Raw(jsonText, privateKey, digest)) return false;
  const std::string expected = Hex(digest);
  char given[32];
  for (int i = 0; i < 32; ++i) {
    const char c = hash[i];
    given[i] = (c >= 'A' && c <= 'F') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return CRYPTO_memcmp(expected.data(), given, 32) == 0;
}

}  // namespace wire
