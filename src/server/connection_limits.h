// How many connections the service keeps at once, in all and per client address (an IPv6
// client by its /64, see AddressGroup), so that no one client can take every slot.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace server {

class ConnectionLimits {
 public:
  ConnectionLimits(std::size_t total, std::size_t perAddress)
      : total_(total), perAddress_(perAddress) {}
  ConnectionLimits(const ConnectionLimits&) = delete;
  ConnectionLimits& operator=(const ConnectionLimits&) = delete;

  // Holds one connection's place; gives it back when destroyed. Must not outlive the limits.
  class Slot {
   public:
    Slot(ConnectionLimits& limits, std::string address, std::string group)
        : limits_(&limits), address_(std::move(address)), group_(std::move(group)) {}
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    ~Slot() { limits_->Release(group_); }
    const std::string& address() const { return address_; }

   private:
    ConnectionLimits* limits_;
    std::string address_;
    std::string group_;  // what the per-address cap counts
  };

  enum class Verdict { Admitted, TooMany, TooManyFromAddress };
  // Admitted fills `slot`.
  Verdict Admit(const std::string& address, std::unique_ptr<Slot>& slot);
  void SetTotal(std::size_t total);
  std::size_t total() const;
  std::size_t perAddress() const { return perAddress_; }

 private:
  void Release(const std::string& group);

  mutable std::mutex mutex_;
  std::size_t total_;
  std::size_t perAddress_;
  std::size_t open_ = 0;
  std::unordered_map<std::string, std::size_t> byAddress_;
};

}  // namespace server
