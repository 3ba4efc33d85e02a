// The reader against streams the game's writer never produces: every record kind and order a
// standard writer may use must decode, and every malformed or foreign stream must fail with a
// message (never crash, never allocate beyond the input).

#include "state/NrbfReader.h"

#include "NrbfBytes.h"
#include "state/NrbfError.h"
#include "state/NrbfRecords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using B = NrbfBytes;
using Bytes = std::vector<std::uint8_t>;
using CellState = ClsPlayModel::CellState;

// These codes serve in two places: B::Prim(I32) declares a member's type, and a raw .u8(I32) gives
// the type of a value or array that carries its own.
constexpr std::uint8_t Bool = 1, Dbl = 6, I16 = 7, I32 = 8, I64 = 9, Sgl = 11, Date = 13, U32 = 15;
const NrbfRecords records;

// The order matters twice: PlayValues writes its values in this order, and PlayMembersWith picks a
// member by position, 5 for LangSelect and 6 for JoyPos.
const std::vector<B::Member> PlayMembers = {
    {"FirstGame", B::Prim(Bool)},      {"TestMode", B::Prim(Bool)},           {"IsGameCompleted", B::Prim(Bool)},
    {"IsTutorialMode", B::Prim(Bool)}, {"IsUseTurningFource", B::Prim(Bool)}, {"LangSelect", B::Prim(I32)},
    {"JoyPos", B::Prim(I32)}};
const PlaySettingStru PlayValue{true, false, false, false, true, 1, 5};
// Five one-byte booleans and two Int32, 13 bytes in the order of PlayMembers. A stream built from
// both must decode to PlayValue.
B& PlayValues(B& b) { return b.u8(1).u8(0).u8(0).u8(0).u8(1).i32(1).i32(5); }

// Builds a play settings stream in which the declaration and the values are chosen apart. Nothing
// here checks that they agree, so the callback must write as many bytes as `members` declares, or
// the reader loses its place and fails for a reason the test did not intend.
Bytes PlayWith(const std::vector<B::Member>& members, const std::function<void(B&)>& values) {
    B b;
    b.header().library().typedClass(1, "ClsData+PlaySettingStru", members);
    values(b);
    return b.end().bytes;
}

// A game record whose PlayRescueCount_ is declared `arrayType`; `slot` writes its value and any
// records after the class.
Bytes GameRecord(
    std::vector<std::uint8_t> arrayType, const std::function<void(B&)>& slot, std::int32_t root = 1,
    const std::function<void(B&)>& before = [](B&) {}) {
    // The ten members have to stay in step with the values written below: two doubles (7 and 8),
    // seven Int32 (0 to 6), then whatever `slot` writes for PlayRescueCount_.
    std::vector<B::Member> members = {{"Score_", B::Prim(Dbl)}, {"RescueTot_", B::Prim(Dbl)}};
    for (const char* n :
         {"MaxValue_", "NextValue1_", "NextValue2_", "ItemUse1_", "ItemUse2_", "ItemUse3_", "ItemUse4_"}) {
        members.push_back({n, B::Prim(I32)});
    }
    members.push_back({"PlayRescueCount_", std::move(arrayType)});
    B b;
    b.header(root).library();
    // Records written here stand between the library and the class, so an array can precede the
    // class that refers to it.
    before(b);
    b.typedClass(1, "ClsData+GamePlayInfoS", members).f64(7).f64(8);
    for (int i = 0; i < 7; ++i) {
        b.i32(i);
    }
    // The first record from `slot` fills the last member and so completes the class. Anything
    // after it is at the top level.
    slot(b);
    return b.end().bytes;
}

const std::vector<B::Member> RankMembers = {{"RescueCnt", B::Prim(Dbl)},
                                            {"Score", B::Prim(Dbl)},
                                            {"MaxValue_", B::Prim(I32)},
                                            {"CurrPlay", B::Prim(Bool)},
                                            {"WDate", B::Prim(Date)}};
// Writes the header of a one-dimensional class array; the caller must follow it with `length` rows
// or nulls.
B& RankArray(B& b, std::int32_t id, std::int32_t length, std::uint8_t arrayType = 0, std::int32_t lowerBound = 0,
             std::int32_t lib = 2) {
    b.u8(7).i32(id).u8(arrayType).i32(1).i32(length);
    // Array types from 3 up carry a lower bound per dimension. Written for a lower type, these
    // four bytes would be taken for the element type and the class name.
    if (arrayType >= 3) {
        b.i32(lowerBound);
    }
    return b.u8(4).str("ClsData+GameRankInfo").i32(lib);
}
// Values in the order of RankMembers. `date` is the raw 64-bit field, kind bits included, so a
// test can write one that no DateTime holds.
B& RankValues(B& b, double score, std::uint64_t date = 0) { return b.f64(1).f64(score).i32(3).u8(0).u64(date); }

