/*
 * Adds each duration to process-wide atomics; Read copies these one by one, so a snapshot taken
 * during a Record may hold its count without its time.
 */
#include "store/SqlTiming.h"

namespace {

std::array<std::atomic<std::uint64_t>, SqlTiming::Bounds.size() + 1> counts{};
std::atomic<std::uint64_t> sumMicros{0};

} // namespace

void SqlTiming::Record(double seconds) {
    std::size_t bucket = 0;
    // Bounds are inclusive: 0.001 s stops at index 3, 2 s runs to the last.
    while (bucket < Bounds.size() && seconds > Bounds[bucket]) {
        ++bucket;
    }
    counts[bucket].fetch_add(1, std::memory_order_relaxed);
    sumMicros.fetch_add(static_cast<std::uint64_t>(seconds * 1e6), std::memory_order_relaxed);
}

SqlTiming::Snapshot SqlTiming::Read() {
    Snapshot snapshot;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        snapshot.counts[i] = counts[i].load(std::memory_order_relaxed);
    }
    snapshot.sumSeconds = static_cast<double>(sumMicros.load(std::memory_order_relaxed)) / 1e6;
    return snapshot;
}
