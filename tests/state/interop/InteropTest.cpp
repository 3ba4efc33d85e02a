// Interop with the .NET binary formatter (mono): the formatter's reference files decode to the
// values it wrote and re-encode to its very bytes; every file the writer produces is read back by
// the formatter, strictly, into the same values. The fixtures of tests/state/tests.cmake build
// the C# side and write the reference files (in Asia/Seoul); these tests run in America/New_York.

#include "platform/io/Files.h"
#include "platform/io/TempDir.h"
#include "state/NrbfRecords.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using Bytes = std::vector<std::uint8_t>;
// The directory must hold both ZooDrop.exe, which the reading tests run, and the reference folder
// with its manifest.
const std::string InteropDir = ZOODROP_INTEROP_DIR;
// The library name of the C# side (assembly ZooDrop 1.0.0.0), whatever the build's setting.
const NrbfRecords records("ZooDrop, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");

// The canonical text that ZooDropInterop.cs prints.
std::string Hex(std::uint64_t v, int digits) {
    // The longest use asks for 16 digits, so 17 bytes with the closing null fit in the buffer. The
    // digits are a minimum width padded with zeros: Hex(10, 2) gives 0a.
    char buf[20];
    std::snprintf(buf, sizeof buf, "%0*llx", digits, static_cast<unsigned long long>(v));
    return buf;
}
std::string B(bool v) { return v ? "1" : "0"; }
std::string I(std::int32_t v) { return std::to_string(v); }
// Floating-point values are printed by their bit pattern, so equal text means equal bits and no
// decimal rounding can hide a difference. 100.0F prints as f42c80000, and -0.0F as f80000000
// although it compares equal to 0.0F.
std::string F(float v) { return "f" + Hex(std::bit_cast<std::uint32_t>(v), 8); }
std::string D(double v) { return "d" + Hex(std::bit_cast<std::uint64_t>(v), 16); }
std::string T(const DateTime& v) {
    const char* kind = v.kind == DateTimeKind::Utc ? "Utc" : v.kind == DateTimeKind::Local ? "Local" : "Unspecified";
    return std::to_string(v.ticks) + "/" + kind;
}
// An absent string prints as null and an empty one as s: alone, so the two stay distinct. Printing
// the bytes in hex keeps tabs, commas and line ends in the text from breaking the fields that
// Lines splits.
std::string S(const std::optional<std::string>& v) {
    if (!v) {
        return "null";
    }
    std::string out = "s:";
    // The loop variable must be unsigned: where char is signed, a byte such as 0xEB would widen to
    // a negative number and print as sixteen digits instead of eb.
    for (const unsigned char c : *v) {
        out += Hex(c, 2);
    }
    return out;
}
// Joins the texts that f makes of the items. An empty container gives an empty text, since the
// loop that looks at the first item never runs.
template <class T, class F> std::string Join(const T& items, const char* sep, F f) {
    std::string out;
    for (const auto& item : items) {
        // The separator is left out by position and not just because the output is still empty: if
        // the first item prints as nothing, the second one still gets its separator. The address
        // comparison needs items that are real elements, not temporaries made by the iterator.
        out += (out.empty() && &item == &*std::begin(items) ? "" : sep) + f(item);
    }
    return out;
}
std::string Rec(std::initializer_list<std::string> fields) {
    return "{" + Join(fields, ",", [](const std::string& s) { return s; }) + "}";
}

