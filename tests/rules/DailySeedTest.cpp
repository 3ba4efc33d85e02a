// The daily seed: fixed values the game and the server both rely on (computed apart from this
// code), and the UTC day boundaries, leap days and times before 1970.

#include "rules/DailySeed.h"

#include <gtest/gtest.h>

namespace {

TEST(DailySeed, DatesGiveTheAgreedSeeds) {
    struct Case {
        int year, month, day;
        std::uint64_t seed;
    };
    for (const Case& c : {Case{2027, 1, 3, 0x7f5097741f95758cULL}, Case{2024, 2, 29, 0x8e07bb2943919aa0ULL},
                          Case{1970, 1, 1, 0xe85169a4d5ef1367ULL}, Case{1969, 12, 31, 0x78be383f7c9591dcULL},
                          Case{2000, 3, 1, 0x53e2055a2caeae66ULL}}) {
        EXPECT_EQ(DailySeed(c.year, c.month, c.day), c.seed) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(DailySeed, UtcDayOfATime) {
    struct Case {
        std::int64_t unixSeconds;
        std::uint64_t seed;
    };
    for (const Case& c : {
             Case{0, DailySeed(1970, 1, 1)}, Case{-1, DailySeed(1969, 12, 31)}, Case{-86400, DailySeed(1969, 12, 31)},
             Case{-86401, DailySeed(1969, 12, 30)}, Case{86399, DailySeed(1970, 1, 1)},
             Case{86400, DailySeed(1970, 1, 2)}, Case{1799020799, DailySeed(2027, 1, 3)}, // 2027-01-03 23:59:59
             Case{1799020800, DailySeed(2027, 1, 4)},
             Case{1709164800, DailySeed(2024, 2, 29)}, // a leap day's first second
             Case{1709251199, DailySeed(2024, 2, 29)}, // and its last
             Case{1709251200, DailySeed(2024, 3, 1)}, Case{951782400, DailySeed(2000, 2, 29)}, // 2000 is a leap year
         }) {
        EXPECT_EQ(DailySeedForUtcDay(c.unixSeconds), c.seed) << c.unixSeconds;
    }
}

} // namespace
