// Which clients the per-address limits count together. An IPv4 address is one client; an
// IPv6 client is its /64, the block a single network gets (one machine may take any address
// in it), so that walking through it does not walk around the caps.
#pragma once

#include <string>
#include <string_view>

namespace server {

// "203.0.113.7" for itself and for "::ffff:203.0.113.7"; "2001:db8:1:2::/64" for any address
// of that /64. Text that is no address stays as it is.
std::string AddressGroup(std::string_view address);

}  // namespace server