// Decodes the bytes as the named shape and prints each field in a fixed order, which has to match
// the C# side character for character. Fields are parted by commas and records by semicolons, so a
// ranking reads as [{...};{...}]. A field added to a record needs the same change on both sides.
std::string Canonical(const std::string& shape, std::span<const std::uint8_t> bytes) {
    if (shape == "play") {
        const auto p = NrbfRecords::DecodePlaySetting(bytes);
        return Rec({B(p.FirstGame), B(p.TestMode), B(p.IsGameCompleted), B(p.IsTutorialMode), B(p.IsUseTurningFource),
                    I(p.LangSelect), I(p.JoyPos)});
    }
    if (shape == "sound") {
        const auto s = NrbfRecords::DecodeSoundSetting(bytes);
        return Rec({B(s.SoundEffect), B(s.BgmEffect), F(s.SoundVolume), F(s.BgmVolume), I(s.GameSpeed)});
    }
    if (shape == "gameinfo") {
        const auto g = NrbfRecords::DecodeGamePlayInfo(bytes);
        // A missing array prints as null and an array of length zero as [], so a decoder that
        // mixes them up is noticed.
        const std::string counts = g.PlayRescueCount_ ? "[" + Join(*g.PlayRescueCount_, ",", D) + "]" : "null";
        return Rec({D(g.Score_), D(g.RescueTot_), I(g.MaxValue_), I(g.NextValue1_), I(g.NextValue2_), I(g.ItemUse1_),
                    I(g.ItemUse2_), I(g.ItemUse3_), I(g.ItemUse4_), counts});
    }
    if (shape == "ranking") {
        return "[" +
               Join(NrbfRecords::DecodeRanking(bytes), ";",
                    [](const GameRankInfo& r) {
                        return Rec({D(r.RescueCnt), D(r.Score), I(r.MaxValue_), B(r.CurrPlay), T(r.WDate)});
                    }) +
               "]";
    }
    if (shape == "timers") {
        return "[" +
               Join(NrbfRecords::DecodeTimers(bytes), ";",
                    [](const ADInfoStru& r) {
                        return Rec({I(r.Kind_), F(r.timeStd_), F(r.timeRest_), S(r.SDate)});
                    }) +
               "]";
    }
    if (shape == "board") {
        return "[" +
               Join(NrbfRecords::DecodeBoard(bytes), ";",
                    [](const std::optional<ClsPlayModel::BeadCellData>& c) {
                        // An empty place in the board prints as null and keeps its position in the
                        // list. The state is printed as its number, not as a name.
                        return !c ? std::string("null")
                                  : Rec({I(c->BeadCellidx_), I(c->Aidx_), I(c->Value_), I(c->row_), I(c->col_),
                                         F(c->x_), F(c->y_), D(c->Score_), I(static_cast<std::int32_t>(c->state_))});
                    }) +
               "]";
    }
    if (shape == "undo") {
        return I(NrbfRecords::DecodeUndoCount(bytes));
    }
    throw std::invalid_argument("unknown shape " + shape);
}

// Re-encodes what the decoder made of a file, with the same writer calls the game uses.
Bytes Reencode(const std::string& shape, std::span<const std::uint8_t> bytes) {
    if (shape == "play") {
        return records.EncodePlaySetting(NrbfRecords::DecodePlaySetting(bytes));
    }
    if (shape == "sound") {
        return records.EncodeSoundSetting(NrbfRecords::DecodeSoundSetting(bytes));
    }
    if (shape == "gameinfo") {
        return records.EncodeGamePlayInfo(NrbfRecords::DecodeGamePlayInfo(bytes));
    }
    if (shape == "ranking") {
        return records.EncodeRanking(NrbfRecords::DecodeRanking(bytes));
    }
    if (shape == "timers") {
        return records.EncodeTimers(NrbfRecords::DecodeTimers(bytes));
    }
    if (shape == "board") {
        return records.EncodeBoard(NrbfRecords::DecodeBoard(bytes));
    }
    // Whatever is not named above is taken for an undo count. The caller runs Canonical on the
    // same shape first, and that throws for an unknown one, so a misspelt shape does not get this
    // far.
    return NrbfRecords::EncodeUndoCount(NrbfRecords::DecodeUndoCount(bytes));
}

// Splits tab-separated text into rows and skips blank lines. An empty field between two tabs is
// kept, but nothing is added for an empty field after the last tab, so such a row comes out one
// field short and fails the size checks of the tests.
std::vector<std::vector<std::string>> Lines(std::istream& in) {
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) {
            continue;
        }
        std::vector<std::string> fields;
        std::stringstream ss(line);
        for (std::string f; std::getline(ss, f, '\t');) {
            fields.push_back(f);
        }
        rows.push_back(fields);
    }
    return rows;
}

// Returns what the command writes to its standard output, or an empty text if it could not be
// started. The exit status is not passed on; the tests judge a run by the rows they find in the
// text.
std::string RunCommand(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return out;
    }
    char buf[4096];
    while (const std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) {
        out.append(buf, n);
    }
    ::pclose(pipe);
    return out;
}

