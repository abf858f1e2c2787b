// Bytes written as lower-case hex digits, two a byte, and read back: how seeds and texts that
// may hold any character are kept inside the player's records.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace VelModel {

std::string HexOf(std::span<const std::uint8_t> bytes);
std::string HexOf(std::string_view bytes);
// Hex digits of either case back to bytes; none for an odd length or any other character.
std::optional<std::string> BytesOfHex(std::string_view hex);

}  // namespace VelModel
