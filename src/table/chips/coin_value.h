// The fourteen chip denominations; each member's value is the chip's worth.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace VelModel {

enum class VelCoinValue : std::int32_t {
  Five = 5,
  Fifty = 50,
  TwoHundred = 200,
  FiveHundred = 500,
  Thousand = 1000,
  TwoThousand = 2000,
  TenThousand = 10000,
  FiftyThousand = 50000,
  HundredThousand = 100000,
  TwoHundredThousand = 200000,
  FiveHundredThousand = 500000,
  Million = 1000000,
  TwoMillion = 2000000,
  TenMillion = 10000000,
};

inline constexpr std::array<VelCoinValue, 14> kAllCoinValues = {
    VelCoinValue::Five,
    VelCoinValue::Fifty,
    VelCoinValue::TwoHundred,
    VelCoinValue::FiveHundred,
    VelCoinValue::Thousand,
    VelCoinValue::TwoThousand,
    VelCoinValue::TenThousand,
    VelCoinValue::FiftyThousand,
    VelCoinValue::HundredThousand,
    VelCoinValue::TwoHundredThousand,
    VelCoinValue::FiveHundredThousand,
    VelCoinValue::Million,
    VelCoinValue::TwoMillion,
    VelCoinValue::TenMillion,
};

// The member name ("Five", ...); "" for a value outside the enumeration.
const char* VelCoinValueName(VelCoinValue value);
// The label printed on the chip ("5", "1K", "10M"); "" for any other value.
std::string VelCoinLabel(VelCoinValue value);

constexpr int ChipWorth(VelCoinValue value) {
  return static_cast<int>(value);
}

}  // namespace VelModel
