// Stored games from outside the running game: a game record with values out of range is played
// only with values the game can store and read back, and the end of a game is counted exactly
// once when a write fails, once or for good, at any step of it.

#include "BoardFixture.h"
#include "board/ActCell.h"
#include "platform/io/Files.h"
#include "state/ClsGameCom.h"
#include "state/GameEndJournal.h"
#include "state/GameState.h"
#include "state/NrbfRecords.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

class StoredGameTest : public BoardFixture {
protected:
    int LinesWith(const std::string& text) const {
        const auto lines = ErrorLogLines();
        return static_cast<int>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }
    void ExpectStoredGameInRange() const {
        const auto record = Files().ReadGamePlayCurr().value.value();
        EXPECT_TRUE(record.NextValue1_ >= 1 && record.NextValue1_ <= 23) << record.NextValue1_;
        EXPECT_TRUE(record.NextValue2_ >= 1 && record.NextValue2_ <= 23) << record.NextValue2_;
        for (const std::int32_t uses : {record.ItemUse1_, record.ItemUse2_, record.ItemUse3_, record.ItemUse4_}) {
            EXPECT_TRUE(uses >= 0 && uses <= 4) << uses;
        }
        const ClsPlay::BoardImage image = Files().ReadBoardImage().value.value();
        for (const auto& entry : image) {
            ASSERT_TRUE(entry.has_value());
            if (entry->Aidx_ >= 0) {
                EXPECT_TRUE(entry->Value_ >= 1 && entry->Value_ <= 23) << entry->Value_;
            }
        }
    }
};

const BoardPicture SevenAnimals = {"3 4 . . .", "1 2 1 2 1"};

TEST_F(StoredGameTest, ComingAnimalsBeyondTheLevelsAreDrawnAnewAndNeverStored) {
    StoreGame(SevenAnimals, Record(100, 4, 24, 99));
    StartPlayScene();
    EXPECT_EQ(Picture(), SevenAnimals);
    for (const std::int32_t next : {gameState.GamePlayCurr.NextValue1_, gameState.GamePlayCurr.NextValue2_}) {
        EXPECT_TRUE(next >= 1 && next <= 5) << next << ": drawn for a highest level of 4";
    }
    EXPECT_EQ(Play().ActCellN1Script->ActCellvalue_, gameState.GamePlayCurr.NextValue1_);
    EXPECT_EQ(Play().ActCellN2Script->ActCellvalue_, gameState.GamePlayCurr.NextValue2_);
    EXPECT_EQ(LinesWith("::ClsPlay::FileGamePlayInfoLoad=NextValue1_ 24 is no animal level of 1..23, drawn anew; "
                        "NextValue2_ 99 is no animal level of 1..23, drawn anew"),
              1);
    EXPECT_EQ(ErrorLogLines().size(), 1u);

    TapColumn(4, 6); // the drawn animal is dropped; the game is stored
    ExpectStoredGameInRange();
    const BoardPicture played = Picture();
    StartPlayScene(); // the next start reads back everything that was played
    EXPECT_EQ(Picture(), played);
    EXPECT_EQ(ErrorLogLines().size(), 1u);
}

