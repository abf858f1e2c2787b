// The table's city: it selects the chip denominations and the statistics record of a hand.
#pragma once

#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

namespace VelModel {

enum class VelCity : std::int32_t {
  LasVegas = 0,
  Singapore = 1,
  France = 2,
  London = 3,
  HongKong = 4,
  MonteCarlo = 5,
};

inline constexpr std::array<VelCity, 6> kAllCities = {
    VelCity::LasVegas, VelCity::Singapore, VelCity::France,
    VelCity::London,   VelCity::HongKong,  VelCity::MonteCarlo,
};

// The member name ("LasVegas", ...); "" for a value outside the enumeration. The member names
// double as the cities' display names.
constexpr const char* VelCityName(VelCity city) {
  switch (city) {
    case VelCity::LasVegas: return "LasVegas";
    case VelCity::Singapore: return "Singapore";
    case VelCity::France: return "France";
    case VelCity::London: return "London";
    case VelCity::HongKong: return "HongKong";
    case VelCity::MonteCarlo: return "MonteCarlo";
  }
  return "";
}

// The name as people write it: "MonteCarlo" becomes "Monte Carlo". A name that is no city's
// is spaced the same way.
inline std::string VelCitySpokenName(std::string_view name) {
  std::string spoken;
  for (char c : name) {
    if (std::isupper(static_cast<unsigned char>(c)) && !spoken.empty()) spoken += ' ';
    spoken += c;
  }
  return spoken;
}

// The name as a sign prints it: "MonteCarlo" becomes "MONTE CARLO".
inline std::string VelCityTitle(VelCity city) {
  std::string title = VelCitySpokenName(VelCityName(city));
  for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return title;
}

}  // namespace VelModel
