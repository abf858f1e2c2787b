// Counts the heap allocations of the whole process: linking allocation_counter.cpp into a
// benchmark replaces the global operator new, so a run can report its allocations per unit of
// work.
#pragma once

#include <cstdint>

namespace bench {

// Allocations made through operator new since the process started.
std::uint64_t AllocationCount();

}  // namespace bench
