// The game's records through the writer and back, and the writer's bytes against what the .NET
// formatter writes. The reader's acceptance and rejection of foreign streams is NrbfReaderTest.

#include "state/NrbfRecords.h"

#include "state/NrbfError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using CellState = ClsPlayModel::CellState;
using Cell = ClsPlayModel::BeadCellData;

// Two digits make one byte. The test i + 1 < size keeps an empty string out of the loop and drops
// a digit left over at the end; a pair that does not start with a hex digit makes std::stoi throw.
Bytes FromHex(std::string_view hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

// Uses the default library name. Encoders that write a library are called on this object, while
// EncodeUndoCount is static because its stream has none.
const NrbfRecords records;

// A tick is 100 ns, so a day is 86,400 s times 10,000,000 ticks.
constexpr std::int64_t TicksPerDay = 864'000'000'000;
// 2025-01-01 00:00:00 in ticks since 0001-01-01.
constexpr std::int64_t NewYear2025 = 638'712'864'000'000'000;

// Gives neighbouring cells different contents, so a mix-up of order shows. Index 8 becomes value
// 2, column 3, row 1, x 108.5, y -162, score 80 and state 2. For i below 35 this fills a board of
// 5 columns and 7 rows.
Cell Occupied(int i) {
    return Cell(i, i + 3, i % 7 + 1, i % 5, i / 5, 100.5F + static_cast<float>(i), -20.25F * static_cast<float>(i),
                i * 10.0, CellState(i % 3));
}

TEST(NrbfRecordsTest, WritesTheFormattersBytes) {
    // Bytes of mono's BinaryFormatter for the same values.
    const std::string header = "0001000000FFFFFFFF0100000000000000";
    // The library record, with id 2. The settings class below names that id after its member
    // types.
    const std::string library = "0C020000003E5A6F6F44726F702C2056657273696F6E3D312E302E302E302C2043756C747572653D6E6575"
                                "7472616C2C205075626C69634B6579546F6B656E3D6E756C6C";
    // After the header come record 4, object id 1, the class name, one member of type 08, the
    // value 0A000000 (10, low byte first) and 0B as the end. No library record is present.
    EXPECT_EQ(NrbfRecords::EncodeUndoCount(10),
              FromHex(header + "04010000000C53797374656D2E496E74333201000000076D5F76616C756500080A0000000B"));
    EXPECT_EQ(NrbfRecords::EncodeUndoCount(10).size(), 54U);
    // After the names come seven zero bytes (primitive members), seven type codes (five 01, two
    // 08), library id 2 and the values: 01, four 00, then 1 and 0 as Int32.
    EXPECT_EQ(
        records.EncodePlaySetting({.FirstGame = true, .LangSelect = 1}),
        FromHex(
            header + library +
            "050100000017436C73446174612B506C617953657474696E67537472750700000009466972737447616D6508546573744D6F64650F"
            "497347616D65436F6D706C657465640E49735475746F7269616C4D6F64651249735573655475726E696E67466F757263650A4C616E"
            "6753656C656374064A6F79506F73000000000000000101010101080802000000010000000001000000000000000B"));
}

TEST(NrbfRecordsTest, SettingsRoundTrip) {
    for (const PlaySettingStru& p : std::vector<PlaySettingStru>{{.FirstGame = true, .LangSelect = 1, .JoyPos = 1},
                                                                 {false, true, true, true, true, 0, -7},
                                                                 {.LangSelect = 2}}) {
        EXPECT_EQ(NrbfRecords::DecodePlaySetting(records.EncodePlaySetting(p)), p);
    }
    // 0.1F has no exact binary form and 1e-40F is subnormal. Both must return bit for bit, since
    // the comparison allows no tolerance.
    for (const SoundSettingStru& s : std::vector<SoundSettingStru>{
             {true, true, 100, 100, 2}, {false, true, 37.5F, 0.1F, 1}, {true, false, -0.0F, 1e-40F, -1}}) {
        const auto back = NrbfRecords::DecodeSoundSetting(records.EncodeSoundSetting(s));
        EXPECT_EQ(back, s);
        // -0.0F == 0.0F is true, so the comparison above cannot see a lost sign. This check can.
        EXPECT_EQ(std::signbit(back.SoundVolume), std::signbit(s.SoundVolume));
    }
}

TEST(NrbfRecordsTest, GameRecordRoundTripsWithAnyRescueArray) {
    const std::vector<std::optional<std::vector<double>>> arrays = {
        std::nullopt, std::vector<double>(23, 0.0), std::vector<double>{1, 2.5, 3}, std::vector<double>{},
        std::vector<double>(23, 1e308)};
    // No array and an array of length zero are different values and must stay so: the first is a
    // null member, the second an object with no items.
    for (const auto& a : arrays) {
        const GamePlayInfoS g{123456.5, 321, 17, -1, -1, 4, 4, 4, 99, a};
        SCOPED_TRACE(a ? std::to_string(a->size()) + " counts" : "no array");
        EXPECT_EQ(NrbfRecords::DecodeGamePlayInfo(records.EncodeGamePlayInfo(g)), g);
    }
}

TEST(NrbfRecordsTest, RankingRoundTripsAnyLengthAndEveryDateKind) {
    std::vector<GameRankInfo> rows;
    rows.reserve(10);
    const DateTimeKind kinds[] = {DateTimeKind::Local, DateTimeKind::Utc, DateTimeKind::Unspecified};
    for (int i = 0; i < 10; ++i) {
        // The dates run tick by tick across midnight, from one tick before New Year, while the
        // kinds rotate. Only row 1 has CurrPlay set.
        rows.emplace_back(250.0 - i, 98765.0 - i * 1000, 15 - i, i == 1, DateTime{NewYear2025 - 1 + i, kinds[i % 3]});
    }
    rows[9].WDate = {DateTime::MaxTicks, DateTimeKind::Local};
    rows[8].WDate = {};
    // Three rows cover each kind once. With none, the stream holds an array header and no row to
    // describe the class, and it must still decode.
    for (const std::size_t n : {10U, 3U, 1U, 0U}) {
        const std::vector<GameRankInfo> part(rows.begin(), rows.begin() + static_cast<long>(n));
        SCOPED_TRACE(std::to_string(n) + " rows");
        EXPECT_EQ(NrbfRecords::DecodeRanking(records.EncodeRanking(part)), part);
    }
}

TEST(NrbfRecordsTest, TimersRoundTripWithAndWithoutDates) {
    // The 300-character string needs a length prefix of two bytes, as one holds at most 127. The
    // Korean text takes more UTF-8 bytes than characters, so the prefix must count bytes.
    const std::vector<ADInfoStru> rows = {{0, 900, 0, std::nullopt},
                                          {1, 900, 899.5F, "2025-01-01 00:00:00"},
                                          {2, 900, 12, ""},
                                          {3, 900, 1, std::string(300, 'x')},
                                          {4, 900, 0, "2025년 1월 1일 오전 12:00:00"}};
    EXPECT_EQ(NrbfRecords::DecodeTimers(records.EncodeTimers(rows)), rows);
}

TEST(NrbfRecordsTest, BoardRoundTripsCellsAndNullRuns) {
    std::vector<NrbfRecords::BoardImage> boards;
    boards.emplace_back();
    for (int i = 0; i < 35; ++i) {
        boards.back().push_back(Occupied(i));
    }
    boards.push_back(boards.front());
    // Leaves null runs of length 1 (3), 2 (7 and 8) and 14 (20 to 33), with a cell after the last,
    // so writing has to resume correctly after each run.
    for (const int i : {3, 7, 8, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33}) {
        boards.back()[static_cast<std::size_t>(i)].reset();
    }
    boards.emplace_back(35);  // all null
    boards.emplace_back(300); // a run of 256 or more nulls
    // The cell splits the nulls into a single one at index 0 and a run of 298 behind it.
    boards.back()[1] = Occupied(1);
    boards.emplace_back();                                                   // no entries
    boards.emplace_back(1, Cell(0, -1, 0, -1, -1, -1, -1, 0, CellState(7))); // unnamed enum value
    for (const auto& b : boards) {
        SCOPED_TRACE(std::to_string(b.size()) + " entries");
        EXPECT_EQ(NrbfRecords::DecodeBoard(records.EncodeBoard(b)), b);
    }
}

TEST(NrbfRecordsTest, NullRunsUseTheFormattersRecords) {
    struct Case {
        int count;
        Bytes tail; // the records after the array header, MessageEnd included
    };
    // The record depends on the count: 0A for one null, 0D with a one-byte count up to 255, 0E
    // with an Int32 count beyond. 256 is 00 01 00 00 low byte first, and 300 is 0x12C, so 2C 01 00
    // 00.
    const Case cases[] = {{1, {0x0A, 0x0B}},
                          {2, {0x0D, 2, 0x0B}},
                          {255, {0x0D, 255, 0x0B}},
                          {256, {0x0E, 0, 1, 0, 0, 0x0B}},
                          {300, {0x0E, 0x2C, 0x01, 0, 0, 0x0B}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const Bytes bytes = records.EncodeBoard(NrbfRecords::BoardImage(static_cast<std::size_t>(c.count)));
        // ASSERT ends the test here if the output is too short; otherwise the iterator arithmetic
        // below would step in front of the buffer.
        ASSERT_GE(bytes.size(), c.tail.size());
        EXPECT_EQ(Bytes(bytes.end() - static_cast<long>(c.tail.size()), bytes.end()), c.tail);
    }
}

TEST(NrbfRecordsTest, UndoCountRoundTripsTheWholeRange) {
    for (const std::int32_t n : {10, 0, -1, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(NrbfRecords::DecodeUndoCount(NrbfRecords::EncodeUndoCount(n)), n);
    }
}

// The format keeps local wall-clock ticks, never converted, with the kind in the top two bits.
TEST(NrbfRecordsTest, DatesKeepTicksAndKindAroundMidnight) {
    struct Case {
        std::int64_t ticks;
        DateTimeKind kind;
        std::uint64_t kindBits;
    };
    const Case cases[] = {{NewYear2025 - 1, DateTimeKind::Local, 2},
                          {NewYear2025, DateTimeKind::Local, 2},
                          {NewYear2025 + TicksPerDay - 1, DateTimeKind::Utc, 1},
                          {NewYear2025, DateTimeKind::Unspecified, 0},
                          {0, DateTimeKind::Unspecified, 0},
                          {DateTime::MaxTicks, DateTimeKind::Local, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticks);
        const Bytes bytes = records.EncodeRanking(std::vector<GameRankInfo>{{1, 2, 3, true, {c.ticks, c.kind}}});
        // WDate is the row's last value, just before MessageEnd.
        std::uint64_t raw = 0;
        for (int i = 0; i < 8; ++i) {
            // The last byte is MessageEnd, so the eight date bytes start at size - 9. They are
            // joined low byte first, which does not depend on the byte order of the machine.
            raw |= std::uint64_t{bytes[bytes.size() - 9 + static_cast<std::size_t>(i)]} << (8 * i);
        }
        EXPECT_EQ(raw >> 62, c.kindBits);
        // The mask keeps the low 62 bits, the ticks without the kind.
        EXPECT_EQ(static_cast<std::int64_t>(raw & ((std::uint64_t{1} << 62) - 1)), c.ticks);
        EXPECT_EQ(NrbfRecords::DecodeRanking(bytes).at(0).WDate, (DateTime{c.ticks, c.kind}));
    }
    // Bits 11 are local time in the ambiguous daylight-saving hour: read as local.
    EXPECT_EQ(NrbfRecords::DateTimeFromBits((std::uint64_t{3} << 62) | 42), (DateTime{42, DateTimeKind::Local}));
    // The kind bits are zero here, so it is the tick range that must make this throw.
    EXPECT_THROW(NrbfRecords::DateTimeFromBits(DateTime::MaxTicks + 1), NrbfError);
    // -1 has all bits set and would overwrite the kind bits if it were stored, so the writer has
    // to refuse it.
    EXPECT_THROW(records.EncodeRanking(std::vector<GameRankInfo>{{0, 0, 0, false, {-1, DateTimeKind::Local}}}),
                 NrbfError);
}

TEST(NrbfRecordsTest, LibraryNameIsWrittenButNotChecked) {
    const NrbfRecords other("Other.Game, Version=9.9.9.9, Culture=neutral, PublicKeyToken=null");
    const Bytes bytes = other.EncodePlaySetting({.LangSelect = 1});
    // The stream stores names as plain text, so the raw bytes can be searched for the library
    // name.
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("Other.Game, Version=9.9.9.9"), std::string::npos);
    EXPECT_EQ(NrbfRecords::DecodePlaySetting(bytes).LangSelect, 1);
    // 2 is the id the writer gives its library. The generic graph keeps the name, though
    // DecodePlaySetting accepts the stream whatever it says.
    EXPECT_EQ(NrbfRecords::ReadGraph(bytes).libraries.at(2),
              "Other.Game, Version=9.9.9.9, Culture=neutral, PublicKeyToken=null");
}

} // namespace