// The type of state_ is left to the caller because the tests declare it both as the enum class and
// as a plain object.
std::vector<B::Member> CellMembers(std::vector<std::uint8_t> stateType) {
    std::vector<B::Member> m;
    for (const char* n : {"BeadCellidx_", "Aidx_", "Value_", "row_", "col_"}) {
        m.push_back({n, B::Prim(I32)});
    }
    m.push_back({"x_", B::Prim(Sgl)});
    m.push_back({"y_", B::Prim(Sgl)});
    m.push_back({"Score_", B::Prim(Dbl)});
    m.push_back({"state_", std::move(stateType)});
    return m;
}
// Writes eight of the nine values. state_ is a record of its own (an inline enum, or a reference),
// so the caller must add it directly after this call.
B& CellValues(B& b, std::int32_t index) {
    return b.i32(index).i32(index + 1).i32(2).i32(3).i32(4).f32(0.5F).f32(-1).f64(9);
}
// What CellValues(b, index) must decode to. The 4 and 3 are swapped on purpose: the stream has
// row_ 3 before col_ 4, while this initializer takes the column first.
ClsPlayModel::BeadCellData CellValue(std::int32_t index, CellState state) {
    return {index, index + 1, 2, 4, 3, 0.5F, -1, 9, state};
}
// The array has id 1, the root id that header() is left to supply in the board tests.
B& BoardArray(B& b, std::int32_t length, std::int32_t lib = 2) {
    return b.u8(7).i32(1).u8(0).i32(1).i32(length).u8(4).str("ClsPlay+BeadCellData").i32(lib);
}
// The format stores an enum as a class with one integer field of this name, so state_ is a nested
// object and not a bare Int32.
const std::vector<B::Member> EnumMembers = {{"value__", B::Prim(I32)}};

// ---- streams a standard writer may produce ----

TEST(NrbfReaderTest, ReadsClassesWrittenWithoutMemberTypes) {
    B play;
    // Record 3 lists member names but no types, so the reader must know from the class name that
    // five one-byte values and two Int32 follow. The last i32(2) is the library id.
    play.header()
        .library()
        .u8(3)
        .classInfo(1, "ClsData+PlaySettingStru",
                   {"FirstGame", "TestMode", "IsGameCompleted", "IsTutorialMode", "IsUseTurningFource", "LangSelect",
                    "JoyPos"})
        .i32(2);
    EXPECT_EQ(NrbfRecords::DecodePlaySetting(PlayValues(play).end().bytes), PlayValue);

    B undo;
    // Record 2 is the same form for a system class. It has no library id, so the value 10 follows
    // the names directly.
    undo.header().u8(2).classInfo(1, "System.Int32", {"m_value"}).i32(10).end();
    EXPECT_EQ(NrbfRecords::DecodeUndoCount(undo.bytes), 10);

    B board;
    // The array's one slot holds a reference to object 3, which completes the array. The cell
    // itself then follows as a top-level record.
    BoardArray(board.header().library(), 1).u8(9).i32(3);
    board.u8(3)
        .classInfo(3, "ClsPlay+BeadCellData",
                   {"BeadCellidx_", "Aidx_", "Value_", "row_", "col_", "x_", "y_", "Score_", "state_"})
        .i32(2);
    // The enum is written inline where state_ belongs, again without types: the first 2 is its
    // library and the second its value, CellState::Next.
    CellValues(board, 0).u8(3).classInfo(-4, "ClsPlay+CellState", {"value__"}).i32(2).i32(2).end();
    EXPECT_EQ(NrbfRecords::DecodeBoard(board.bytes), NrbfRecords::BoardImage{CellValue(0, CellState::Next)});
}

TEST(NrbfReaderTest, MatchesMembersByNameInAnyOrder) {
    std::vector<B::Member> reversed(PlayMembers.rbegin(), PlayMembers.rend());
    // The values follow the reversed list: JoyPos 5, LangSelect 1, then the booleans from
    // IsUseTurningFource back to FirstGame.
    const Bytes bytes = PlayWith(reversed, [](B& b) { b.i32(5).i32(1).u8(1).u8(0).u8(0).u8(0).u8(1); });
    EXPECT_EQ(NrbfRecords::DecodePlaySetting(bytes), PlayValue);
}

