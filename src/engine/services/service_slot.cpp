#include "engine/services/service_slot.h"

#include <mutex>
#include <vector>

namespace engine {

namespace {
struct Slots {
  std::mutex mutex;
  std::vector<std::function<void()>> removals;
};
// Made by the first slot, so it outlives every slot.
Slots& Registry() {
  static Slots slots;
  return slots;
}
}  // namespace

void detail::EnlistServiceSlot(std::function<void()> remove) {
  Slots& slots = Registry();
  const std::lock_guard lock(slots.mutex);
  slots.removals.push_back(std::move(remove));
}

void RemoveAllServices() {
  Slots& slots = Registry();
  std::size_t count = 0;
  {
    const std::lock_guard lock(slots.mutex);
    count = slots.removals.size();
  }
  // A service going may reach for another one, making its slot: that slot is enlisted at the
  // end and holds its stand-in already.
  for (std::size_t i = count; i-- > 0;) {
    std::function<void()> remove;
    {
      const std::lock_guard lock(slots.mutex);
      remove = slots.removals[i];
    }
    remove();
  }
}

}  // namespace engine
