// The leaderboard wire's JSON text: the exact text the client signs, so its separators,
// escapes and number format are fixed and must not change.
#pragma once

#include <string>
#include <string_view>

#include "wire/value.h"

namespace wire {

// Maps as {"key":value, "key":value}, lists as [a, b]; texts escaped to printable ASCII;
// numbers through FormatNumber; dates as seconds since 1970 UTC; absent values as null.
std::string WriteJson(const Value& value);
std::string WriteJson(const Map& map);

// Appends the quoted, escaped form of a UTF-8 text. Characters outside 32..126 become \uXXXX
// (lowercase hex, UTF-16 units, so letters beyond the BMP become surrogate pairs); bytes that
// are not valid UTF-8 become \ufffd.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace wire
