/*
 * Turns floating-point numbers into their shortest text and parses such text back, in two
 * implementations chosen by the preprocessor. Under Emscripten the public functions forward to the
 * portable ones, built on snprintf and strtod; elsewhere they use std::to_chars and
 * std::from_chars. Portable writing finds the digits and exponent once and then lays them out as
 * fixed or scientific text, with zero, infinity and NaN handled beforehand. Portable parsing
 * checks the grammar first, because strtod accepts more than is wanted.
 */
#include "engine/io/number_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace portable {

namespace {

// Digits and decimal exponent of the shortest scientific text that reads back as the value
// (value = d.ddd x 10^exponent), found by trying precisions from 1 digit up.
template <class Number>
void ShortestDigits(Number value, std::string& digits, int& exponent) {
  char buffer[64];
  // 17 significant digits identify any double, so a finite value leaves the loop with digits that
  // read back. 0.1 stops at the first try, "1e-01", giving digits "1" and exponent -1.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
    Number back;
    // A float must be read back as a float: 1.1f then stops at two digits, while its exact double
    // value would need many more.
    if constexpr (sizeof(Number) == sizeof(float))
      back = std::strtof(buffer, nullptr);
    else
      back = std::strtod(buffer, nullptr);
    if (back == value) break;
  }
  // buffer: "-d.ddde+XX" or "de+XX"
  const char* p = buffer;
  if (*p == '-') ++p;
  digits.clear();
  for (; *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// A whole number too long for its shortest digits is written with its exact digits, as the
// C++ library does: 2^64 is "18446744073709551616", not "18446744073709552000".
std::string FixedFrom(double value, const std::string& digits, int exponent) {
  const int count = static_cast<int>(digits.size());
  // Digits "125" with exponent -2 get one zero after the point: "0.0125".
  if (exponent < 0)
    return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  // No digit falls behind the point here: "15" with exponent 3 is 1500. The sign is dropped
  // because the callers add it, and the buffer holds the 309 digits of the largest double.
  if (count <= exponent + 1) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(value));
    return buffer;
  }
  // Digits "125" with exponent 1 split after two digits into "12.5".
  return digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
         digits.substr(static_cast<std::size_t>(exponent + 1));
}

std::string ScientificFrom(const std::string& digits, int exponent) {
  std::string text(1, digits[0]);
  if (digits.size() > 1) text += "." + digits.substr(1);
  const int magnitude = std::abs(exponent);
  text += exponent < 0 ? "e-" : "e+";
  // The exponent has at least two digits, as in "1.5e-07".
  if (magnitude < 10) text += '0';
  return text + std::to_string(magnitude);
}

// Takes only the values the digit search is not given. Negative zero compares equal to zero, so
// its sign has to come from signbit.
template <class Number>
std::string SpecialText(Number value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  return std::signbit(value) ? "-0" : "0";
}

bool IsDecimal(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  // Counted across both sides of the point, so "5." and ".5" pass while "." and "-" fail.
  std::size_t mantissaDigits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++mantissaDigits;
  if (i < text.size() && text[i] == '.')
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++mantissaDigits;
  if (mantissaDigits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == text.size();
}

template <class Number>
std::optional<Number> Parse(std::string_view text) {
  if (!IsDecimal(text)) return std::nullopt;
  const std::string copy(text);  // strtod needs the terminating zero
  // Cleared first because strtod sets errno on a range error but never resets it; "1e999" then
  // gives infinity with ERANGE and is refused.
  errno = 0;
  Number value;
  if constexpr (sizeof(Number) == sizeof(float))
    value = std::strtof(copy.c_str(), nullptr);
  else
    value = std::strtod(copy.c_str(), nullptr);
  // Out of range is an error, as for std::from_chars; underflow to a tiny or zero value is not.
  if (errno == ERANGE && std::isinf(value)) return std::nullopt;
  return value;
}

}  // namespace

std::string ShortestText(double value) {
  if (!std::isfinite(value) || value == 0) return SpecialText(value);
  std::string digits;
  int exponent = 0;
  ShortestDigits(value, digits, exponent);
  const std::string fixed = FixedFrom(value, digits, exponent);
  const std::string scientific = ScientificFrom(digits, exponent);
  // 10000 ties with "1e+04" at five characters and stays fixed, while 100000 becomes "1e+05".
  return (value < 0 ? "-" : "") + (scientific.size() < fixed.size() ? scientific : fixed);
}

std::string ShortestFixedText(float value) {
  if (!std::isfinite(value) || value == 0) return SpecialText(value);
  std::string digits;
  int exponent = 0;
  ShortestDigits(value, digits, exponent);
  return (value < 0 ? "-" : "") + FixedFrom(value, digits, exponent);
}

std::optional<double> ParseDouble(std::string_view text) {
  return Parse<double>(text);
}
std::optional<float> ParseFloat(std::string_view text) {
  return Parse<float>(text);
}

}  // namespace portable

#if !defined(__EMSCRIPTEN__)

namespace {

template <class Number>
std::optional<Number> LibraryParse(std::string_view text) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so "12abc" is refused by the end check
  // and an out-of-range number by the error code.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

template <class Number>
std::string LibraryText(Number value, std::chars_format format) {
  // Far longer than any float's shortest fixed text, so the result's error code is not examined.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string ShortestText(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}
std::string ShortestFixedText(float value) {
  return LibraryText(value, std::chars_format::fixed);
}
std::optional<double> ParseDouble(std::string_view text) {
  return LibraryParse<double>(text);
}
std::optional<float> ParseFloat(std::string_view text) {
  return LibraryParse<float>(text);
}

#else

// The calls below need the portable:: prefix; without it each function would call itself.
std::string ShortestText(double value) {
  return portable::ShortestText(value);
}
std::string ShortestFixedText(float value) {
  return portable::ShortestFixedText(value);
}
std::optional<double> ParseDouble(std::string_view text) {
  return portable::ParseDouble(text);
}
std::optional<float> ParseFloat(std::string_view text) {
  return portable::ParseFloat(text);
}

#endif

}  // namespace engine
