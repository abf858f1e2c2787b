/*
 * Generates the ChaCha20 key stream one 64-byte block at a time and gives it out by word or by
 * byte. Refill computes a block from input, whose word 12 is the counter of the next block, then
 * advances that counter and resets used. Word and byte reads share used as their position, so they
 * can be mixed on one stream.
 */
#include "model/fairness/chacha20.h"

namespace VelModel {

namespace {

constexpr std::uint32_t Rotl(std::uint32_t x, int n) {
  return (x << n) | (x >> (32 - n));
}

constexpr void QuarterRound(ChaCha20::Block& s, int a, int b, int c, int d) {
  s[a] += s[b];
  s[d] = Rotl(s[d] ^ s[a], 16);
  s[c] += s[d];
  s[b] = Rotl(s[b] ^ s[c], 12);
  s[a] += s[b];
  s[d] = Rotl(s[d] ^ s[a], 8);
  s[c] += s[d];
  s[b] = Rotl(s[b] ^ s[c], 7);
}

std::uint32_t LittleEndian(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

ChaCha20::ChaCha20(const Key& key, const Nonce& nonce, std::uint32_t counter) {
  // "expand 32-byte k"
  input[0] = 0x61707865;
  input[1] = 0x3320646e;
  input[2] = 0x79622d32;
  input[3] = 0x6b206574;
  for (std::size_t i = 0; i < 8; ++i) input[4 + i] = LittleEndian(key.data() + 4 * i);
  input[12] = counter;
  for (std::size_t i = 0; i < 3; ++i) input[13 + i] = LittleEndian(nonce.data() + 4 * i);
}

ChaCha20::Block ChaCha20::BlockAt(std::uint32_t counter) const {
  Block start = input;
  start[12] = counter;
  Block s = start;
  // Ten passes, each four column and four diagonal quarter rounds, make up the cipher's 20 rounds.
  for (int round = 0; round < 10; ++round) {
    QuarterRound(s, 0, 4, 8, 12);
    QuarterRound(s, 1, 5, 9, 13);
    QuarterRound(s, 2, 6, 10, 14);
    QuarterRound(s, 3, 7, 11, 15);
    QuarterRound(s, 0, 5, 10, 15);
    QuarterRound(s, 1, 6, 11, 12);
    QuarterRound(s, 2, 7, 8, 13);
    QuarterRound(s, 3, 4, 9, 14);
  }
  // Without adding the starting state, the rounds could be run backwards from the output to
  // recover the key.
  for (std::size_t i = 0; i < s.size(); ++i) s[i] += start[i];
  return s;
}

void ChaCha20::Refill() {
  block = BlockAt(input[12]);
  ++input[12];
  used = 0;
}

std::uint32_t ChaCha20::NextByte() {
  if (used == kBlockBytes) Refill();
  // Lowest byte first: used = 5 takes bits 8 to 15 of word 1.
  const std::uint32_t byte = (block[used / 4] >> (8 * (used % 4))) & 0xff;
  ++used;
  return byte;
}

// Needed when Apply has left used off a word boundary; going byte by byte lets a word span two
// blocks.
std::uint32_t ChaCha20::UnalignedWord() {
  std::uint32_t word = 0;
  for (int shift = 0; shift < 32; shift += 8) word |= NextByte() << shift;
  return word;
}

void ChaCha20::Apply(std::span<std::uint8_t> bytes) {
  for (std::uint8_t& byte : bytes) byte ^= static_cast<std::uint8_t>(NextByte());
}

}  // namespace VelModel
