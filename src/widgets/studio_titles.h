// The twelve titles of our studio that cross-promotion buttons stand for, with their Google
// Play package identifiers. Position 1 is this game.
#pragma once

#include <cstdint>

namespace VelScene {

// Each value is the title's position in the list, from 1.
enum class VelGames : std::int32_t {
  OrvantaBlackjack = 1,
  QuillmoorSolitaire = 2,
  TallowRoulette = 3,
  BrindleBaccarat = 4,
  CindervaleSlots = 5,
  HarrowgateHoldem = 6,
  MarrowMahjong = 7,
  PellucidKeno = 8,
  SaltmarshSudoku = 9,
  WhinstoneCribbage = 10,
  FernholtBingo = 11,
  GlimmerdeepCraps = 12,
};

// "OrvantaBlackjack", ...; "" for a value outside the enumeration.
const char* VelGamesName(VelGames game);

struct VelGameListing {
  VelGames game;
  const char* title;    // as the store shows it
  const char* package;  // Google Play package identifier
};

// The title's listing; nullptr for a position outside the list.
const VelGameListing* FindGameListing(VelGames game);

}  // namespace VelScene
