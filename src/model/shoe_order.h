// Test support: the scripted generator draws that make the shoe's next shuffle put chosen
// cards on top, so table tests can deal a known sequence.
//
// Usage: engine::Random::ScriptIntegers(*ShuffleDrawsFor(deck.Cards(), {ace, king})); then
// deck.Shuffle() deals the ace first and the king second. For the shuffle inside the
// constructor use ShuffleDrawsForNewShoe(deckCount, ...) before creating the shoe.
#pragma once

#include <optional>
#include <vector>

#include "model/card.h"

namespace VelModel {

// One draw per shuffle step (cards − 1 draws), so the script is used up by exactly one shuffle.
// The cards after the wanted ones stay in whatever order the swaps leave them. Empty when the
// shoe does not hold the wanted cards (a card it lacks, or more copies than it has).
std::optional<std::vector<int>> ShuffleDrawsFor(const std::vector<VelCard>& currentOrder,
                                                const std::vector<VelCard>& wantedTop);

// The same for the shuffle a new shoe of deckCount decks does when it is built.
std::optional<std::vector<int>> ShuffleDrawsForNewShoe(int deckCount,
                                                       const std::vector<VelCard>& wantedTop);

}  // namespace VelModel