TEST(NrbfReaderTest, ReadsMembersDeclaredAsObject) {
    B sound;
    sound.header().library().typedClass(1, "ClsData+SoundSettingStru",
                                        {{"SoundEffect", B::Prim(Bool)},
                                         {"BgmEffect", B::Prim(Bool)},
                                         {"SoundVolume", B::Prim(Sgl)},
                                         {"BgmVolume", B::Prim(Sgl)},
                                         {"GameSpeed", B::Obj()}});
    // GameSpeed is declared only as an object, so its value brings its own type: record 8, the
    // code I32, then 3.
    sound.u8(1).u8(0).f32(50).f32(25).u8(8).u8(I32).i32(3).end(); // MemberPrimitiveTyped
    EXPECT_EQ(NrbfRecords::DecodeSoundSetting(sound.bytes), (SoundSettingStru{true, false, 50, 25, 3}));

    // The slot refers to object 3, and the array follows the class as record 15: id 3, length 2,
    // element type, then 1 and 2.
    const Bytes game = GameRecord(B::Obj(), [](B& b) { b.u8(9).i32(3).u8(15).i32(3).i32(2).u8(Dbl).f64(1).f64(2); });
    EXPECT_EQ(NrbfRecords::DecodeGamePlayInfo(game).PlayRescueCount_, (std::vector<double>{1, 2}));
}

TEST(NrbfReaderTest, MapsIdsInsteadOfCountingThem) {
    // Root 7, library 40, rows with gaps and negative ids, the second row reusing negative metadata.
    B b;
    // The root id in the header has to match the array's id 7, and library 40 has to be named by
    // both the array and its row class.
    b.header(7).library(40);
    RankArray(b, 7, 3, 0, 0, 40);
    RankValues(b.typedClass(-100, "ClsData+GameRankInfo", RankMembers, 40), 30);
    // Record 1 carries its own id and the id of an earlier object whose member list it shares. Row
    // 55 thus takes its layout from row -100, with no names or types repeated.
    RankValues(b.u8(1).i32(55).i32(-100), 20);
    RankValues(b.u8(1).i32(-9).i32(-100), 10);
    const auto rows = NrbfRecords::DecodeRanking(b.end().bytes);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].Score, 30);
    EXPECT_EQ(rows[2].Score, 10);

    // The array written before the record that refers to it.
    const Bytes early = GameRecord(
        B::PrimArr(Dbl), [](B& s) { s.u8(9).i32(5); }, 1, [](B& s) { s.u8(15).i32(5).i32(1).u8(Dbl).f64(4); });
    // Object 5 is complete before its reference is read, the reverse of the earlier cases where
    // the reference comes first.
    EXPECT_EQ(NrbfRecords::DecodeGamePlayInfo(early).PlayRescueCount_, std::vector<double>{4});
}

TEST(NrbfReaderTest, ReadsStringsSharedAndReferencedForward) {
    const std::vector<B::Member> timer = {
        {"Kind_", B::Prim(I32)}, {"timeStd_", B::Prim(Sgl)}, {"timeRest_", B::Prim(Sgl)}, {"SDate", B::Str()}};
    B b;
    b.header().library().u8(7).i32(1).u8(0).i32(1).i32(3).u8(4).str("ClsData+ADInfoStru").i32(2);
    b.typedClass(-3, "ClsData+ADInfoStru", timer).i32(0).f32(900).f32(1).u8(9).i32(50); // forward
    // This row defines string 8 inside its own SDate slot, and the next row refers back to it, so
    // one string object serves two rows.
    b.u8(1).i32(-4).i32(-3).i32(1).f32(900).f32(2).u8(6).i32(8).str("");
    b.u8(1).i32(-5).i32(-3).i32(2).f32(900).f32(3).u8(9).i32(8); // backward
    // String 50 comes after the array is full, as a top-level record. Row 0 can get its date only
    // once the whole stream has been read.
    b.u8(6).i32(50).str("2025-01-01 00:00:00").end();
    const auto rows = NrbfRecords::DecodeTimers(b.bytes);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].SDate, "2025-01-01 00:00:00");
    EXPECT_EQ(rows[1].SDate, "");
    EXPECT_EQ(rows[2].SDate, "");
}

