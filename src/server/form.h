// Percent-decoding of query strings and application/x-www-form-urlencoded bodies.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// '+' is a space and %XX a byte; nullopt for a malformed escape or more than `maxFields`.
std::optional<FormFields> ParseForm(std::string_view text, std::size_t maxFields = 64);
// The first field of that name, or nullptr.
const std::string* FindField(const FormFields& fields, std::string_view name);

}  // namespace server