TEST(InteropTest, FormatterFilesDecodeToTheSameValuesAndBytes) {
    std::ifstream manifest(InteropDir + "/reference/manifest.txt");
    ASSERT_TRUE(manifest) << "no reference files: run the interop fixtures (ctest -L interop)";
    const auto rows = Lines(manifest);
    // A lower bound on the rows keeps a manifest that was cut short or left empty from passing
    // with little or nothing compared.
    EXPECT_GE(rows.size(), 26U);
    for (const auto& row : rows) {
        // Each row holds the file name, the shape and the expected canonical text; the size must
        // be asserted before the fields are indexed.
        ASSERT_EQ(row.size(), 3U);
        SCOPED_TRACE(row[0]);
        const Bytes bytes = Files::ReadAll(InteropDir + "/reference/" + row[0]);
        EXPECT_EQ(Canonical(row[1], bytes), row[2]);
        // The game's records carry no object identity: a string or cell the formatter shared is
        // written once per use, which the formatter reads back into equal objects.
        if (row[0].find("shared") == std::string::npos) {
            EXPECT_EQ(Reencode(row[1], bytes), bytes);
        }
    }
}

// One file for the formatter to read. The name becomes the file name and the key by which its
// answer is found, so it must be unique; the shape tells both sides which record to expect.
struct Variant {
    std::string name;
    std::string shape;
    Bytes bytes;
};

std::vector<Variant> WriterVariants() {
    using Cell = ClsPlayModel::BeadCellData;
    std::vector<Variant> v;
    v.push_back({"play", "play", records.EncodePlaySetting({.FirstGame = true, .LangSelect = 1, .JoyPos = 1})});
    v.push_back({"play-english", "play", records.EncodePlaySetting({false, true, false, true, false, 0, 3})});
    v.push_back({"sound", "sound", records.EncodeSoundSetting({true, true, 100, 100, 2})});
    // 33.3F has no exact binary form and -0.0F differs from zero only in its sign bit, so both
    // show whether the writer keeps the bits.
    v.push_back({"sound-odd", "sound", records.EncodeSoundSetting({false, true, 33.3F, -0.0F, 1})});
    v.push_back({"totals-default", "gameinfo",
                 records.EncodeGamePlayInfo({0, 0, 0, -1, -1, 4, 4, 4, 4, std::vector<double>(23)})});
    // The array is absent here, against 23 zeros in the variant before and three entries in the
    // one after.
    v.push_back({"totals-no-array", "gameinfo", records.EncodeGamePlayInfo({1, 2, 3, 4, 5, 6, 7, 8, 9, std::nullopt})});
    v.push_back({"game-array-of-3", "gameinfo",
                 records.EncodeGamePlayInfo({1e300, 0.1, 3, 4, 5, 6, 7, 8, 9, std::vector<double>{1, 2, 3}})});
    std::vector<GameRankInfo> rank;
    rank.reserve(10);
    const std::int64_t newYear = 638'712'864'000'000'000;
    const DateTimeKind kinds[] = {DateTimeKind::Local, DateTimeKind::Utc, DateTimeKind::Unspecified};
    for (int i = 0; i < 10; ++i) {
        // The dates run from five ticks before newYear to four after it, and the kinds take turns:
        // rows 0, 3, 6 and 9 are Local. Only row 0 is marked as the current play.
        rank.emplace_back(i, 1000 - i, i, i == 0, DateTime{newYear - 5 + i, kinds[i % 3]});
    }
    v.push_back({"rank-full", "ranking", records.EncodeRanking(rank)});
    v.push_back(
        {"rank-short", "ranking", records.EncodeRanking(std::vector<GameRankInfo>(rank.begin(), rank.begin() + 4))});
    v.push_back({"rank-none", "ranking", records.EncodeRanking(std::vector<GameRankInfo>{})});
    std::vector<ADInfoStru> timers;
    timers.reserve(5);
    for (int i = 0; i < 5; ++i) {
        timers.push_back({i, 900, 900.0F - static_cast<float>(i), std::nullopt});
    }
    v.push_back({"timers-fresh", "timers", records.EncodeTimers(timers)});
    timers[0].SDate = "2025-01-01 00:00:00";
    timers[2].SDate = "";
    // This text goes beyond ASCII, so its length in bytes is greater than its length in
    // characters. Timers 1 and 3 keep no date, which mixes absent and present strings in one file.
    timers[4].SDate = "2025년 1월 1일 오전 12:00:00";
    v.push_back({"timers-dated", "timers", records.EncodeTimers(timers)});
    NrbfRecords::BoardImage board;
    for (int i = 0; i < 35; ++i) {
        // The constructor takes the column before the row: cell 7 lies in column 2, row 1. Every
        // fourth cell has -1 as its Aidx_, the states cycle through 0, 1 and 2, and cell 0 gets
        // -0.0F as its y because -2.0F is multiplied by zero.
        board.emplace_back(Cell(i, i % 4 == 0 ? -1 : i, i % 9, i % 5, i / 5, 1.5F * static_cast<float>(i),
                                -2.0F * static_cast<float>(i), i, ClsPlayModel::CellState(i % 3)));
    }
    v.push_back({"board-occupied", "board", records.EncodeBoard(board)});
    // The emptied cells form null runs of one, two and seven, with occupied cells between them.
    for (const int i : {0, 5, 6, 10, 11, 12, 13, 14, 15, 16}) {
        board[static_cast<std::size_t>(i)].reset();
    }
    v.push_back({"board-with-nulls", "board", records.EncodeBoard(board)});
    v.push_back({"board-all-null", "board", records.EncodeBoard(NrbfRecords::BoardImage(35))});
    NrbfRecords::BoardImage wide(400);
    // A run of 399 nulls is more than a one-byte count can hold, and the cell after it shows that
    // the reader is still in step at the end of the run.
    wide[399] = Cell();
    v.push_back({"board-long-null-run", "board", records.EncodeBoard(wide)});
    v.push_back({"undo", "undo", NrbfRecords::EncodeUndoCount(10)});
    v.push_back({"undo-min", "undo", NrbfRecords::EncodeUndoCount(INT32_MIN)});
    return v;
}

