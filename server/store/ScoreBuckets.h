#pragma once
// Ranges of scores whose entries the store counts per board, so that a player's rank and a
// board's size come from a few hundred counters plus the entries of one range instead of a
// count over every entry ahead (a million on a big board). Scores below 256 have a range each;
// above, a range is 1/256 of its power of two, so ranges stay few however large scores grow and
// narrow where scores are dense.

#include <cstdint>

class ScoreBuckets {
public:
    // The range holding `score` (>= 0); larger scores have larger or equal ranges.
    static std::int64_t Of(std::int64_t score);
    // The highest score in `bucket`.
    static std::int64_t Highest(std::int64_t bucket);
};