// The reader rows of a continued game's record and undo count: a missing, empty or unreadable
// undo file counts 10 undos and keeps the game (the unreadable one with its line); an
// unreadable record gives a fresh game and 10 undos, with one line.
TEST_F(StoredGameTest, EachFileOfAStoredGameGivesItsFallbackWithAtMostOneLine) {
    struct Case {
        const char* name;
        std::string_view file;               // empty: every file as stored
        std::optional<std::string> contents; // nullopt: the file is removed
        double score;
        std::int32_t undo;
        int lines;
    };
    const Case cases[] = {
        {"all stored", {}, std::nullopt, 100, 7, 0},
        {"undo count missing", SaveFiles::UndoCountFile, std::nullopt, 100, 10, 0},
        {"undo count empty", SaveFiles::UndoCountFile, "", 100, 10, 0},
        {"undo count unreadable", SaveFiles::UndoCountFile, "not a record", 100, 10, 1},
        {"undo count of another shape", SaveFiles::UndoCountFile, "ranking", 100, 10, 1},
        {"game record unreadable", SaveFiles::GamePlayCurrFile, "not a record", 0, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreGame(SevenAnimals, Record(100, 4, 2, 3), 7);
        const std::string path = Files().PathOf(c.file);
        if (c.contents == "ranking") {
            const auto bytes = NrbfRecords().EncodeRanking(std::vector<GameRankInfo>(10));
            std::ofstream(path, std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        } else if (c.contents) {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << *c.contents;
        } else if (!c.file.empty()) {
            std::filesystem::remove(path);
        }
        const int before = LinesWith("::ClsPlay::FileGamePlayInfoLoad=");
        StartPlayScene();
        EXPECT_EQ(gameState.GamePlayCurr.Score_, c.score);
        EXPECT_EQ(gameState.G_UndoCount, c.undo);
        EXPECT_EQ(LinesWith("::ClsPlay::FileGamePlayInfoLoad=") - before, c.lines);
    }
}

// An unreadable game record beside a sound board: the ranking's row of the unfinished game
// (written when the player left for the menu) carries its score, so the board goes on.
TEST_F(StoredGameTest, AnUnreadableRecordKeepsTheBoardWhenTheRankingHoldsTheGame) {
    StoreGame(SevenAnimals, Record(100, 4, 2, 3), 7);
    std::ofstream(Files().PathOf(SaveFiles::GamePlayCurrFile), std::ios::binary | std::ios::trunc) << "not a record";
    gameState.GameRankCurr.assign(10, {});
    gameState.GameRankCurr[0] = GameRankInfo(3, 400, 6, false, {});
    gameState.GameRankCurr[1] = GameRankInfo(5, 90, 3, true, {});
    StartPlayScene();
    EXPECT_EQ(Picture(), SevenAnimals);
    EXPECT_EQ(gameState.GamePlayCurr.Score_, 90);
    EXPECT_EQ(gameState.GamePlayCurr.MaxValue_, 4) << "the board's highest animal";
    EXPECT_EQ(gameState.G_UndoCount, 10);
    EXPECT_EQ(LinesWith("::ClsPlay::FileGamePlayInfoLoad=the stored board goes on with the score 90"), 1);
    TapColumn(4, 6);
    ExpectStoredGameInRange();

    // Without a row of the unfinished game there is no score to go on with: a new game.
    StoreGame(SevenAnimals, Record(100, 4, 2, 3), 7);
    std::ofstream(Files().PathOf(SaveFiles::GamePlayCurrFile), std::ios::binary | std::ios::trunc) << "not a record";
    gameState.GameRankCurr[1].CurrPlay = false;
    StartPlayScene();
    EXPECT_TRUE(Picture().empty());
    EXPECT_EQ(gameState.GamePlayCurr.Score_, 0);
}

TEST_F(StoredGameTest, ItemUsesAndUndoCountAtTheLimitsAreBoundedWithALine) {
    GamePlayInfoS record = Record(100, 4, 2, 3);
    record.ItemUse1_ = Max;
    record.ItemUse2_ = Min;
    StoreGame(SevenAnimals, record, Max);
    StartPlayScene();
    EXPECT_EQ(gameState.GamePlayCurr.ItemUse1_, 4);
    EXPECT_EQ(gameState.GamePlayCurr.ItemUse2_, 0);
    EXPECT_EQ(gameState.GamePlayCurr.ItemUse3_, 4);
    EXPECT_EQ(gameState.G_UndoCount, 10);
    EXPECT_EQ(LinesWith("::ClsPlay::FileGamePlayInfoLoad=ItemUse1_ 2147483647 is outside 0..4, kept as 4; "
                        "ItemUse2_ -2147483648 is outside 0..4, kept as 0"),
              1);
    EXPECT_EQ(LinesWith("::ClsPlay::FileGamePlayInfoLoad=undo count 2147483647 is outside 0..10, kept as 10"), 1);

    TapColumn(4, 6);
    ExpectStoredGameInRange();
    EXPECT_EQ(Files().ReadUndoCount().value, 10);
}

// Levels 1 and 2 in a checkerboard: a full board without a merge.
BoardPicture FullBoard() {
    BoardPicture rows;
    for (int row = 6; row >= 0; --row) {
        std::string text;
        for (int col = 0; col < 5; ++col) {
            text += (col ? " " : "") + std::string((col + row) % 2 == 0 ? "1" : "2");
        }
        rows.push_back(text);
    }
    return rows;
}

GamePlayInfoS StoredTotals() {
    GamePlayInfoS totals;
    totals.Score_ = 500;
    totals.RescueTot_ = 50;
    totals.NextValue1_ = totals.NextValue2_ = -1;
    totals.ItemUse1_ = totals.ItemUse2_ = totals.ItemUse3_ = totals.ItemUse4_ = 99;
    totals.PlayRescueCount_ = std::vector<double>(23, 2.0);
    return totals;
}

std::atomic<int> renamesLeft{0};
std::atomic<bool> keepFailing{false};

struct EndFailure {
    int at;          // the n-th save file write of the end fails (0: none)
    bool persistent; // ... and every write after it
};

// The end of a stored full game (score 100, 7 rescued) with a failing write of the end (the
// totals and the ranking into the end's folder, then into their files), and then a next start of
// the app that plays on: the game is in the totals and the ranking exactly once.
class GameEndFailureTest : public StoredGameTest, public ::testing::WithParamInterface<EndFailure> {};

TEST_P(GameEndFailureTest, AFailedWriteAtAnyStepNeitherLosesNorDoublesTheGame) {
    const EndFailure failure = GetParam();
    gameState.GamePlayTotal = StoredTotals();
    gameState.GameRankCurr.assign(10, {});
    gameState.GameRankCurr[0] = GameRankInfo(4, 400, 6, false, {});
    Files().WriteGamePlayTotal(gameState.GamePlayTotal);
    Files().WriteRank(gameState.GameRankCurr);
    GamePlayInfoS game = Record(100, 2);
    game.RescueTot_ = 7;
    (*game.PlayRescueCount_)[0] = 7;
    StoreGame(FullBoard(), game);
    StartPlayScene();

    renamesLeft = failure.at;
    keepFailing = failure.persistent;
    Files::SetBeforeRenameHookForTests([](const std::string&) {
        if (--renamesLeft == 0 || (keepFailing && renamesLeft < 0)) {
            throw std::system_error(ENOSPC, std::generic_category(), "write");
        }
    });
    TapColumn(2, 1); // a full board: the game ends
    Files::SetBeforeRenameHookForTests(nullptr);
    EXPECT_EQ(Play().PlayState_, ClsPlay::PlayState::IsEnd);
    EXPECT_EQ(ErrorLogLines().empty(), failure.at == 0);
    const bool neverCommitted = failure.persistent && failure.at <= 2;
    if (failure.at > 0 && !neverCommitted) {
        EXPECT_EQ(gameState.GamePlayTotal.RescueTot_, 57) << "in memory at once";
    }

    // The next start: the menu reads the files, then the play scene continues what is stored.
    const std::string dataPath = DataPath();
    NextRun();
    GameEndJournal::AllowRecoveryAgainForTests();
    gameState.PlaySetting.FirstGame = false; // no help popup over the board
    ClsGameCom::UseDataFolder(gameState, dataPath);
    ClsGameCom::FinishInterruptedGameEnd(gameState);
    gameState.GamePlayTotal = Files().ReadGamePlayTotal().value.value();
    gameState.GameRankCurr = Files().ReadRank().value.value();
    StartPlayScene();
    EXPECT_EQ(Picture().empty(), !neverCommitted) << "only an end that never committed leaves the game stored";
    if (!Picture().empty()) {
        TapColumn(2, 1); // the stored full board ends at the first tap, as any full board
    }

    const auto totals = Files().ReadGamePlayTotal().value.value();
    EXPECT_EQ(totals.RescueTot_, 57);
    EXPECT_EQ((*totals.PlayRescueCount_)[0], 9);
    EXPECT_EQ((*totals.PlayRescueCount_)[1], 2);
    const auto ranking = Files().ReadRank().value.value();
    ASSERT_EQ(ranking.size(), 10u);
    EXPECT_EQ(ranking[0].Score, 400);
    EXPECT_EQ(ranking[1].Score, 100);
    EXPECT_FALSE(ranking[1].CurrPlay);
    EXPECT_EQ(ranking[2].Score, 0) << "counted once";
    EXPECT_FALSE(Files::Exists(Files().PathOf(SaveFiles::BoardImageFile)));
    EXPECT_FALSE(Files::Exists(Files().PathOf(SaveFiles::GamePlayCurrFile)));
    for (const std::string_view folder :
         {GameEndJournal::PendingFolder, GameEndJournal::CommittedFolder, GameEndJournal::CopyingFolder}) {
        EXPECT_FALSE(Files::Exists(dataPath + std::string(folder))) << folder;
    }
}

// A run whose end fails while copying (disk full), a next run whose one recovery fails too and
// that then ends a game of its own: both games are in the totals and the ranking, once each.
TEST_F(StoredGameTest, AnEndLeftUnfinishedByTwoRunsIsCarriedOnByTheNextEnd) {
    const std::string dataPath = DataPath();
    gameState.GamePlayTotal = StoredTotals();
    gameState.GameRankCurr.assign(10, {});
    gameState.GameRankCurr[0] = GameRankInfo(4, 400, 6, false, {});
    gameState.GameRankCurr[1] = GameRankInfo(5, 90, 2, true, {}); // the game, left for the menu once
    Files().WriteGamePlayTotal(gameState.GamePlayTotal);
    Files().WriteRank(gameState.GameRankCurr);
    GamePlayInfoS game = Record(100, 2);
    game.RescueTot_ = 7;
    (*game.PlayRescueCount_)[0] = 7;
    StoreGame(FullBoard(), game);
    StartPlayScene();
    renamesLeft = 3; // the end's folder is committed; copying its totals fails, and all after it
    Files::SetBeforeRenameHookForTests([](const std::string&) {
        if (--renamesLeft <= 0) {
            throw std::system_error(ENOSPC, std::generic_category(), "write");
        }
    });
    TapColumn(2, 1);
    ASSERT_TRUE(Files::Exists(dataPath + std::string(GameEndJournal::CopyingFolder)));

    // The next run: its recovery fails as well; the menu reads the files as they are.
    NextRun();
    GameEndJournal::AllowRecoveryAgainForTests();
    gameState.PlaySetting.FirstGame = false;
    ClsGameCom::UseDataFolder(gameState, dataPath);
    ClsGameCom::FinishInterruptedGameEnd(gameState);
    Files::SetBeforeRenameHookForTests(nullptr);
    gameState.GamePlayTotal = Files().ReadGamePlayTotal().value.value();
    gameState.GameRankCurr = Files().ReadRank().value.value();
    gameState.GamePlayTotal.ItemUse2_ = 98; // an item used in this run
    GamePlayInfoS second = Record(60, 2);
    second.RescueTot_ = 3;
    (*second.PlayRescueCount_)[1] = 3;
    StoreGame(FullBoard(), second);
    StartPlayScene();
    TapColumn(2, 1);

    const auto totals = Files().ReadGamePlayTotal().value.value();
    EXPECT_EQ(totals.RescueTot_, 60) << "50 before, 7 and 3 rescued";
    EXPECT_EQ((*totals.PlayRescueCount_)[0], 9);
    EXPECT_EQ((*totals.PlayRescueCount_)[1], 5);
    EXPECT_EQ(totals.ItemUse2_, 98);
    const auto ranking = Files().ReadRank().value.value();
    ASSERT_EQ(ranking.size(), 10u);
    EXPECT_EQ(ranking[0].Score, 400);
    EXPECT_EQ(ranking[1].Score, 100);
    EXPECT_EQ(ranking[2].Score, 60);
    EXPECT_EQ(ranking[3].Score, 0) << "each game once";
    EXPECT_TRUE(std::none_of(ranking.begin(), ranking.end(), [](const auto& row) { return row.CurrPlay; }));
    for (const std::string_view folder : {GameEndJournal::CommittedFolder, GameEndJournal::CopyingFolder}) {
        EXPECT_FALSE(Files::Exists(dataPath + std::string(folder))) << folder;
    }
}

INSTANTIATE_TEST_SUITE_P(Board, GameEndFailureTest,
                         ::testing::Values(EndFailure{0, false}, EndFailure{1, false}, EndFailure{2, false},
                                           EndFailure{3, false}, EndFailure{4, false}, EndFailure{1, true},
                                           EndFailure{2, true}, EndFailure{3, true}, EndFailure{4, true}),
                         [](const ::testing::TestParamInfo<EndFailure>& failure) {
                             return failure.param.at == 0
                                        ? std::string("NoFailure")
                                        : (failure.param.persistent ? "WritesFailingFrom" : "FailedWrite") +
                                              std::to_string(failure.param.at);
                         });

} // namespace
