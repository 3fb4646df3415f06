#pragma once

#include <cstddef>

/** Counts the heap allocations that the current thread makes while the counter is alive.

    The test program replaces the global allocation functions (operator new in all its
    forms and the C allocation functions) with ones that forward to the C library and,
    when a counter is armed on the calling thread, count the call. Other threads and
    code outside a counter's lifetime are not counted, so the replacement is harmless to
    every other test in the program.

    Counters do not nest: create one around the code under test, read it, destroy it.
*/
class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter();

    std::size_t getCount() const noexcept;

    /** False in sanitizer builds, whose run-time library owns the allocation functions:
        the counter then always reads 0 and tests that need it should be skipped. */
    static bool isAvailable() noexcept;

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;
};
