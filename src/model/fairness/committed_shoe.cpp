/*
 * Turns a hand's seeds into a shoe order that can be recomputed exactly. ShuffleKey condenses the
 * seeds into a cipher key, and ShuffleCommitted lets that key's stream drive a Fisher-Yates
 * shuffle. The outcome also depends on the order the shoe arrives in, so both sides must start
 * from the unshuffled one.
 */
#include "model/fairness/committed_shoe.h"

#include <algorithm>
#include <utility>

#include "model/deck.h"
#include "model/fairness/sha256.h"
#include "model/hex.h"

namespace VelModel {

// The words at or above the largest multiple of range below 2^32 would favour the low values,
// so they are skipped.
std::uint32_t DrawBelow(ChaCha20& stream, std::uint32_t range) {
  constexpr std::uint64_t kWords = std::uint64_t{1} << 32;
  // For range 52 the limit is 4294967248, so the top 48 words are skipped. A power of two gives
  // 2^32 itself, which needs the 64-bit type.
  const std::uint64_t limit = kWords - kWords % range;
  for (;;) {
    const std::uint32_t word = stream.NextWord();
    if (word < limit) return word % range;
  }
}

VelSeed Commitment(const VelSeed& secret) {
  return Sha256Of(secret);
}

ChaCha20::Key ShuffleKey(const VelHandSeeds& seeds) {
  std::vector<std::uint8_t> message(seeds.playerSeed.begin(), seeds.playerSeed.end());
  // High byte first on any platform: hand 258 ends in the bytes 1, 2.
  for (int shift = 56; shift >= 0; shift -= 8)
    message.push_back(static_cast<std::uint8_t>(seeds.handNumber >> shift));
  return HmacSha256(seeds.secret, message);
}

void ShuffleCommitted(const VelHandSeeds& seeds, std::vector<VelCard>& shoe) {
  ChaCha20 stream(ShuffleKey(seeds), ChaCha20::Nonce{}, 0);
  const std::size_t n = shoe.size();
  // Written as i + 1 < n because n is unsigned and n - 1 would wrap on an empty shoe.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const std::size_t j = i + DrawBelow(stream, static_cast<std::uint32_t>(n - i));
    std::swap(shoe[i], shoe[j]);
  }
}

std::vector<VelCard> CommittedShoe(const VelHandSeeds& seeds, int deckCount) {
  std::vector<VelCard> shoe = VelDeck::UnshuffledShoe(deckCount);
  ShuffleCommitted(seeds, shoe);
  return shoe;
}

std::string ToHex(const VelSeed& seed) {
  return HexOf(seed);
}

std::optional<VelSeed> SeedFromHex(std::string_view hex) {
  const std::optional<std::string> bytes = BytesOfHex(hex);
  VelSeed seed;
  // The length must be checked before the copy, which writes into a fixed 32-byte array.
  if (!bytes || bytes->size() != seed.size()) return std::nullopt;
  std::copy(bytes->begin(), bytes->end(), seed.begin());
  return seed;
}

}  // namespace VelModel
