// Decimal text of floating-point numbers, the same on every platform: where the C++ library has
// floating-point std::to_chars/std::from_chars they do the work, elsewhere the portable versions
// below give the same texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Shortest text that reads back as the same double, fixed or scientific, whichever is shorter
// (fixed on a tie): 0.1 is "0.1", 100 is "100", 1e20 is "1e+20".
std::string ShortestText(double value);
// Shortest fixed-point text that reads back as the same float: 1.1f is "1.1".
std::string ShortestFixedText(float value);
// The whole text as a decimal number: an optional '-', digits with an optional point, an
// optional exponent; nothing else (no blanks, no '+', no hexadecimal).
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

// The portable versions, built on every platform so that they are tested against the library's.
namespace portable {
std::string ShortestText(double value);
std::string ShortestFixedText(float value);
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
}  // namespace portable

}  // namespace engine
