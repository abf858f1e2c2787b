// The tables the lobby offers: a list shipped inside the game, which an operator may replace
// with a file of the same form. Every list is checked before it is used.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "menu/theme_data.h"
#include "model/city.h"

namespace VelModel {

struct VelTableOffer {
  VelCity city = VelCity::LasVegas;
  int minimumBet = 5;
  int maximumBet = 10000;
  int deckCount = 1;
  VelThemeIndex theme = VelThemeIndex::Green;

  bool operator==(const VelTableOffer&) const = default;
};

struct VelTableListResult {
  std::vector<VelTableOffer> tables;  // empty when the text was refused
  std::string error;                  // why it was refused: "table 3: ..."
};

// Reads a list: {"tables": [{"city": "LasVegas", "minimum": 5, "maximum": 500, "decks": 1,
// "felt": "Green"}, ...]}. Cities and felts go by their names. A list is refused as a whole
// when any table is wrong: an unknown city or felt, decks outside 1 to 8, a minimum below 1,
// a maximum below the minimum, or a minimum that the city's chips cannot make up exactly.
VelTableListResult ParseTableList(std::string_view jsonText);

// The list shipped with the game (always valid; the tests hold it to that).
std::string_view ShippedTableListText();

// The list in effect: the operator's file when one is given and readable and valid, else the
// shipped list. A file that is missing is normal; one that is unreadable or refused is logged
// as an error and the shipped list is used.
std::vector<VelTableOffer> LoadTableList(const std::optional<std::filesystem::path>& operatorFile);

// True when the amount is a sum of the chips (each usable any number of times).
bool AmountBuildableFrom(long long amount, const std::vector<int>& chips);

}  // namespace VelModel
