// The ChaCha20 stream cipher (RFC 8439: 32-byte key, 96-bit nonce, 32-bit block counter), read
// as a stream of 32-bit words or applied to bytes. Portable C++, the same on every platform.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace VelModel {

class ChaCha20 {
 public:
  using Key = std::array<std::uint8_t, 32>;
  using Nonce = std::array<std::uint8_t, 12>;
  using Block = std::array<std::uint32_t, 16>;

  ChaCha20(const Key& key, const Nonce& nonce, std::uint32_t counter = 0);

  // The key stream's block at a counter, as the function of RFC 8439 section 2.3 gives it.
  Block BlockAt(std::uint32_t counter) const;
  // The next word of the key stream: its next four bytes, little-endian.
  std::uint32_t NextWord() {
    if (used % 4 != 0) return UnalignedWord();
    if (used == kBlockBytes) Refill();
    const std::uint32_t word = block[used / 4];
    used += 4;
    return word;
  }
  // Encrypts or decrypts bytes in place, going on from where the stream stands.
  void Apply(std::span<std::uint8_t> bytes);

 private:
  static constexpr std::size_t kBlockBytes = 64;

  std::uint32_t NextByte();
  std::uint32_t UnalignedWord();
  void Refill();

  Block input;  // constants, key, counter, nonce
  Block block{};
  std::size_t used = kBlockBytes;  // bytes of block already given
};

}  // namespace VelModel
