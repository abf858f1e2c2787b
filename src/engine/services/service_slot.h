// The registry of installed services. Each service interface keeps its installed instance in a
// ServiceSlot, which holds the interface's stand-in (a service that does nothing, or keeps things
// in memory) until a platform installs a real one; every slot in use is listed here, so that one
// call puts all of them back.
#pragma once

#include <functional>
#include <memory>

namespace engine {

// Puts every service back to its stand-in, the slot made last first (the order in which the end
// of the process would destroy them). For the end of a run and the tests' fresh state.
void RemoveAllServices();

namespace detail {
void EnlistServiceSlot(std::function<void()> remove);
}  // namespace detail

template <class Interface>
class ServiceSlot {
 public:
  using MakeStandIn = std::unique_ptr<Interface> (*)();
  explicit ServiceSlot(MakeStandIn standIn) : standIn_(standIn), service_(standIn()) {
    detail::EnlistServiceSlot([this] { Install(nullptr); });
  }
  ServiceSlot(const ServiceSlot&) = delete;
  ServiceSlot& operator=(const ServiceSlot&) = delete;

  Interface& Get() const { return *service_; }
  // nullptr puts the stand-in back. The service it replaces goes after the new one is in place.
  void Install(std::unique_ptr<Interface> service) {
    service_ = service ? std::move(service) : standIn_();
  }

 private:
  MakeStandIn standIn_;
  std::unique_ptr<Interface> service_;
};

// The stand-in of a slot as a type of its own: ServiceSlot<Share> slot(StandIn<Share, NoShare>).
template <class Interface, class Type>
std::unique_ptr<Interface> StandIn() {
  return std::make_unique<Type>();
}

}  // namespace engine
