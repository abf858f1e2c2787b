/*
 * Counts open connections in total and by address group under one mutex. Admit raises both counts
 * and hands out a Slot, whose destructor calls Release to lower them again.
 */
#include "server/connection_limits.h"

#include "server/client_address.h"

namespace server {

ConnectionLimits::Verdict ConnectionLimits::Admit(const std::string& address,
                                                  std::unique_ptr<Slot>& slot) {
  std::string group = AddressGroup(address);
  {
    std::lock_guard lock(mutex_);
    if (open_ >= total_) return Verdict::TooMany;
    std::size_t& mine = byAddress_[group];
    if (mine >= perAddress_) {
      // With a cap of zero the lookup above has just created this entry; erasing it keeps refused
      // addresses from piling up.
      if (mine == 0) byAddress_.erase(group);
      return Verdict::TooManyFromAddress;
    }
    ++mine;
    ++open_;
  }
  slot = std::make_unique<Slot>(*this, address, std::move(group));
  return Verdict::Admitted;
}

void ConnectionLimits::Release(const std::string& group) {
  std::lock_guard lock(mutex_);
  --open_;
  const auto it = byAddress_.find(group);
  if (it != byAddress_.end() && --it->second == 0) byAddress_.erase(it);
}

void ConnectionLimits::SetTotal(std::size_t total) {
  std::lock_guard lock(mutex_);
  // Lowering the total closes nothing: Admit refuses until enough slots are released.
  total_ = total;
}

std::size_t ConnectionLimits::total() const {
  std::lock_guard lock(mutex_);
  return total_;
}

}  // namespace server
