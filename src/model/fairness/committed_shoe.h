// The committed shuffle: every hand's shoe is fixed by the game's secret seed, the player's own
// seed and the hand's number before the player acts, and anyone holding the three can shuffle
// it again (docs/fairness.md; docs/verify_shoe.py does it in a few lines).
//
//   key     = HMAC-SHA-256(secret seed, player seed's UTF-8 bytes + hand number, 8 bytes big-endian)
//   stream  = ChaCha20 under key, nonce of 12 zero bytes, block counter from 0
//   shoe    = the unshuffled shoe (VelDeck::UnshuffledShoe), then for i from 0 to n - 2: draw
//             j uniformly from [i, n) with the stream's next words, swap positions i and j
//
// A draw over a range of r values takes the stream's next 32-bit little-endian word w and
// answers i + w mod r, unless w lies at or above the largest multiple of r below 2^32: such a
// word is thrown away and the next one taken, so that every j is exactly as likely.
// The commitment shown before the deal is the SHA-256 of the secret seed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/card.h"
#include "model/fairness/chacha20.h"

namespace VelModel {

using VelSeed = std::array<std::uint8_t, 32>;

// What fixes one hand's shoe.
struct VelHandSeeds {
  VelSeed secret{};        // the game's, revealed after the hand
  std::string playerSeed;  // the player's, any text
  std::uint64_t handNumber = 0;

  friend bool operator==(const VelHandSeeds&, const VelHandSeeds&) = default;
};

// SHA-256 of the secret seed: shown before the deal, it binds the game to the secret.
VelSeed Commitment(const VelSeed& secret);
// The ChaCha20 key of the hand's stream.
ChaCha20::Key ShuffleKey(const VelHandSeeds& seeds);
// The hand's shoe of deckCount decks in dealing order; empty for a count below 1.
std::vector<VelCard> CommittedShoe(const VelHandSeeds& seeds, int deckCount);
// The same, shuffling shoe (an unshuffled shoe) in place.
void ShuffleCommitted(const VelHandSeeds& seeds, std::vector<VelCard>& shoe);

// A uniform draw from [0, range) (range at least 1) with the stream's next words, throwing
// away those at or above the largest multiple of range below 2^32.
std::uint32_t DrawBelow(ChaCha20& stream, std::uint32_t range);

// Lower-case hex, 64 characters.
std::string ToHex(const VelSeed& seed);
// 64 hex digits of either case; none for anything else.
std::optional<VelSeed> SeedFromHex(std::string_view hex);

}  // namespace VelModel
