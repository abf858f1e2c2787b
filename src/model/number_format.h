// The chip amount format shown to the player: digit groups of three separated by commas, no
// decimals, a leading minus sign for negatives ("1,234,567", "-5,000").
#pragma once

#include <string>

namespace VelModel {

std::string FormatN0(long long value);
// The same with its sign always written, for what a hand won or lost ("+150", "+0", "-100").
std::string FormatSignedN0(long long value);

}  // namespace VelModel
