/*
 * Draws uniform integers from one generator per thread, seeded from the random device on first
 * use; Seed affects only the calling thread.
 */
#include "platform/engine/Random.h"

#include <random>
#include <utility>

namespace {
std::mt19937_64& Generator() {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    return generator;
}
} // namespace

int Random::Range(int minInclusive, int maxInclusive) {
    // Bounds may come in either order; the distribution requires min <= max.
    if (maxInclusive < minInclusive) {
        std::swap(minInclusive, maxInclusive);
    }
    std::uniform_int_distribution<int> distribution(minInclusive, maxInclusive);
    return distribution(Generator());
}

void Random::Seed(std::uint64_t seed) { Generator().seed(seed); }
