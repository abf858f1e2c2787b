// The per-address limits count an IPv6 client by its /64: one machine may take any address
// of its block, and walked around the caps by doing so.
#include "server/client_address.h"

#include <gtest/gtest.h>

#include "server/connection_limits.h"
#include "server/rate_limiter.h"

namespace {

TEST(AddressGroup, IsTheIpv4AddressOrTheIpv6Slash64) {
  const std::pair<const char*, const char*> cases[] = {
      {"203.0.113.7", "203.0.113.7"},
      {"::ffff:203.0.113.7", "203.0.113.7"},
      {"2001:db8:1:2:aaaa:bbbb:cccc:dddd", "2001:db8:1:2::/64"},
      {"2001:db8:1:2::1", "2001:db8:1:2::/64"},
      {"::1", "::/64"},
      {"not an address", "not an address"},
  };
  for (const auto& [address, group] : cases) EXPECT_EQ(server::AddressGroup(address), group);
}

TEST(AddressGroup, ConnectionCapAndRateCountOneSlash64AsOneClient) {
  server::ConnectionLimits limits(100, 2);
  std::unique_ptr<server::ConnectionLimits::Slot> a, b, c, other;
  EXPECT_EQ(limits.Admit("2001:db8:1:2::1", a), server::ConnectionLimits::Verdict::Admitted);
  EXPECT_EQ(limits.Admit("2001:db8:1:2::2", b), server::ConnectionLimits::Verdict::Admitted);
  EXPECT_EQ(limits.Admit("2001:db8:1:2:ffff::3", c),
            server::ConnectionLimits::Verdict::TooManyFromAddress);
  EXPECT_EQ(limits.Admit("2001:db8:1:3::1", other), server::ConnectionLimits::Verdict::Admitted);
  EXPECT_EQ(a->address(), "2001:db8:1:2::1");  // the log still names the address itself
  a.reset();
  EXPECT_EQ(limits.Admit("2001:db8:1:2:ffff::3", c), server::ConnectionLimits::Verdict::Admitted);

  server::RateLimiter rate(1, 1);
  const auto now = server::RateLimiter::Clock::now();
  EXPECT_EQ(rate.Admit("2001:db8:1:2::1", now), server::RateLimiter::Verdict::Allowed);
  EXPECT_NE(rate.Admit("2001:db8:1:2::99", now), server::RateLimiter::Verdict::Allowed);
  EXPECT_EQ(rate.Admit("2001:db8:1:3::1", now), server::RateLimiter::Verdict::Allowed);
}

}  // namespace
