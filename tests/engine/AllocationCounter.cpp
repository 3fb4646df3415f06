/*
 * Counts heap allocations per thread by replacing malloc, calloc, realloc, the aligned C
 * allocators and every operator new form, each forwarding to glibc's __libc_* functions after
 * noting the call. A counter's constructor zeroes and arms the calling thread's flag and its
 * destructor disarms it, so only allocations made on that thread while a counter lives are
 * counted. Releases go straight to __libc_free and are never counted. In sanitizer builds none of
 * the replacements are compiled and isAvailable reports false.
 */
#include "tests/engine/AllocationCounter.h"

#include <cerrno>
#include <cstdlib>
#include <new>

// GCC names a sanitizer build with these macros; clang 14 only through __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define FERROWIND_SANITIZER_OWNS_ALLOCATION 1
#endif
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(__SANITIZE_MEMORY__)                      \
    || defined(FERROWIND_SANITIZER_OWNS_ALLOCATION)
// The sanitizer run-time supplies its own allocation functions, so none are defined here and the
// count stays 0.
#define FERROWIND_COUNT_ALLOCATIONS 0
#else
#define FERROWIND_COUNT_ALLOCATIONS 1
#endif

namespace
{
// Plain thread-locals of the executable itself: the compiler reaches them without any
// call into the C library, so the allocation functions below may use them.
thread_local bool armed = false;
// Per thread, so other threads never add to it; each new counter zeroes it, which is why counters
// cannot nest.
thread_local std::size_t allocations = 0;

void noteAllocation() noexcept
{
    // Disarmed threads pass through uncounted.
    if (armed)
        ++allocations;
}
} // namespace

AllocationCounter::AllocationCounter() noexcept
{
    allocations = 0;
    armed = true;
}

// Only disarms; the count is left as it was.
AllocationCounter::~AllocationCounter() { armed = false; }

std::size_t AllocationCounter::getCount() const noexcept { return allocations; }

bool AllocationCounter::isAvailable() noexcept { return FERROWIND_COUNT_ALLOCATIONS != 0; }

#if FERROWIND_COUNT_ALLOCATIONS

// glibc's own entry points: the replacements below forward to them.
extern "C"
{
    // glibc's own allocators, which the replacements call so they never call themselves.
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void* __libc_valloc (std::size_t);
    void* __libc_pvalloc (std::size_t);
    void __libc_free (void*);
}

namespace
{
void* countedMalloc (std::size_t size) noexcept
{
    noteAllocation();
    return __libc_malloc (size);
}

void* countedMemalign (std::size_t alignment, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

void* throwingNew (std::size_t size)
{
    // A zero size becomes 1 so new always returns a distinct non-null pointer; a null result
    // becomes std::bad_alloc.
    if (auto* p = countedMalloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* throwingAlignedNew (std::size_t size, std::align_val_t alignment)
{
    if (auto* p = countedMemalign (static_cast<std::size_t> (alignment), size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}
} // namespace

extern "C"
{
    // Every C-level allocation lands here, including those made inside libraries, so they count
    // too.
    void* malloc (std::size_t size) noexcept { return countedMalloc (size); }

    void* calloc (std::size_t count, std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    // Counted even when it only resizes an existing block.
    void* realloc (void* p, std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_realloc (p, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept { return countedMemalign (alignment, size); }

    void* memalign (std::size_t alignment, std::size_t size) noexcept { return countedMemalign (alignment, size); }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
    {
        // POSIX requires EINVAL for an alignment that is zero, not a power of two, or not a
        // multiple of the pointer size. Example on 64-bit: 24 & 23 = 16, so 24 is rejected; 16
        // passes all three checks.
        if (alignment == 0 || (alignment & (alignment - 1)) != 0 || alignment % sizeof (void*) != 0)
            return EINVAL;

        auto* p = countedMemalign (alignment, size);

        if (p == nullptr)
            return ENOMEM;

        *result = p;
        return 0;
    }

    void* valloc (std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_valloc (size);
    }

    void* pvalloc (std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_pvalloc (size);
    }

    // Releases are not counted; the counter measures allocations only.
    void free (void* p) noexcept { __libc_free (p); }
}

void* operator new (std::size_t size) { return throwingNew (size); }
void* operator new[] (std::size_t size) { return throwingNew (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return countedMalloc (size == 0 ? 1 : size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return countedMalloc (size == 0 ? 1 : size); }
void* operator new (std::size_t size, std::align_val_t a) { return throwingAlignedNew (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return throwingAlignedNew (size, a); }

void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return countedMemalign (static_cast<std::size_t> (a), size == 0 ? 1 : size);
}

void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return countedMemalign (static_cast<std::size_t> (a), size == 0 ? 1 : size);
}

// Every delete form ignores size and alignment and hands the block to __libc_free, which frees
// what both __libc_malloc and __libc_memalign returned.
void operator delete (void* p) noexcept { __libc_free (p); }
void operator delete[] (void* p) noexcept { __libc_free (p); }
void operator delete (void* p, std::size_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::size_t) noexcept { __libc_free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { __libc_free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { __libc_free (p); }
void operator delete (void* p, std::align_val_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { __libc_free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { __libc_free (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { __libc_free (p); }

#endif
