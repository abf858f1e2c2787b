// How the browser store keeps one value in one local-storage item: "i:" and the decimal
// integer, "s:" and the text when it is UTF-8 without U+0000 (the page's strings hold nothing
// else), otherwise "x:" and the bytes in hexadecimal, so that no value comes back changed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine::web {

using StoredValue = std::variant<std::int32_t, std::string>;

std::string EncodeStoreItem(const StoredValue& value);
// nullopt for an item this store did not write.
std::optional<StoredValue> DecodeStoreItem(std::string_view item);

}  // namespace engine::web
