#pragma once
// The game's uniform random integers. Seedable so that the simulator and tests can replay.

#include <cstdint>

class Random {
public:
    // A uniformly distributed integer in [minInclusive, maxInclusive].
    static int Range(int minInclusive, int maxInclusive);
    static void Seed(std::uint64_t seed);
};
