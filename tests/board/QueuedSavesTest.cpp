// A turn's files on the game's write queue, with the writer held back: they reach the disk at a
// scene change, a pause, a quit and the engine's end, and a failed write (a full disk) still
// logs its routine's line once and keeps the old file.

#include "BoardFixture.h"
#include "CaseName.h"
#include "app/GameScenes.h"
#include "platform/io/FileWriteQueue.h"
#include "platform/io/Files.h"
#include "state/ClsGameCom.h"
#include "state/GameState.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <system_error>
#include <thread>

namespace {

using Bytes = std::vector<std::uint8_t>;

class QueuedSavesTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        StoreGame({"3 . . . ."}, Record(100, 3, 1, 1), 4);
        StartPlayScene();
        FileWriteQueue::Game().SetMode(FileWriteQueue::Mode::Background);
        FileWriteQueue::Game().HoldForTests();
    }
    void TearDown() override {
        FileWriteQueue::Game().SetMode(FileWriteQueue::Mode::Inline);
        Files::SetBeforeRenameHookForTests(nullptr);
        BoardFixture::TearDown();
    }
    Bytes OnDisk(std::string_view file) const { return Files::ReadAll(DataPath() + std::string(file)); }
    long LinesWith(const std::string& prefix) const {
        const auto lines = ErrorLogLines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find("::" + prefix) != std::string::npos; });
    }
};

struct FlushCase {
    const char* name;
    std::function<void(BoardFixture&, HeadlessHarness&)> flushPoint;
};

class QueuedSavesFlushTest : public QueuedSavesTest, public ::testing::WithParamInterface<FlushCase> {};

TEST_P(QueuedSavesFlushTest, TheTurnsFilesAreOnTheDiskAfterIt) {
    const Bytes storedBoard = OnDisk(SaveFiles::BoardImageFile);
    TapColumn(1, 2);
    const ClsPlay::BoardImage turnBoard = Play().BeadCellData_;
    const GamePlayInfoS turnRecord = gameState.GamePlayCurr;
    ASSERT_EQ(OnDisk(SaveFiles::BoardImageFile), storedBoard) << "the turn's saves were not queued";

    GetParam().flushPoint(*this, Harness());

    // Read raw: a read through SaveFiles would itself wait for the queued write.
    EXPECT_NE(OnDisk(SaveFiles::BoardImageFile), storedBoard);
    EXPECT_EQ(Files().ReadBoardImage().value, turnBoard);
    EXPECT_EQ(Files().ReadGamePlayCurr().value, turnRecord);
    EXPECT_THAT(ErrorLogLines(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Points, QueuedSavesFlushTest,
    ::testing::Values(FlushCase{"scene_change",
                                [](BoardFixture&, HeadlessHarness& h) {
                                    h.GetEngine().LoadScene(GameScenes::Menu);
                                    h.StepFrames(1);
                                }},
                      FlushCase{"pause", [](BoardFixture&, HeadlessHarness& h) { h.GetEngine().NotifyPause(); }},
                      FlushCase{"quit", [](BoardFixture&, HeadlessHarness& h) { h.GetEngine().NotifyQuit(); }}),
    CaseName<FlushCase>);

TEST_F(QueuedSavesTest, AFullDiskLogsEachRoutinesLineOnceAndKeepsTheOldFiles) {
    const Bytes storedBoard = OnDisk(SaveFiles::BoardImageFile);
    const Bytes storedUndo = OnDisk(SaveFiles::UndoCountFile);
    Files::SetBeforeRenameHookForTests(
        [](const std::string&) { throw std::system_error(ENOSPC, std::generic_category(), "cannot write"); });
    TapColumn(1, 2);
    EXPECT_EQ(LinesWith("ClsPlay::FileGamePlayDataSave="), 0); // queued: nothing failed yet

    Harness().GetEngine().NotifyPause();

    EXPECT_EQ(LinesWith("ClsPlay::FileGamePlayDataSave=cannot write: No space left on device"), 1);
    // The game record and the undo count are one routine's writes: one line for both.
    EXPECT_EQ(LinesWith("ClsPlay::FileGamePlayInfoSave=cannot write: No space left on device"), 1);
    EXPECT_EQ(OnDisk(SaveFiles::BoardImageFile), storedBoard);
    EXPECT_EQ(OnDisk(SaveFiles::UndoCountFile), storedUndo);
    EXPECT_EQ(Play().PlayState_, ClsPlay::PlayState::IsPlay); // the game goes on
}

// Outside any flush point the frame loop logs what failed on the writer, in a later frame.
TEST_F(QueuedSavesTest, AFailureIsLoggedByALaterFrameWithoutAFlush) {
    FileWriteQueue::Game().SetMode(FileWriteQueue::Mode::Inline); // ends the hold
    FileWriteQueue::Game().SetMode(FileWriteQueue::Mode::Background);
    Files::SetBeforeRenameHookForTests(
        [](const std::string&) { throw std::system_error(ENOSPC, std::generic_category(), "cannot write"); });
    ClsGameCom::FileRankSave(gameState);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (LinesWith("ClsPlay::FileSetGameScoreSave Error=") == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Harness().StepFrames(1);
    }
    EXPECT_EQ(LinesWith("ClsPlay::FileSetGameScoreSave Error=cannot write: No space left on device"), 1);
}

} // namespace