TEST(NrbfReaderTest, ReadsCellsInlineReferencedAndNullRuns) {
    // An inline cell with its library just before it, nulls of every record kind, a forward
    // reference to a cell at the top level, and the same cell referenced twice.
    B b;
    b.header();
    b.bytes.push_back(12); // BinaryLibrary 2 for the array
    b.i32(2).str(B::Lib);
    // The terms are the slots each later record fills: the inline cell, one null, a run of 3, a
    // reference, a run of 300, and a reference again, 307 in all.
    BoardArray(b, 1 + 1 + 3 + 1 + 300 + 1);
    // Library 9 stands between the array header and its first element. It has to come before the
    // cell, since both the cell and the declared type of state_ name it.
    b.library(9).typedClass(3, "ClsPlay+BeadCellData", CellMembers(B::Cls("ClsPlay+CellState", 9)), 9);
    CellValues(b, 0).typedClass(-20, "ClsPlay+CellState", EnumMembers, 9).i32(1);
    // Record 10 is one null, record 13 a run with a one-byte count, and record 14 a run with an
    // Int32 count, which 300 needs. Both references point to cell 4, not written yet.
    b.u8(10).u8(13).u8(3).u8(9).i32(4).u8(14).i32(300).u8(9).i32(4);
    // Cell 4 borrows the layout of cell 3, and its state that of the enum -20, so shared metadata
    // must work for nested classes too.
    CellValues(b.u8(1).i32(4).i32(3), 7).u8(1).i32(-21).i32(-20).i32(2).end();
    const auto board = NrbfRecords::DecodeBoard(b.bytes);
    ASSERT_EQ(board.size(), 307U);
    EXPECT_EQ(board[0], CellValue(0, CellState::ACT));
    EXPECT_EQ(board[1], std::nullopt);
    EXPECT_EQ(board[4], std::nullopt);
    // Slot 0 is the cell and 1 to 4 are nulls, so the first reference lands on 5. The run of 300
    // fills 6 to 305, which leaves 306 for the second reference.
    EXPECT_EQ(board[5], CellValue(7, CellState::Next));
    EXPECT_EQ(board[305], std::nullopt);
    EXPECT_EQ(board[306], board[5]);
}

TEST(NrbfReaderTest, ReadsOneDimensionalArraysOfEveryArrayType) {
    // Types 0 and 2 are the single and rectangular forms, 3 and 5 the same two with a lower bound.
    // With rank 1 and bound 0 each describes the same flat list and must give the same row.
    for (const std::uint8_t arrayType : {0, 2, 3, 5}) {
        SCOPED_TRACE(int{arrayType});
        B b;
        RankArray(b.header().library(), 1, 1, arrayType);
        RankValues(b.typedClass(-3, "ClsData+GameRankInfo", RankMembers), 5).end();
        EXPECT_EQ(NrbfRecords::DecodeRanking(b.bytes).at(0).Score, 5);
    }
    // The same double[] can also come as the general array record 7: one dimension of length 2,
    // then element type 0 (primitive) and its code Dbl.
    const Bytes binaryArray = GameRecord(
        B::PrimArr(Dbl), [](B& b) { b.u8(9).i32(3).u8(7).i32(3).u8(0).i32(1).i32(2).u8(0).u8(Dbl).f64(1.5).f64(2.5); });
    EXPECT_EQ(NrbfRecords::DecodeGamePlayInfo(binaryArray).PlayRescueCount_, (std::vector<double>{1.5, 2.5}));
}

TEST(NrbfReaderTest, GenericReaderKeepsRecordsOfOtherShapes) {
    B b;
    // Four slots of different kinds: string 2, a typed Int32, a forward reference to object 3, and
    // a null.
    b.header().u8(16).i32(1).i32(4).u8(6).i32(2).str("a").u8(8).u8(I32).i32(5).u8(9).i32(3).u8(10);
    // The string array points back to string 2 and defines string 4 inside itself. Both must be
    // found by id, though neither is at the top level.
    b.u8(17).i32(3).i32(2).u8(9).i32(2).u8(6).i32(4).str("b").end();
    const NrbfGraph g = NrbfRecords::ReadGraph(b.bytes);
    // std::get throws if the root is held as another kind of object, which fails the test here.
    const auto& root = std::get<NrbfGraph::ArrayObject>(g.Root());
    EXPECT_EQ(root.record, NrbfRecordType::ArraySingleObject);
    EXPECT_EQ(root.Length(), 4);
    EXPECT_EQ(std::get<NrbfGraph::ArrayObject>(g.At(3)).record, NrbfRecordType::ArraySingleString);
    EXPECT_EQ(std::get<NrbfGraph::StringObject>(g.At(4)).text, "b");
    // An object[] is not the ranking's array type.
    EXPECT_THAT([&] { NrbfRecords::DecodeRanking(b.bytes); },
                testing::ThrowsMessage<NrbfError>(testing::HasSubstr("expected an array of ClsData+GameRankInfo")));
}

// ---- streams that must fail ----

struct Reject {
    const char* name;
    // A function and not the bytes themselves, so each stream is built inside the test loop
    // instead of during static initialization.
    std::function<Bytes()> bytes;
    std::function<void(std::span<const std::uint8_t>)> decode;
    // A part of the expected message. It ties the case to its own cause, so a stream refused for
    // some other reason does not pass.
    const char* message;
};

