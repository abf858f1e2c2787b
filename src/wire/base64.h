// Standard Base64 (RFC 4648, with padding) for the request's "data" field.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wire {

std::string Base64Encode(std::string_view bytes);
// Strict: the alphabet of RFC 4648 section 4 only, length a multiple of four, padding only
// at the end. nullopt for anything else.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace wire
