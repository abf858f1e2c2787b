/*
 * Writes whole numbers with commas between groups of three digits, building them from the last
 * digit and reversing at the end.
 */
#include "model/number_format.h"

#include <algorithm>

namespace VelModel {

std::string FormatN0(long long value) {
  // Work on the unsigned magnitude: negating the smallest long long would overflow.
  unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value);
  std::string reversed;
  int digits = 0;
  // Runs at least once, so zero gives "0".
  do {
    // 20000 builds up as "000,02" before the reversal.
    if (digits > 0 && digits % 3 == 0) reversed.push_back(',');
    reversed.push_back(static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
    ++digits;
  } while (magnitude != 0);
  if (value < 0) reversed.push_back('-');
  std::reverse(reversed.begin(), reversed.end());
  return reversed;
}

// Zero counts as positive and reads "+0".
std::string FormatSignedN0(long long value) {
  return value < 0 ? FormatN0(value) : "+" + FormatN0(value);
}

}  // namespace VelModel
