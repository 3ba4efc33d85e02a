// A game from its first start to game over and back: new game, the end on a full board (also
// a stored full board), continuing after a restart, and stored games that cannot be laid out.

#include "BoardFixture.h"
#include "CaseName.h"
#include "board/ActCell.h"
#include "board/BaseCell.h"
#include "platform/io/Files.h"
#include "rules/BestGameFile.h"
#include "screens/ClsPlayObj.h"
#include "state/ClsGameCom.h"
#include "state/GameState.h"

#include <algorithm>

namespace {

using PlayState = ClsPlay::PlayState;
using CellState = ClsPlay::CellState;

// Levels 1 and 2 in a checkerboard: no two neighbours are equal.
BoardPicture Checkerboard(bool leaveTopRightFree) {
    BoardPicture rows;
    for (int row = 6; row >= 0; --row) {
        std::string text;
        for (int col = 0; col < 5; ++col) {
            const bool free = leaveTopRightFree && row == 6 && col == 4;
            text += (col ? " " : "") + std::string(free ? "." : ((col + row) % 2 == 0 ? "1" : "2"));
        }
        rows.push_back(text);
    }
    return rows;
}

bool HasLineStartingWith(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find("::" + text) != std::string::npos; });
}

class GameFlowTest : public BoardFixture {};

TEST_F(GameFlowTest, FirstStartIsANewEmptyGame) {
    StartPlayScene();
    EXPECT_EQ(Play().PlayState_, PlayState::IsPlay);
    EXPECT_TRUE(Picture().empty());
    EXPECT_EQ(gameState.GamePlayCurr.Score_, 0);
    EXPECT_EQ(gameState.G_UndoCount, 10);
    for (std::int32_t next : {gameState.GamePlayCurr.NextValue1_, gameState.GamePlayCurr.NextValue2_}) {
        EXPECT_GE(next, 1);
        EXPECT_LE(next, 5);
    }
    EXPECT_EQ(Play().ActCellN1Script->ActCellvalue_, gameState.GamePlayCurr.NextValue1_);
    EXPECT_EQ(Play().ActCellN2Script->ActCellvalue_, gameState.GamePlayCurr.NextValue2_);
    for (const auto& entry : Play().BeadCellData_) {
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->Aidx_, -1);
        EXPECT_EQ(entry->Value_, -1);
        EXPECT_EQ(entry->Score_, -1);
        EXPECT_EQ(entry->state_, CellState::EMPTY);
    }
    for (const Handle<ActCell>& piece : Play().ActCellScript) {
        EXPECT_EQ(piece->ActCellstate_, CellState::EMPTY);
        EXPECT_FALSE(piece->Owner().IsShown());
    }
    ExpectConsistentBoard();
}

TEST_F(GameFlowTest, FillingTheLastPositionEndsTheGame) {
    StoreGame(Checkerboard(true), Record(100, 2));
    StartPlayScene();
    TapColumn(4, 3); // lands at the top right beside a 2 and above a 2: no merge
    EXPECT_EQ(Play().PlayState_, PlayState::IsEnd);
    EXPECT_TRUE(Picture().empty()); // emptied for the next game
    EXPECT_EQ(gameState.GamePlayCurr.Score_, 0);
    // The finished game went into the totals, the ranking and the popup; its files are gone.
    EXPECT_EQ(gameState.GamePlayTotal.Score_, 100);
    EXPECT_EQ(gameState.GameRankCurr[0].Score, 100);
    EXPECT_FALSE(gameState.GameRankCurr[0].CurrPlay);
    EXPECT_TRUE(ClsPlayObj::instance->PanGameOverPopUP->IsShown());
    EXPECT_EQ(ClsPlayObj::instance->txtGameOverScore->text, "100");
    EXPECT_FALSE(Files::Exists(Files().PathOf(SaveFiles::BoardImageFile)));
    EXPECT_FALSE(Files::Exists(Files().PathOf(SaveFiles::GamePlayCurrFile)));
    EXPECT_TRUE(Files::Exists(Files().PathOf(SaveFiles::UndoCountFile)));
    // The board takes no taps until the scene is loaded again; then a new game starts.
    ClickColumn(0, 1);
    EXPECT_TRUE(Picture().empty());
    StartPlayScene();
    EXPECT_EQ(Play().PlayState_, PlayState::IsPlay);
    EXPECT_TRUE(Picture().empty());
    EXPECT_EQ(gameState.GameRankCurr[1].Score, 0); // counted once
}

TEST_F(GameFlowTest, AMergeOnTheLastPositionKeepsTheGameGoing) {
    StoreGame(Checkerboard(true), Record(100, 2));
    StartPlayScene();
    TapColumn(4, 2); // absorbs the 2 below and the 2 on its left
    EXPECT_EQ(Play().PlayState_, PlayState::IsPlay);
    EXPECT_DOUBLE_EQ(gameState.GamePlayCurr.Score_, 100 + 4 + 8);
    ExpectConsistentBoard();
}

