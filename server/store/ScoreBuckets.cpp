/*
 * Packs a score's bit width and the eight bits after its leading one into one ordered range
 * number, and turns that number back into the range's top score.
 */
#include "store/ScoreBuckets.h"

#include <bit>

std::int64_t ScoreBuckets::Of(std::int64_t score) {
    if (score < 256) {
        return score < 0 ? 0 : score;
    }
    // Score 1000 has width 10 and mantissa 244, so its range is 2804, which ends at 1001.
    const auto width = static_cast<int>(std::bit_width(static_cast<std::uint64_t>(score))); // 9 or more
    const std::int64_t mantissa = (score >> (width - 9)) & 0xff;
    return std::int64_t{width} * 256 + mantissa;
}

std::int64_t ScoreBuckets::Highest(std::int64_t bucket) {
    if (bucket < 256) {
        return bucket;
    }
    const std::int64_t width = bucket / 256;
    const std::int64_t mantissa = bucket % 256;
    const std::int64_t low = (256 + mantissa) << (width - 9);
    return low + (std::int64_t{1} << (width - 9)) - 1;
}
