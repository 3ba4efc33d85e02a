// The JSON of the cloud saved games: member names and order, round trips, and what a payload
// from outside may hold.

#include "online/CloudPayload.h"

#include "online/CloudSave.h"
#include "state/TextTable.h"

#include <gtest/gtest.h>

#include <limits>
#include <regex>
#include <string>

namespace {

// The whole text is compared, so a member that is renamed, moved, added or dropped fails here even
// where reading would still work.
TEST(CloudPayload, MembersInDeclarationOrderAndNothingElse) {
    // The flags alternate and the two integers differ, so swapping two neighbouring members
    // changes the text.
    PlaySettingStru settings{true, false, true, false, true, 1, 2};
    EXPECT_EQ(CloudPayload::Write(settings),
              R"({"FirstGame":true,"TestMode":false,"IsGameCompleted":true,"IsTutorialMode":false,)"
              R"("IsUseTurningFource":true,"LangSelect":1,"JoyPos":2})");

    // The text keeps the field types apart: the double 77 comes out as 77.0, the integer 11
    // without a fraction.
    GamePlayInfoS totals;
    totals.Score_ = 4321.5;
    totals.RescueTot_ = 77;
    totals.MaxValue_ = 11;
    totals.NextValue1_ = -1;
    totals.NextValue2_ = 3;
    totals.ItemUse1_ = 99;
    totals.ItemUse2_ = 4;
    totals.ItemUse3_ = 0;
    totals.ItemUse4_ = 1;
    totals.PlayRescueCount_ = std::vector<double>{1, 2.5};
    EXPECT_EQ(CloudPayload::Write(totals),
              R"({"Score_":4321.5,"RescueTot_":77.0,"MaxValue_":11,"NextValue1_":-1,"NextValue2_":3,)"
              R"("ItemUse1_":99,"ItemUse2_":4,"ItemUse3_":0,"ItemUse4_":1,"PlayRescueCount_":[1.0,2.5]})");
    // An absent array is written as an empty one. Reading that back gives a 23-entry array, so
    // "absent" does not survive a round trip.
    totals.PlayRescueCount_.reset();
    EXPECT_NE(CloudPayload::Write(totals).find(R"("PlayRescueCount_":[])"), std::string::npos);

    // The row is given a date, yet the expected text has no member for it.
    GameRankInfo row(40, 12345.4, 11, true, DateTime{637000000000000000, DateTimeKind::Local});
    EXPECT_EQ(CloudPayload::Write(row), R"({"RescueCnt":40.0,"Score":12345.4,"MaxValue_":11,"CurrPlay":true})");
}

TEST(CloudPayload, WhatIsWrittenReadsBackAndTheDateBecomesTheEarliest) {
    PlaySettingStru settings{false, true, false, true, false, 0, 7};
    EXPECT_EQ(CloudPayload::ReadPlaySetting(CloudPayload::Write(settings)), settings);

    GamePlayInfoS totals;
    // Near 1e15 neighbouring doubles lie 0.125 apart, so the quarter is held exactly, but a writer
    // limited to 15 digits would lose it. The 0.1 below likewise needs the full round-trip
    // precision.
    totals.Score_ = 1e15 + 0.25;
    totals.RescueTot_ = 0.1;
    // 23 is the top of the accepted range, as 24 is rejected further down; -1 is likewise the
    // lowest next value. The item count of -5 shows that a negative stock is read back as it is.
    totals.MaxValue_ = 23;
    totals.NextValue1_ = -1;
    totals.ItemUse3_ = -5;
    totals.PlayRescueCount_ = std::vector<double>(23, 0.0);
    (*totals.PlayRescueCount_)[22] = 3;
    EXPECT_EQ(CloudPayload::ReadGamePlayInfo(CloudPayload::Write(totals)), totals);

    GameRankInfo row(5, 980, 8, false, DateTime{637000000000000000, DateTimeKind::Local});
    // Compared field by field, since the date is lost on the way and the row cannot equal the one
    // written.
    GameRankInfo read = CloudPayload::ReadRankInfo(CloudPayload::Write(row));
    EXPECT_EQ(read.Score, 980);
    EXPECT_EQ(read.MaxValue_, 8);
    EXPECT_EQ(read.WDate, DateTime{});
}

// A damaged local file can hold NaN or infinity; JSON cannot, so such a record is not written.
TEST(CloudPayload, ANumberJsonCannotHoldStopsTheWrite) {
    // NaN is listed beside both infinities because every ordered comparison with it is false, so a
    // plain range check would let it through.
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    for (const double value : bad) {
        SCOPED_TRACE(value);
        GamePlayInfoS totals;
        totals.Score_ = value;
        EXPECT_THROW(CloudPayload::Write(totals), CloudPayloadError);
        // Back to a finite score, so that the next throw can only come from the array entry.
        totals.Score_ = 1;
        totals.PlayRescueCount_ = std::vector<double>(23, 0.0);
        (*totals.PlayRescueCount_)[4] = value;
        EXPECT_THROW(CloudPayload::Write(totals), CloudPayloadError);
        // Here the bad value is the rescue count; the score is finite.
        GameRankInfo row(value, 980, 8, false, DateTime{});
        EXPECT_THROW(CloudPayload::Write(row), CloudPayloadError);
    }
}

TEST(CloudPayload, MissingMembersTakeZeroValuesAndTheTotalsAFullRescueArray) {
    EXPECT_EQ(CloudPayload::ReadPlaySetting("{}"), PlaySettingStru{});
    // Missing, null and empty all count as "no counts". An array with entries but the wrong
    // length, such as 22, is rejected instead.
    for (const char* text :
         {R"({"Score_":5})", R"({"Score_":5,"PlayRescueCount_":null})", R"({"Score_":5,"PlayRescueCount_":[]})"}) {
        const auto totals = CloudPayload::ReadGamePlayInfo(text);
        EXPECT_EQ(totals.Score_, 5) << text;
        ASSERT_TRUE(totals.PlayRescueCount_.has_value()) << text;
        EXPECT_EQ(totals.PlayRescueCount_->size(), 23u) << text;
    }
    // A member the reader does not know is skipped, whatever its value holds.
    const auto row = CloudPayload::ReadRankInfo(R"({"Score":12,"Unknown":[1,2,3]})");
    EXPECT_EQ(row.Score, 12);
    EXPECT_EQ(row.MaxValue_, 0);
    // Whole numbers written as doubles are accepted for integer fields.
    EXPECT_EQ(CloudPayload::ReadRankInfo(R"({"MaxValue_":7.0})").MaxValue_, 7);
}

TEST(CloudPayload, PayloadsTheGameCouldNotUseAreRejected) {
    // One entry from the literal and 21 from the loop make 22, one short of the required 23.
    std::string counts22 = "[0";
    for (int i = 1; i < 22; ++i) {
        counts22 += ",0";
    }
    counts22 += "]";
    std::string huge = "[0";
    for (int i = 1; i < 40000; ++i) {
        huge += ",0";
    }
    huge += "]";
    struct Case {
        const char* name;
        // Selects the reader in the switch below.
        int record; // 0 settings, 1 totals, 2 ranking row
        std::string text;
    };
    // Some limits are easy to miss: 3000000000 exceeds the largest 32-bit int, 2147483647, and
    // 1e300 is whole but must be caught before conversion, which is undefined for a double out of
    // range. The oversized and the deeply nested payloads hide their excess in the unknown member
    // x, which is otherwise ignored, so only the size and depth limits can refuse them. The byte
    // 0xFF never occurs in UTF-8.
    const Case cases[] = {
        {"empty", 0, ""},
        {"not_json", 0, "Saved game"},
        {"array_top", 2, "[1,2]"},
        {"string_top", 2, R"("text")"},
        {"bool_as_number", 0, R"({"FirstGame":1})"},
        {"int_as_text", 0, R"({"LangSelect":"1"})"},
        {"int_as_fraction", 0, R"({"JoyPos":1.5})"},
        {"int_too_big", 0, R"({"JoyPos":3000000000})"},
        {"int_huge_float", 1, R"({"ItemUse1_":1e300})"},
        {"double_as_text", 2, R"({"Score":"100"})"},
        {"double_as_null", 2, R"({"Score":null})"},
        {"level_too_high", 2, R"({"MaxValue_":24})"},
        {"level_negative", 1, R"({"MaxValue_":-1})"},
        {"next_too_low", 1, R"({"NextValue1_":-2})"},
        {"rescue_22", 1, R"({"PlayRescueCount_":)" + counts22 + "}"},
        {"rescue_not_array", 1, R"({"PlayRescueCount_":{"a":1}})"},
        {"rescue_text_item", 1, R"({"PlayRescueCount_":["0",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})"},
        {"rescue_huge", 1, R"({"PlayRescueCount_":)" + huge + "}"},
        {"too_large", 2, R"({"Score":1,"x":")" + std::string(CloudPayload::MaxBytes, 'a') + R"("})"},
        {"too_deep", 2, R"({"x":[[[[[[1]]]]]]})"},
        {"bad_utf8", 2, "{\"x\":\"\xff\"}"},
        {"trailing", 2, R"({"Score":1} {)"},
    };
    // The exception type matters: a JSON library error escaping unconverted would fail the case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        switch (c.record) {
        case 0:
            EXPECT_THROW(CloudPayload::ReadPlaySetting(c.text), CloudPayloadError);
            break;
        case 1:
            EXPECT_THROW(CloudPayload::ReadGamePlayInfo(c.text), CloudPayloadError);
            break;
        default:
            EXPECT_THROW(CloudPayload::ReadRankInfo(c.text), CloudPayloadError);
            break;
        }
    }
}

