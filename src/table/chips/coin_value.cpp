/*
 * Turns a chip denomination into text through two separate switches, one for the enumerator's name
 * and one for the short label with K for thousands and M for millions. Neither switch has a
 * default case, so a compiler that warns about unhandled enumerators can point out a denomination
 * missing here. No state is kept, so calls can come in any order.
 */
#include "table/chips/coin_value.h"

namespace VelModel {

// Returns a string literal, so the pointer stays valid for the whole run and must not be freed.
const char* VelCoinValueName(VelCoinValue value) {
  switch (value) {
    case VelCoinValue::Five: return "Five";
    case VelCoinValue::Fifty: return "Fifty";
    case VelCoinValue::TwoHundred: return "TwoHundred";
    case VelCoinValue::FiveHundred: return "FiveHundred";
    case VelCoinValue::Thousand: return "Thousand";
    case VelCoinValue::TwoThousand: return "TwoThousand";
    case VelCoinValue::TenThousand: return "TenThousand";
    case VelCoinValue::FiftyThousand: return "FiftyThousand";
    case VelCoinValue::HundredThousand: return "HundredThousand";
    case VelCoinValue::TwoHundredThousand: return "TwoHundredThousand";
    case VelCoinValue::FiveHundredThousand: return "FiveHundredThousand";
    case VelCoinValue::Million: return "Million";
    case VelCoinValue::TwoMillion: return "TwoMillion";
    case VelCoinValue::TenMillion: return "TenMillion";
  }
  // Reached when a number cast to the enum matches no enumerator, such as 25.
  return "";
}

std::string VelCoinLabel(VelCoinValue value) {
  switch (value) {
    case VelCoinValue::Five: return "5";
    case VelCoinValue::Fifty: return "50";
    case VelCoinValue::TwoHundred: return "200";
    case VelCoinValue::FiveHundred: return "500";
    case VelCoinValue::Thousand: return "1K";
    case VelCoinValue::TwoThousand: return "2K";
    case VelCoinValue::TenThousand: return "10K";
    case VelCoinValue::FiftyThousand: return "50K";
    case VelCoinValue::HundredThousand: return "100K";
    case VelCoinValue::TwoHundredThousand: return "200K";
    case VelCoinValue::FiveHundredThousand: return "500K";
    case VelCoinValue::Million: return "1M";
    case VelCoinValue::TwoMillion: return "2M";
    case VelCoinValue::TenMillion: return "10M";
  }
  return "";
}

}  // namespace VelModel
