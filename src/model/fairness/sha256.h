// SHA-256 (FIPS 180-4) and HMAC-SHA-256 (RFC 2104) in portable C++, so that the shuffle and its
// commitment are the same code in the desktop game, in the browser and in the verifier.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace VelModel {

using Sha256Digest = std::array<std::uint8_t, 32>;

class Sha256 {
 public:
  static constexpr std::size_t kBlockSize = 64;

  Sha256();
  void Update(std::span<const std::uint8_t> bytes);
  void Update(std::string_view bytes);
  // The digest of everything given so far; the object is spent afterwards.
  Sha256Digest Finish();

 private:
  void Block(const std::uint8_t* block);

  std::array<std::uint32_t, 8> state;
  std::uint64_t length = 0;  // bytes given
  std::array<std::uint8_t, kBlockSize> buffer{};
  std::size_t buffered = 0;
};

Sha256Digest Sha256Of(std::span<const std::uint8_t> bytes);

// HMAC-SHA-256 of message under key (a key longer than a block is hashed first, as RFC 2104 says).
Sha256Digest HmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message);

}  // namespace VelModel