// A stored full board ends the game at the tap, before the drop's first wait; the board stays
// at IsEnd although the tap handler set IsMove for the drop.
TEST_F(GameFlowTest, AStoredFullBoardEndsAtTheTapAndStaysEnded) {
    StoreGame(Checkerboard(false), Record(100, 2));
    StartPlayScene();
    ASSERT_EQ(Picture().size(), 7u);
    TapColumn(2, 1);
    EXPECT_EQ(Play().PlayState_, PlayState::IsEnd);
    EXPECT_FALSE(Play().IsPlayMoving);
    EXPECT_TRUE(Picture().empty());
    EXPECT_EQ(gameState.GameRankCurr[0].Score, 100);
    ClickColumn(2, 1); // under the game-over popup, straight to the position
    EXPECT_TRUE(Picture().empty());
    EXPECT_EQ(Play().PlayState_, PlayState::IsEnd);
}

TEST_F(GameFlowTest, AFullColumnRetakesTheUndoSnapshotOnly) {
    StoreGame({"1", "2", "1", "2", "1", "2", "1"}, Record(100, 2));
    StartPlayScene();
    const ClsPlay::BoardImage before = Play().BeadCellData_;
    TapColumn(0, 3);
    EXPECT_EQ(Play().BeadCellData_, before);
    EXPECT_EQ(Play().GamePlayTemp.Score_, 100);
    EXPECT_EQ(Play().BeadCellData_Temp, before);
}

// A drop ended from outside while its turn resolves (as its object being hidden ends it), or
// failing in a step, leaves no busy flag behind: the board answers the next tap. The ended turn
// stores nothing, and the failure is one line of the error log.
TEST_F(GameFlowTest, ADropEndedMidTurnOrByAFailureLeavesTheBoardAnsweringTaps) {
    StartPlayScene();
    TapColumn(0, 1);
    const std::string boardFile = DataPath() + std::string(SaveFiles::BoardImageFile);
    const std::vector<std::uint8_t> stored = ::Files::ReadAll(boardFile);
    gameState.GamePlayCurr.NextValue1_ = 2;
    Play().PositionTapped(Play().PositionAt(1, 0));
    Harness().StepFrames(2);
    ASSERT_TRUE(Play().IsPlayMoving);
    Harness().GetEngine().Scheduler().StopOwnedBy(Play().Owner());
    EXPECT_FALSE(Play().IsPlayMoving);
    Harness().StepSeconds(2);
    EXPECT_EQ(::Files::ReadAll(boardFile), stored) << "the half-resolved turn was stored";

    const std::vector<Vec2> startPoints = Play().StartPos;
    Play().StartPos.clear(); // the drop's first step cannot place its piece
    ClickColumn(3, 1);
    EXPECT_FALSE(Play().IsPlayMoving);
    const auto lines = ErrorLogLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find("::ClsPlay::IENextCellDownClick error=") != std::string::npos;
                            }),
              1);

    Play().StartPos = startPoints;
    ClickColumn(4, 3);
    EXPECT_EQ(Play().PositionAt(4, 0).BaseCellvalue_, 3) << "the next tap drops";
}

TEST_F(GameFlowTest, AGameIsContinuedAfterARestart) {
    StartPlayScene();
    TapColumn(0, 3);
    TapColumn(0, 3); // 4 at the bottom, score 8
    TapColumn(1, 4); // 5 at the bottom of column 1, score 8 + 16
    TapColumn(2, 2);
    gameState.G_UndoCount = 7;
    TapColumn(3, 1);
    ASSERT_GT(gameState.GamePlayCurr.Score_, 2);
    const BoardPicture picture = Picture();
    const ClsPlay::BoardImage image = Play().BeadCellData_;
    const GamePlayInfoS game = gameState.GamePlayCurr;

    StartPlayScene(); // leaving and opening the play scene, as after a restart of the app
    EXPECT_EQ(Picture(), picture);
    EXPECT_EQ(Play().BeadCellData_, image);
    EXPECT_EQ(gameState.GamePlayCurr, game);
    EXPECT_EQ(gameState.G_UndoCount, 7);
    EXPECT_EQ(Play().ActCellN1Script->ActCellvalue_, game.NextValue1_);
    EXPECT_EQ(Play().ActCellN2Script->ActCellvalue_, game.NextValue2_);
    for (const auto& entry : image) {
        if (entry->Aidx_ >= 0) {
            const ActCell& piece = Play().PieceAt(entry->Aidx_);
            EXPECT_EQ(piece.ActCellvalue_, entry->Value_);
            EXPECT_EQ(piece.Owner().LocalPosition(), (Vec2{entry->x_, entry->y_}));
            EXPECT_TRUE(piece.Owner().IsShown());
        }
    }
    if (const SceneObject* undo = Play().BtnUndo.TryGet()) {
        EXPECT_FALSE(undo->IsShown()); // the snapshot is not stored; nothing to undo yet
    }
    ExpectConsistentBoard();
    TapColumn(4, 6); // play goes on
    EXPECT_EQ(Play().PositionAt(4, 0).BaseCellvalue_, 6);
}

