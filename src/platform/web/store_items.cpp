/*
 * Turns a stored integer or string into a tagged local-storage item and back. Encoding sends a
 * string through PlainText and falls back to hexadecimal when the text test fails. Decoding
 * chooses its branch by the two-character tag and gives nullopt when the number or the hexadecimal
 * after it is malformed.
 */
#include "platform/web/store_items.h"

#include <charconv>

namespace engine::web {

namespace {

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF) without NUL.
bool PlainText(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == 0) return false;
    if (c < 0x80) {
      ++i;
      continue;
    }
    // Continuation bytes (0x80 to 0xBF) cannot start a character, and 0xC0 and 0xC1 could only
    // start overlong forms, so both get length 0.
    const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (length == 0 || c > 0xF4 || i + length > text.size()) return false;
    // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for length 2, 3 or 4. E2 82
    // AC gives 0x2, then 0x82, then 0x20AC.
    std::uint32_t point = c & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = point << 6 | (next & 0x3F);
    }
    const std::uint32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(length);
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string EncodeStoreItem(const StoredValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return "i:" + std::to_string(*i);
  const std::string& text = std::get<std::string>(value);
  if (PlainText(text)) return "s:" + text;
  static const char kHex[] = "0123456789abcdef";
  std::string item = "x:";
  for (const char c : text) {
    item += kHex[static_cast<unsigned char>(c) >> 4];
    item += kHex[static_cast<unsigned char>(c) & 15];
  }
  return item;
}

std::optional<StoredValue> DecodeStoreItem(std::string_view item) {
  const std::string_view body = item.size() >= 2 ? item.substr(2) : std::string_view();
  if (item.starts_with("s:")) return std::string(body);
  if (item.starts_with("i:")) {
    std::int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    // The number must fill the whole body: "i:12a", "i:" and a value beyond 32 bits all fall
    // through to nullopt.
    if (ec == std::errc() && ptr == body.data() + body.size() && !body.empty()) return value;
  }
  if (item.starts_with("x:") && body.size() % 2 == 0) {
    std::string bytes;
    for (std::size_t i = 0; i < body.size(); i += 2) {
      const int high = HexDigit(body[i]), low = HexDigit(body[i + 1]);
      if (high < 0 || low < 0) return std::nullopt;
      bytes += static_cast<char>(high << 4 | low);
    }
    return bytes;
  }
  return std::nullopt;
}

}  // namespace engine::web