// These adapters drop the decoded record and give the decoders one signature for the table; a
// rejection shows only as an exception.
void AsPlay(std::span<const std::uint8_t> b) { NrbfRecords::DecodePlaySetting(b); }
void AsGame(std::span<const std::uint8_t> b) { NrbfRecords::DecodeGamePlayInfo(b); }
void AsRanking(std::span<const std::uint8_t> b) { NrbfRecords::DecodeRanking(b); }
void AsBoard(std::span<const std::uint8_t> b) { NrbfRecords::DecodeBoard(b); }
void AsUndo(std::span<const std::uint8_t> b) { NrbfRecords::DecodeUndoCount(b); }

// PlayValue as the project's own writer encodes it, in contrast to PlayWith, which builds the
// stream record by record.
Bytes Play() { return records.EncodePlaySetting(PlayValue); }
Bytes WithTail(Bytes b, std::initializer_list<std::uint8_t> tail) {
    b.insert(b.end(), tail);
    return b;
}
// Replaces one member and keeps the count and the other positions. `index` must be below 7, as it
// is not checked.
std::vector<B::Member> PlayMembersWith(std::size_t index, B::Member replacement) {
    auto m = PlayMembers;
    m[index] = std::move(replacement);
    return m;
}

// Forms another writer of the format may produce, which a standard reader takes without loss:
// padding after the end record, and integers of another width whose value fits in an Int32.
TEST(NrbfReaderTest, ReadsPaddingAfterTheEndAndWiderIntegersThatFit) {
    // The tail includes 11, the code of MessageEnd itself. Reading has to stop at the first one
    // and not try to parse what follows.
    EXPECT_EQ(NrbfRecords::DecodePlaySetting(WithTail(Play(), {0, 0, 0, 11, 42})), PlayValue);
    EXPECT_EQ(NrbfRecords::DecodeUndoCount(WithTail(NrbfRecords::EncodeUndoCount(7), {0})), 7);

    auto members = PlayMembersWith(5, {"LangSelect", B::Prim(I64)});
    members[6] = {"JoyPos", B::Prim(I16)};
    // LangSelect takes eight bytes and JoyPos two. Low byte first, FB FF is 0xFFFB, which is -5 as
    // an Int16; without sign extension it would come out as 65531.
    const Bytes widths = PlayWith(members, [](B& b) { b.u8(1).u8(0).u8(0).u8(0).u8(1).u64(1).u8(0xFB).u8(0xFF); });
    PlaySettingStru expected = PlayValue;
    expected.JoyPos = -5; // an Int16 is sign-extended
    EXPECT_EQ(NrbfRecords::DecodePlaySetting(widths), expected);

    // Here the width comes from the value and not from the declaration: JoyPos is an object
    // holding a typed Int64 5. The same rule of fitting into an Int32 applies.
    const Bytes typed = PlayWith(PlayMembersWith(6, {"JoyPos", B::Obj()}),
                                 [](B& b) { b.u8(1).u8(0).u8(0).u8(0).u8(1).i32(1).u8(8).u8(I64).u64(5); });
    EXPECT_EQ(NrbfRecords::DecodePlaySetting(typed), PlayValue);
    const Bytes negative = PlayWith(PlayMembersWith(5, {"LangSelect", B::Prim(I64)}), [](B& b) {
        // The cast gives the two's complement bytes of -3, so the range test must compare signed
        // values. Taken as unsigned, the number would be far too large.
        b.u8(1).u8(0).u8(0).u8(0).u8(1).u64(static_cast<std::uint64_t>(-3)).i32(5);
    });
    EXPECT_EQ(NrbfRecords::DecodePlaySetting(negative).LangSelect, -3);
}

