/*
 * Finds a request header by its exact lower-case name; the first match wins.
 */
#include "server/http_message.h"

namespace server {

const std::string* HttpRequest::Header(std::string_view lowerName) const {
  for (const auto& [name, value] : headers)
    if (name == lowerName) return &value;
  return nullptr;
}

}  // namespace server