TEST(InteropTest, FormatterReadsTheWritersFilesStrictly) {
    TempDir dir;
    std::string manifest;
    std::map<std::string, const Variant*> byFile;
    const auto variants = WriterVariants();
    for (const auto& v : variants) {
        Files::WriteAtomically(dir / (v.name + ".nrbf"), v.bytes, false);
        manifest += v.name + ".nrbf\t" + v.shape + "\n";
        // The map keeps pointers into variants, which is const and outlives the map's use, so the
        // elements do not move.
        byFile[v.name + ".nrbf"] = &v;
    }
    Files::WriteAtomically(dir / "manifest.txt", Bytes(manifest.begin(), manifest.end()), false);
    // Error output is merged into the text so that a failed start or a crash shows up in the
    // message of the row count check. Lines reads the stream to its end, yet out.str() still gives
    // the whole text.
    std::stringstream out(
        RunCommand("mono '" + InteropDir + "/ZooDrop.exe' read '" + (dir / "manifest.txt") + "' 2>&1"));
    const auto rows = Lines(out);
    ASSERT_EQ(rows.size(), variants.size()) << out.str();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.at(0));
        // The checks go from loose to strict: a failed row has its message in the third field,
        // which must exist before it can be shown, and only a row marked OK is held to four
        // fields.
        ASSERT_GE(row.size(), 3U);
        ASSERT_EQ(row[1], "OK") << row[2];
        ASSERT_EQ(row.size(), 4U);
        const Variant& v = *byFile.at(row[0]);
        // The expected text comes from decoding the same bytes with the game's own decoder, so the
        // formatter and that decoder have to agree on every field.
        EXPECT_EQ(row[2], Canonical(v.shape, v.bytes));
        EXPECT_EQ(row[3], "exact");
    }
}

// The strict side of the formatter rejects what it must, so the test above is not vacuous.
TEST(InteropTest, FormatterRejectsTheWrongRootAndTrailingBytes) {
    TempDir dir;
    // Each of the two files is valid but for one thing: this one has a single byte after its end,
    // and the other is a complete sound record that the manifest calls play.
    Bytes trailing = records.EncodePlaySetting({});
    trailing.push_back(0);
    Files::WriteAtomically(dir / "trailing.nrbf", trailing, false);
    Files::WriteAtomically(dir / "sound.nrbf", records.EncodeSoundSetting({}), false);
    const std::string manifest = "trailing.nrbf\tplay\nsound.nrbf\tplay\n";
    Files::WriteAtomically(dir / "manifest.txt", Bytes(manifest.begin(), manifest.end()), false);
    std::stringstream out(
        RunCommand("mono '" + InteropDir + "/ZooDrop.exe' read '" + (dir / "manifest.txt") + "' 2>&1"));
    const auto rows = Lines(out);
    ASSERT_EQ(rows.size(), 2U) << out.str();
    EXPECT_EQ(rows[0][1], "ERROR");
    EXPECT_EQ(rows[1][1], "ERROR");
}

} // namespace