// Each row gives a name for the trace, a builder, the decoder to run and a part of the message.
// Where possible the rest of the stream is well formed, so that the named defect is the first
// thing the reader meets.
const Reject rejects[] = {
    {"empty stream", [] { return Bytes{}; }, AsPlay, "stream ends"},
    {"no header", [] { return Bytes{11}; }, AsPlay, "does not start with a SerializedStreamHeader"},
    {"version 2.0",
     [] {
         B b;
         // The header is spelled out to change its version: record 0, root id 1, header id -1,
         // then major 2 and minor 0.
         return b.u8(0).i32(1).i32(-1).i32(2).i32(0).end().bytes;
     },
     AsPlay, "version 2.0"},
    {"unknown record",
     [] {
         B b;
         return b.header().library().u8(19).end().bytes;
     },
     AsPlay, "unsupported record"},
    {"remoting message",
     [] {
         B b;
         return b.header().u8(21).end().bytes;
     },
     AsPlay, "MethodCall"},
    {"second header",
     [] {
         B b;
         return b.header().header().end().bytes;
     },
     AsPlay, "misplaced SerializedStreamHeader"},
    {"reference at the top",
     [] {
         B b;
         // A reference fills a slot of an enclosing object or array. At the top level there is no
         // slot, so the record is refused before its target matters.
         return b.header().u8(9).i32(1).end().bytes;
     },
     AsPlay, "misplaced MemberReference"},
    {"null at the top",
     [] {
         B b;
         return b.header().u8(10).end().bytes;
     },
     AsPlay, "misplaced ObjectNull"},
    {"library before MessageEnd",
     [] {
         B b;
         // The message names MessageEnd and not the library: a library record may stand here, but
         // an object has to follow it.
         return PlayValues(b.header().library().typedClass(1, "ClsData+PlaySettingStru", PlayMembers))
             .library(3)
             .end()
             .bytes;
     },
     AsPlay, "misplaced MessageEnd"},
    {"MessageEnd inside a record", [] { return GameRecord(B::PrimArr(Dbl), [](B&) {}); }, AsGame,
     "misplaced MessageEnd"},
    {"null run in a member", [] { return GameRecord(B::PrimArr(Dbl), [](B& b) { b.u8(13).u8(2); }); }, AsGame,
     "outside an array"},
    {"array inline in a member",
     [] { return GameRecord(B::PrimArr(Dbl), [](B& b) { b.u8(15).i32(3).i32(0).u8(Dbl); }); }, AsGame,
     "misplaced ArraySinglePrimitive"},
    {"typed primitive for an array", [] { return GameRecord(B::PrimArr(Dbl), [](B& b) { b.u8(8).u8(Dbl).f64(1); }); },
     AsGame, "misplaced MemberPrimitiveTyped"},
    {"member of another type",
     [] {
         // LangSelect is written with the eight bytes its declaration promises. The stream stays
         // readable, and the declared type is the sole reason to refuse it.
         return PlayWith(PlayMembersWith(5, {"LangSelect", B::Prim(Dbl)}),
                         [](B& b) { b.u8(1).u8(0).u8(0).u8(0).u8(1).f64(1).i32(5); });
     },
     AsPlay, "LangSelect is declared with another type"},
    {"string for an Int32",
     [] {
         return PlayWith(PlayMembersWith(6, {"JoyPos", B::Str()}),
                         [](B& b) { b.u8(1).u8(0).u8(0).u8(0).u8(1).i32(1).u8(6).i32(3).str("5"); });
     },
     AsPlay, "JoyPos is declared with another type"},
    {"typed value of another type",
     [] {
         // The declaration as an object is acceptable, so the error comes later, from the type
         // code stored with the value. Hence a different message from the two cases above.
         return PlayWith(PlayMembersWith(6, {"JoyPos", B::Obj()}),
                         [](B& b) { b.u8(1).u8(0).u8(0).u8(0).u8(1).i32(1).u8(8).u8(Dbl).f64(5); });
     },
     AsPlay, "JoyPos is not a Int32"},
    {"an Int64 beyond an Int32",
     [] {
         // 1 << 40 is 1099511627776. Its low 32 bits are zero, so plain truncation would pass it
         // off as a valid 0.
         return PlayWith(PlayMembersWith(5, {"LangSelect", B::Prim(I64)}),
                         [](B& b) { b.u8(1).u8(0).u8(0).u8(0).u8(1).u64(std::uint64_t{1} << 40).i32(5); });
     },
     AsPlay, "LangSelect holds Int64 1099511627776, beyond an Int32"},
    {"a UInt32 beyond an Int32",
     [] {
         // i32(-1) writes four bytes FF, which a UInt32 reads as 4294967295. Taken as signed they
         // would pass for -1.
         return PlayWith(PlayMembersWith(6, {"JoyPos", B::Prim(U32)}),
                         [](B& b) { b.u8(1).u8(0).u8(0).u8(0).u8(1).i32(1).i32(-1); });
     },
     AsPlay, "JoyPos holds UInt32 4294967295, beyond an Int32"},
    {"member renamed",
     [] {
         // The count is still seven, so this has to be caught by looking up the name.
         return PlayWith(PlayMembersWith(6, {"JoyPosition", B::Prim(I32)}), PlayValues);
     },
     AsPlay, "JoyPos is missing"},
    {"member missing",
     [] {
         return PlayWith({PlayMembers.begin(), PlayMembers.end() - 1},
                         [](B& b) { b.u8(1).u8(0).u8(0).u8(0).u8(1).i32(1); });
     },
     AsPlay, "has 6 members, expected 7"},
    {"member too many",
     [] {
         auto m = PlayMembers;
         m.push_back({"Extra", B::Prim(Bool)});
         return PlayWith(m, [](B& b) { PlayValues(b).u8(0); });
     },
     AsPlay, "has 8 members"},
    {"member twice",
     [] {
         // The second FirstGame takes the place of TestMode. The count stays at seven, and the
         // duplicate must be reported by itself.
         return PlayWith(PlayMembersWith(1, {"FirstGame", B::Prim(Bool)}), PlayValues);
     },
     AsPlay, "FirstGame of ClsData+PlaySettingStru appears twice"},
    {"invalid primitive type",
     [] {
         return PlayWith(PlayMembersWith(0, {"FirstGame", B::Prim(4)}), PlayValues);
     },
     AsPlay, "invalid primitive type 4"},
    {"sound settings for play settings", [] { return records.EncodeSoundSetting({}); }, AsPlay,
     "expected ClsData+PlaySettingStru, found ClsData+SoundSettingStru"},
    {"undo count for play settings", [] { return NrbfRecords::EncodeUndoCount(1); }, AsPlay, "found System.Int32"},
    {"play settings for the undo count", [] { return Play(); }, AsUndo,
     "expected System.Int32, found ClsData+PlaySettingStru"},
    {"timers for the ranking", [] { return records.EncodeTimers(std::vector<ADInfoStru>(5)); }, AsRanking,
     "expected an array of ClsData+GameRankInfo, found an array of ClsData+ADInfoStru"},
    {"ranking for the board", [] { return records.EncodeRanking(std::vector<GameRankInfo>(2)); }, AsBoard,
     "found an array of ClsData+GameRankInfo"},
    {"board for a game record", [] { return records.EncodeBoard(NrbfRecords::BoardImage(3)); }, AsGame,
     "found an array or string"},
    {"reference that never comes", [] { return GameRecord(B::PrimArr(Dbl), [](B& b) { b.u8(9).i32(3); }); }, AsGame,
     "refers to object 3 that never comes"},
    {"root that never comes",
     [] {
         // The class has id 1 and is complete, with a null array. The header names 5 as the root,
         // which can be found missing only at the end of the stream.
         return GameRecord(
             B::PrimArr(Dbl), [](B& b) { b.u8(10); }, 5);
     },
     AsGame, "root object 5 never comes"},
    {"reference to itself", [] { return GameRecord(B::Obj(), [](B& b) { b.u8(9).i32(1); }); }, AsGame, "cycle"},
    {"cycle through a cell",
     [] {
         // The board holds cell 3, and the state_ of that cell refers back to object 1, the board.
         // Following references without tracking the path would not end.
         B b;
         BoardArray(b.header().library(), 1).u8(9).i32(3);
         return CellValues(b.typedClass(3, "ClsPlay+BeadCellData", CellMembers(B::Obj())), 0).u8(9).i32(1).end().bytes;
     },
     AsBoard, "cycle"},
    {"enum of another type",
     [] {
         // state_ is declared as CellState, but the inline record in its slot is a PlayState. The
         // name of the actual object must be checked, not just the declaration.
         B b;
         BoardArray(b.header().library(), 1).u8(9).i32(3);
         CellValues(b.typedClass(3, "ClsPlay+BeadCellData", CellMembers(B::Cls("ClsPlay+CellState", 2))), 0);
         return b.typedClass(-4, "ClsPlay+PlayState", EnumMembers).i32(0).end().bytes;
     },
     AsBoard, "expected ClsPlay+CellState, found ClsPlay+PlayState"},
    {"array count beyond the bytes",
     [] { return GameRecord(B::PrimArr(Dbl), [](B& b) { b.u8(9).i32(3).u8(15).i32(3).i32(1000).u8(Dbl).f64(1); }); },
     AsGame, "primitive array of 1000 items is longer than the"},
    {"array longer than allowed",
     [] {
         B b;
         // One null run covers the whole array, so a few bytes account for INT32_MAX slots. A
         // check against the remaining bytes cannot catch this; it takes a limit on the length
         // itself.
         return BoardArray(b.header().library(), INT32_MAX).u8(14).i32(INT32_MAX).end().bytes;
     },
     AsBoard, "longer than allowed"},
    {"member count beyond the bytes",
     [] {
         B b;
         // 0x7FFFFFF0 is 2147483632. The count must be tested against the bytes left before any
         // room is set aside for the names.
         return b.header().library().u8(5).i32(1).str("ClsData+PlaySettingStru").i32(0x7FFFFFF0).end().bytes;
     },
     AsPlay, "member list of 2147483632 items is longer than the"},
    {"string length beyond the bytes",
     [] {
         B b;
         // String lengths are stored seven bits to a byte, low part first: 0xE8 gives 104 and a
         // continuation flag, 0x07 gives 7 * 128 = 896, together 1000. One byte of text follows.
         return b.header().u8(12).i32(2).u8(0xE8).u8(0x07).u8('Z').end().bytes;
     },
     AsPlay, "string of 1000 items is longer than the"},
    {"object id twice",
     [] { return GameRecord(B::PrimArr(Dbl), [](B& b) { b.u8(9).i32(1).u8(15).i32(1).i32(0).u8(Dbl); }); }, AsGame,
     "object id 1 appears twice"},
    {"metadata that was never written",
     [] {
         B b;
         RankArray(b.header().library(), 1, 1);
         // The row borrows its layout from object -99, which does not exist. Without a layout the
         // size of the row is unknown, so reading cannot go on.
         return RankValues(b.u8(1).i32(-3).i32(-99), 1).end().bytes;
     },
     AsRanking, "metadata -99"},
    {"library not yet written",
     [] {
         B b;
         return PlayValues(b.header().typedClass(1, "ClsData+PlaySettingStru", PlayMembers, 7)).end().bytes;
     },
     AsPlay, "library 7 is used before"},
    {"null row in the ranking",
     [] {
         B b;
         // A null is a valid entry for the board but not for the ranking, so the refusal comes
         // from the decoder's own rule.
         return RankArray(b.header().library(), 1, 1).u8(10).end().bytes;
     },
     AsRanking, "null row"},
    {"null run longer than the array",
     [] {
         B b;
         return BoardArray(b.header().library(), 3).u8(13).u8(5).end().bytes;
     },
     AsBoard, "null run of 5 does not fit"},
    {"array from index 1",
     [] {
         B b;
         RankArray(b.header().library(), 1, 1, 3, 1);
         return RankValues(b.typedClass(-3, "ClsData+GameRankInfo", RankMembers), 1).end().bytes;
     },
     AsRanking, "from index 0"},
    {"date beyond the last tick",
     [] {
         B b;
         RankArray(b.header().library(), 1, 1);
         // One tick too many still fits below the two kind bits, so the value reads as a plain
         // date and must fail on its range.
         return RankValues(b.typedClass(-3, "ClsData+GameRankInfo", RankMembers), 1, DateTime::MaxTicks + 1)
             .end()
             .bytes;
     },
     AsRanking, "out of range"},
    {"nested deeper than allowed",
     [] {
         B b;
         b.header();
         // Each Box sits in the `inner` slot of the one before, and a null closes the innermost.
         // The message shows that the depth limit acts before the root's class name is compared.
         for (int i = 1; i <= 70; ++i) {
             b.typedClass(i, "Box", {{"inner", B::Obj()}}, 0);
         }
         return b.u8(10).end().bytes;
     },
     AsPlay, "nested deeper"},
};