TEST(CloudPopupTexts, ConfirmationsKeepTheirRunsOfBlanks) {
    // Gives the length of the first run of two or more blanks, or 0 if there is none; single
    // blanks between words do not count.
    auto blankRun = [](const std::string& text) {
        std::smatch m;
        return std::regex_search(text, m, std::regex(" {2,}")) ? m.length(0) : 0;
    };
    auto message = [](CloudSave::Moment moment, TextLanguage language) {
        return std::string(TextTable::Get(CloudSave::TextFor(moment).message, language));
    };
    auto title = [](CloudSave::Moment moment) {
        return TextTable::Get(CloudSave::TextFor(moment).title, TextLanguage::Korean);
    };
    // The lengths are exact and differ by moment and language, so trimming or collapsing blanks in
    // the text table fails here.
    EXPECT_EQ(blankRun(message(CloudSave::Moment::SaveConfirm, TextLanguage::Korean)), 20);
    EXPECT_EQ(blankRun(message(CloudSave::Moment::SaveConfirm, TextLanguage::English)), 16);
    EXPECT_EQ(blankRun(message(CloudSave::Moment::LoadConfirm, TextLanguage::Korean)), 19);
    EXPECT_EQ(blankRun(message(CloudSave::Moment::LoadConfirm, TextLanguage::English)), 15);
    // The trailing blank belongs to the expected title.
    EXPECT_STREQ(title(CloudSave::Moment::LoadRunning), "Load Cloud ");
    EXPECT_STREQ(title(CloudSave::Moment::SaveSucceeded), "Load Cloud OK");
    EXPECT_STREQ(title(CloudSave::Moment::SaveFailed), "Load Cloud Error");
}

} // namespace
