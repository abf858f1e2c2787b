/*
 * Reduces an address to the text under which it is counted, by parsing it as IPv6 and clearing the
 * host half.
 */
#include "server/client_address.h"

#include <arpa/inet.h>

#include <cstring>

namespace server {

std::string AddressGroup(std::string_view address) {
  const std::string text(address);
  in6_addr six{};
  if (::inet_pton(AF_INET6, text.c_str(), &six) != 1) return text;
  char out[INET6_ADDRSTRLEN] = {};
  if (IN6_IS_ADDR_V4MAPPED(&six)) {
    in_addr four{};
    std::memcpy(&four, six.s6_addr + 12, sizeof four);
    return ::inet_ntop(AF_INET, &four, out, sizeof out) ? std::string(out) : text;
  }
  // Clears the last 8 of 16 bytes: 2001:db8:1:2::7 becomes 2001:db8:1:2::/64.
  std::memset(six.s6_addr + 8, 0, 8);
  if (!::inet_ntop(AF_INET6, &six, out, sizeof out)) return text;
  return std::string(out) + "/64";
}

}  // namespace server
