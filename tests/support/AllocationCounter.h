#pragma once
// Counts heap allocations: a test program that uses this replaces the global operator new in all
// its forms (plain, array, nothrow, aligned) with ones that count while counting is on.
#include <cstdint>

namespace lumo {

class TAllocationCount {
public:
    // Counting starts here and stops at Stop() or at the end of the object's life.
    TAllocationCount();
    ~TAllocationCount();
    TAllocationCount(const TAllocationCount&) = delete;
    TAllocationCount& operator=(const TAllocationCount&) = delete;

    // Allocations since the start; stops counting.
    uint64_t Stop();
};

} // namespace lumo