TEST_F(GameFlowTest, AStoredGameWithScoreTwoIsNotContinued) {
    StoreGame({"3 3 . . ."}, Record(2, 3, 4, 4));
    StartPlayScene();
    EXPECT_TRUE(Picture().empty());
    EXPECT_EQ(gameState.GamePlayCurr.Score_, 0);
    EXPECT_EQ(gameState.GamePlayCurr.MaxValue_, 0);
}

TEST_F(GameFlowTest, AGameRecordWithoutBoardImageGivesAnEmptyBoardAndALogLine) {
    Files().WriteGamePlayCurr(Record(30, 5, 4, 2));
    StartPlayScene();
    EXPECT_TRUE(HasLineStartingWith(ErrorLogLines(), "ClsPlay::PlayGameStart error="));
    EXPECT_TRUE(Picture().empty());
    EXPECT_EQ(gameState.GamePlayCurr.Score_, 30);
    EXPECT_EQ(gameState.GamePlayCurr.MaxValue_, 5);
    EXPECT_EQ(Play().PlayState_, PlayState::IsPlay);
    ExpectConsistentBoard();
    TapColumn(0); // drops the stored next animal
    EXPECT_EQ(Picture(), (BoardPicture{"4 . . . ."}));
}

// Images with an entry that cannot be laid out: that position stays free, the entries after it
// are laid out as stored, one line says what was left out, and the board plays on consistently.
struct BadImageCase {
    const char* name;
    void (*spoil)(ClsPlay::BoardImage&);
    BoardPicture expected; // the board laid out without the bad entry
};

const BadImageCase BadImages[] = {
    {"a piece beyond the pool", [](ClsPlay::BoardImage& image) { image[3]->Aidx_ = 40; }, {"1 2 1 . 1"}},
    {"a level beyond 23", [](ClsPlay::BoardImage& image) { image[3]->Value_ = 24; }, {"1 2 1 . 1"}},
    {"a level below 1", [](ClsPlay::BoardImage& image) { image[3]->Value_ = 0; }, {"1 2 1 . 1"}},
    {"one piece on two positions", [](ClsPlay::BoardImage& image) { image[3]->Aidx_ = 0; }, {"1 2 1 . 1"}},
    {"an entry that points elsewhere", [](ClsPlay::BoardImage& image) { image[3]->BeadCellidx_ = 0; }, {"1 2 1 . 1"}},
    {"a piece on a free position",
     [](ClsPlay::BoardImage& image) { image[3]->state_ = CellState::EMPTY; },
     {"1 2 1 . 1"}},
    {"an empty entry", [](ClsPlay::BoardImage& image) { image[3].reset(); }, {"1 2 1 . 1"}},
    {"a short image", [](ClsPlay::BoardImage& image) { image.resize(3); }, {"1 2 1 . ."}},
    {"a long image", [](ClsPlay::BoardImage& image) { image.resize(40); }, {"1 2 1 2 1"}},
};

class BadImageTest : public BoardFixture, public ::testing::WithParamInterface<BadImageCase> {};

TEST_P(BadImageTest, NeverCrashesNorDoublesAPiece) {
    ClsPlay::BoardImage image = Image({"1 2 1 2 1"});
    GetParam().spoil(image);
    Files().WriteBoardImage(image);
    Files().WriteGamePlayCurr(Record(50, 2));
    StartPlayScene();
    EXPECT_EQ(Picture(), GetParam().expected);
    EXPECT_TRUE(HasLineStartingWith(ErrorLogLines(), "ClsPlay::FileGamePlayDataLoad=board image entries left free: "));
    EXPECT_EQ(ErrorLogLines().size(), 1u);
    ExpectConsistentBoard();
    for (std::int32_t col : {3, 3, 4, 4, 0, 1}) {
        TapColumn(col, 5);
        ExpectConsistentBoard();
    }
}

INSTANTIATE_TEST_SUITE_P(Board, BadImageTest, ::testing::ValuesIn(BadImages), CaseName<BadImageCase>);

} // namespace

// A game played from its seed to the end leaves its replay as the device's best game, so that its
// score can be reported with the game that made it after the stored game and its log are gone.
TEST_F(GameFlowTest, AFinishedGameIsKeptAsTheBestGamesReplay) {
    StartPlayScene();
    for (int drop = 0; drop < 400 && Play().PlayState_ != PlayState::IsEnd; ++drop) {
        TapColumn(drop % 5);
    }
    ASSERT_EQ(Play().PlayState_, PlayState::IsEnd);
    const double finalScore = gameState.GamePlayTotal.Score_;
    const BestGameFile best(ClsGameCom::GameFolder(gameState));
    EXPECT_TRUE(best.ReplayFor(static_cast<std::int64_t>(finalScore)).has_value()) << "score " << finalScore;
    EXPECT_FALSE(best.ReplayFor(static_cast<std::int64_t>(finalScore) + 1).has_value());
}
