// The felt themes a table can be played on: their indices and what one theme holds.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace VelModel {

enum class VelThemeIndex : std::int32_t {
  Green = 0,
  Red = 1,
  Blue = 2,
  Pink = 3,
  Orange = 4,
  Purple = 5
};

inline constexpr std::array<VelThemeIndex, 6> kAllThemes = {
    VelThemeIndex::Green, VelThemeIndex::Red,    VelThemeIndex::Blue,
    VelThemeIndex::Pink,  VelThemeIndex::Orange, VelThemeIndex::Purple,
};

// "Green" ... "Purple"; "" for a value outside the enumeration.
const char* VelThemeIndexName(VelThemeIndex index);

struct VelThemeData {
  std::string Name;
  // Picture path of the felt; empty when the theme has none.
  std::string TableSprite;

  bool operator==(const VelThemeData&) const = default;
};

}  // namespace VelModel
