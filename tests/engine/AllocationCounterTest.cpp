#include "tests/engine/AllocationCounter.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdlib>
#include <memory>
#include <thread>

// The real-time tests prove "no allocation" by a count of zero; these make sure the
// count would not be zero if an allocation did happen.

namespace
{
// Keeps the compiler from removing an allocation whose result is never used.
void* volatile sink = nullptr;
} // namespace

TEST (AllocationCounter, SeesNewMallocAndJuceBuffersOnItsThread)
{
    if (! AllocationCounter::isAvailable())
        GTEST_SKIP() << "the sanitizer run-time owns the allocation functions";

    AllocationCounter counter;

    auto object = std::make_unique<double>();
    sink = object.get();
    sink = std::malloc (64);
    std::free (sink);
    juce::AudioBuffer<float> buffer (2, 512);

    EXPECT_GE (counter.getCount(), 3u);
}

TEST (AllocationCounter, IgnoresAllocationsOnOtherThreads)
{
    if (! AllocationCounter::isAvailable())
        GTEST_SKIP() << "the sanitizer run-time owns the allocation functions";

    // Starting a thread allocates on the starting thread as well, so compare against an
    // idle thread: the allocation inside the busy one must not add to the count.
    auto countWhileRunning = [] (auto threadBody)
    {
        AllocationCounter counter;
        std::thread (threadBody).join();
        return counter.getCount();
    };

    countWhileRunning ([] {}); // the first thread of a process sets up more than later ones
    const auto idle = countWhileRunning ([] {});
    const auto busy = countWhileRunning ([] { sink = std::make_unique<int>().get(); });

    EXPECT_EQ (busy, idle);
}
