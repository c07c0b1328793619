#pragma once
// Heap allocations made by the whole program so far (the program links allocation_counter.cpp).
#include <cstdint>

namespace farm::test {

uint64_t AllocationCount();

}  // namespace farm::test
