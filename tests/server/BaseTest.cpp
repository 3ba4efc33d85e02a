// The server's small building blocks where a fault would be silent: strict base64, UTC periods.

#include "base/Base64.h"
#include "base/BoundedJson.h"
#include "base/UtcPeriods.h"

#include <gtest/gtest.h>

namespace {

TEST(Base64Test, RoundTripsAndRefusesWhatIsNotCanonical) {
    std::string all;
    for (int i = 0; i < 256; ++i) {
        all.push_back(static_cast<char>(i));
    }
    // Lengths 0 to 7 meet each padding form more than once, and the slices end at byte 249, so the
    // bytes are high ones that a signed char holds as negative.
    for (std::size_t length = 0; length < 8; ++length) {
        const std::string bytes = all.substr(250 - length, length);
        EXPECT_EQ(Base64::Decode(Base64::Encode(bytes)), bytes) << length;
    }
    EXPECT_EQ(Base64::Decode(Base64::Encode(all)), all);
    EXPECT_EQ(Base64::Encode("hello"), "aGVsbG8=");
    // "aGVsbG9=" differs from the encoding of "hello" just in the spare low bits: 8 is 111100 and
    // 9 is 111101, and those last two bits must be zero.
    for (const char* bad :
         {"a", "aGVsbG8", "aGVsbG8==", "aGV=bG8=", "aGVsbG9=", "aG-sbG8=", "====", "aGVsbA=x", "aGVsbG8=aGVs"}) {
        EXPECT_FALSE(Base64::Decode(bad)) << bad;
    }
}

TEST(UtcPeriodsTest, WeeksStartOnMondayAndDaysAtMidnight) {
    struct Case {
        std::int64_t at;
        std::int64_t day;
        std::int64_t week;
    };
    constexpr std::int64_t D = 86'400'000;
    const std::int64_t monday = 1'798'934'400'000 + D; // Monday 2027-01-04 00:00 UTC
    // The epoch was a Thursday, so its week began three days earlier, at -3 * D. For -1 the day is
    // -D: the division must round down, not towards zero.
    for (const Case& c : {Case{monday, monday, monday}, Case{monday - 1, monday - D, monday - 7 * D},
                          Case{monday + 6 * D + 5, monday + 6 * D, monday}, Case{0, 0, -3 * D}, Case{-1, -D, -3 * D}}) {
        EXPECT_EQ(UtcPeriods::Start(Period::Day, c.at), c.day) << c.at;
        EXPECT_EQ(UtcPeriods::Start(Period::Week, c.at), c.week) << c.at;
        EXPECT_EQ(UtcPeriods::Start(Period::All, c.at), 0);
    }
}

TEST(BoundedJsonTest, DepthIsBoundedOutsideStringsOnly) {
    EXPECT_TRUE(BoundedJson::Parse(R"({"a":"[[[[[[[[[[[[[[[[[[[[[[[["})"));
    // The escaped quote must not end the string, or the brackets after it would count as depth.
    EXPECT_TRUE(BoundedJson::Parse(R"({"a":"\"[[[[[[[[[[[[[[[[[[[[[[[["})"));
    EXPECT_TRUE(BoundedJson::Parse("[[[[[[[[1]]]]]]]]"));
    EXPECT_FALSE(BoundedJson::Parse("[[[[[[[[[1]]]]]]]]]"));
    EXPECT_FALSE(BoundedJson::Parse(std::string(100000, '[')));
    EXPECT_FALSE(BoundedJson::Parse("{\"a\":\"\xff\"}")) << "not UTF-8";
}

} // namespace