TEST(NrbfReaderTest, RejectsMalformedAndForeignStreams) {
    for (const auto& r : rejects) {
        SCOPED_TRACE(r.name);
        // Built outside the checked lambda, so an exception from the builder is not mistaken for a
        // rejection. The vector must also outlive the span that decode receives.
        const Bytes bytes = r.bytes();
        EXPECT_THAT([&] { r.decode(bytes); }, testing::ThrowsMessage<NrbfError>(testing::HasSubstr(r.message)));
    }
}

TEST(NrbfReaderTest, RejectsEveryTruncation) {
    std::vector<ADInfoStru> timers(5);
    timers[0].SDate = "2025-01-01 00:00:00";
    // One cell among 35 entries gives a null run on both sides of a class record, so cuts fall
    // inside either kind. The timers likewise mix one date with missing ones.
    NrbfRecords::BoardImage board(35);
    board[4] = ClsPlayModel::BeadCellData();
    const std::vector<Bytes> files = {Play(),
                                      records.EncodeGamePlayInfo({.PlayRescueCount_ = std::vector<double>(23)}),
                                      records.EncodeRanking(std::vector<GameRankInfo>(2)),
                                      records.EncodeTimers(timers),
                                      records.EncodeBoard(board),
                                      NrbfRecords::EncodeUndoCount(3)};
    for (const Bytes& file : files) {
        // n stops one short of the full size. The longest prefix lacks just the MessageEnd byte
        // and still has to be refused.
        for (std::size_t n = 0; n < file.size(); ++n) {
            const std::span<const std::uint8_t> part(file.data(), n);
            // ReadGraph is used, not a decoder, so the error must come from reading the records
            // and not from a later check of class or members.
            EXPECT_THROW(NrbfRecords::ReadGraph(part), NrbfError) << n << " of " << file.size() << " bytes";
        }
        // The control: the complete file must read, otherwise the throws above would prove nothing
        // about the cuts.
        EXPECT_NO_THROW(NrbfRecords::ReadGraph(file));
    }
}

} // namespace
