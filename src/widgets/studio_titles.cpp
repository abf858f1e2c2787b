/*
 * Holds the fixed tables of titles and looks them up by enum value. Both lookups turn the 1-based
 * position into a 0-based index after a range check, so the tables must stay in the order of
 * VelGames.
 */
#include "widgets/studio_titles.h"

#include <array>

namespace VelScene {

namespace {
// A new title needs an entry here and in kNames, at the index one below its enum value, and both
// array sizes raised.
constexpr std::array<VelGameListing, 12> kListings{{
    {VelGames::OrvantaBlackjack, "Orvanta Blackjack", "com.orvantagames.blackjack"},
    {VelGames::QuillmoorSolitaire, "Quillmoor Solitaire", "com.orvantagames.solitaire"},
    {VelGames::TallowRoulette, "Tallow Roulette", "com.orvantagames.roulette"},
    {VelGames::BrindleBaccarat, "Brindle Baccarat", "com.orvantagames.baccarat"},
    {VelGames::CindervaleSlots, "Cindervale Slots", "com.orvantagames.slots"},
    {VelGames::HarrowgateHoldem, "Harrowgate Hold'em", "com.orvantagames.holdem"},
    {VelGames::MarrowMahjong, "Marrow Mahjong", "com.orvantagames.mahjong"},
    {VelGames::PellucidKeno, "Pellucid Keno", "com.orvantagames.keno"},
    {VelGames::SaltmarshSudoku, "Saltmarsh Sudoku", "com.orvantagames.sudoku"},
    {VelGames::WhinstoneCribbage, "Whinstone Cribbage", "com.orvantagames.cribbage"},
    {VelGames::FernholtBingo, "Fernholt Bingo", "com.orvantagames.bingo"},
    {VelGames::GlimmerdeepCraps, "Glimmerdeep Craps", "com.orvantagames.craps"},
}};

constexpr std::array<const char*, 12> kNames{
    "OrvantaBlackjack", "QuillmoorSolitaire", "TallowRoulette", "BrindleBaccarat",
    "CindervaleSlots",  "HarrowgateHoldem",   "MarrowMahjong",  "PellucidKeno",
    "SaltmarshSudoku",  "WhinstoneCribbage",  "FernholtBingo",  "GlimmerdeepCraps",
};
}  // namespace

const VelGameListing* FindGameListing(VelGames game) {
  const auto position = static_cast<std::int32_t>(game);
  // Rejects values cast from outside the enumeration, such as 0 or 13, before they become an
  // index; SaltmarshSudoku, 9, reads index 8.
  if (position < 1 || position > static_cast<std::int32_t>(kListings.size())) return nullptr;
  // Points into the static table, so the caller must not free it and may keep it.
  return &kListings[static_cast<std::size_t>(position - 1)];
}

const char* VelGamesName(VelGames game) {
  const auto position = static_cast<std::int32_t>(game);
  if (position < 1 || position > static_cast<std::int32_t>(kNames.size())) return "";
  return kNames[static_cast<std::size_t>(position - 1)];
}

}  // namespace VelScene
