/*
 * Writes values as JSON by walking them recursively into one growing string. Append acts on the
 * kind a value holds and leaves maps to AppendMap, which calls Append again for each member, while
 * AppendJsonString decodes UTF-8 and escapes it to ASCII. Members and items come out in stored
 * order.
 */
#include "wire/json_writer.h"

#include <cstdint>

namespace wire {

namespace {

// Writes exactly four digits, so the unit must be below 0x10000; higher bits would be dropped.
void AppendUnit(std::string& out, std::uint32_t unit) {
  static const char kHex[] = "0123456789abcdef";
  out += "\\u";
  out += kHex[(unit >> 12) & 0xf];
  out += kHex[(unit >> 8) & 0xf];
  out += kHex[(unit >> 4) & 0xf];
  out += kHex[unit & 0xf];
}

// Decodes one UTF-8 sequence at text[i]; returns the code point and advances i, or returns
// U+FFFD and skips one byte when the sequence is malformed, overlong or a surrogate.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  std::uint32_t cp = 0;
  std::uint32_t minimum = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xe0) == 0xc0) {
    // The minimum is the smallest code point that needs this length: C0 80 decodes to 0, below
    // 0x80, and so counts as overlong.
    length = 2, cp = lead & 0x1f, minimum = 0x80;
  } else if ((lead & 0xf0) == 0xe0) {
    length = 3, cp = lead & 0x0f, minimum = 0x800;
  } else if ((lead & 0xf8) == 0xf0) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    ++i;
    return 0xfffd;
  }
  // Checked before the loop reads ahead, so a sequence cut off by the end of the text is not read
  // past it.
  if (i + length > text.size()) {
    ++i;
    return 0xfffd;
  }
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char c = byte(i + k);
    if ((c & 0xc0) != 0x80) {
      // Skips the lead byte alone, so the byte that broke the sequence is read afresh: C3 followed
      // by 'A' gives U+FFFD, then 'A'.
      ++i;
      return 0xfffd;
    }
    cp = (cp << 6) | (c & 0x3f);
  }
  if (cp < minimum || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
    ++i;
    return 0xfffd;
  }
  i += length;
  return cp;
}

void Append(std::string& out, const Value& value);

void AppendMap(std::string& out, const Map& map) {
  out += '{';
  bool first = true;
  for (const auto& [key, member] : map) {
    if (!first) out += ", ";
    first = false;
    AppendJsonString(out, key);
    out += ':';
    Append(out, member);
  }
  out += '}';
}

void Append(std::string& out, const Value& value) {
  struct Visitor {
    std::string& out;
    void operator()(std::monostate) const { out += "null"; }
    void operator()(bool b) const { out += b ? "true" : "false"; }
    // Integers pass through double and fifteen digits, so 1234567890123456789 is written as
    // 1.23456789012346E+18.
    void operator()(std::int64_t i) const { out += FormatNumber(static_cast<double>(i)); }
    void operator()(double d) const { out += FormatNumber(d); }
    void operator()(const std::string& s) const { AppendJsonString(out, s); }
    void operator()(Date d) const { out += FormatNumber(SecondsSinceEpoch(d)); }
    void operator()(const List& list) const {
      out += '[';
      for (std::size_t k = 0; k < list.size(); ++k) {
        if (k) out += ", ";
        Append(out, list[k]);
      }
      out += ']';
    }
    void operator()(const Map& map) const { AppendMap(out, map); }
  };
  std::visit(Visitor{out}, value.storage());
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  std::size_t i = 0;
  while (i < text.size()) {
    const std::uint32_t cp = NextCodePoint(text, i);
    switch (cp) {
      // Here continue belongs to the while loop, so a short escape skips the general output below
      // the switch.
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\b': out += "\\b"; continue;
      case '\f': out += "\\f"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      default: break;
    }
    if (cp >= 32 && cp <= 126) {
      out += static_cast<char>(cp);
    } else if (cp < 0x10000) {
      AppendUnit(out, cp);
    } else {
      // U+1F600 gives v = 0xf600, so the two halves are 0xd83d and 0xde00.
      const std::uint32_t v = cp - 0x10000;
      AppendUnit(out, 0xd800 + (v >> 10));
      AppendUnit(out, 0xdc00 + (v & 0x3ff));
    }
  }
  out += '"';
}

std::string WriteJson(const Value& value) {
  std::string out;
  Append(out, value);
  return out;
}

// Writes the map directly; wrapping it in a Value first would copy it.
std::string WriteJson(const Map& map) {
  std::string out;
  AppendMap(out, map);
  return out;
}

}  // namespace wire
