/*
 * Converts bytes to padded Base64 and back, 24 bits at a time: three bytes on one side, four
 * sextets on the other. Both directions finish the short last group in a separate step. Decoding
 * gives up with nullopt at the first broken rule, so no partial result leaves it.
 */
#include "wire/base64.h"

#include <cstdint>

namespace wire {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The six bits a character stands for, -1 for anything outside the alphabet.
int SextetOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give 4 * (6 / 3) = 8 characters.
  out.reserve(4 * ((bytes.size() + 2) / 3));
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group = std::uint32_t{static_cast<unsigned char>(bytes[i])} << 16 |
                                std::uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8 |
                                static_cast<unsigned char>(bytes[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out += kAlphabet[(group >> shift) & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    std::uint32_t group = std::uint32_t{static_cast<unsigned char>(bytes[i])} << 16;
    if (rest == 2) group |= std::uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8;
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    // A single left byte 'M' (0x4d) gives sextets 19 and 16, hence "TQ==".
    out += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  if (text.size() > (std::size_t{1} << 30)) return std::nullopt;
  std::size_t padding = 0;
  // A non-empty text has at least four characters here, so size() - 2 cannot wrap.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  std::string out;
  out.reserve(3 * (text.size() / 4));
  std::uint32_t group = 0;
  int sextets = 0;
  for (std::size_t i = 0; i < text.size() - padding; ++i) {
    const int value = SextetOf(text[i]);
    if (value < 0) return std::nullopt;  // also '=' anywhere but at the end
    group = group << 6 | static_cast<std::uint32_t>(value);
    if (++sextets == 4) {
      out += static_cast<char>((group >> 16) & 0xff);
      out += static_cast<char>((group >> 8) & 0xff);
      out += static_cast<char>(group & 0xff);
      group = 0;
      sextets = 0;
    }
  }
  // Bits left over below the last byte are ignored, as decoders commonly do.
  if (padding == 2) {  // "xx==": one byte
    // Two sextets hold 12 bits; the byte is the upper 8 of them.
    out += static_cast<char>((group >> 4) & 0xff);
  } else if (padding == 1) {  // "xxx=": two bytes
    // Three sextets hold 18 bits; shifts of 10 and 2 pick out the two bytes above the lowest 2
    // bits.
    out += static_cast<char>((group >> 10) & 0xff);
    out += static_cast<char>((group >> 2) & 0xff);
  }
  return out;
}

}  // namespace wire
