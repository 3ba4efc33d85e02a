// A settled turn (board image, game record, undo count) is stored whole or not at all: a process
// killed, or a write that fails, at every step of the store leaves the three files of one turn,
// the earlier or the later, for the game and for the next start; what a failure leaves is then
// finished by the next change of any of the three files.

#include "platform/io/FileWriteQueue.h"
#include "platform/io/Files.h"
#include "platform/io/TempDir.h"
#include "state/SaveFiles.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Seven steps in a store: the three files into the pending folder (the commit follows the third),
// the three moves into place, the removal of the committed folder.
constexpr int StepsOfAStore = 7;
constexpr int StepsBeforeTheCommit = 3;

SaveFiles::BoardImage Board(int turn) {
    SaveFiles::BoardImage board(35);
    for (int i = 0; i < turn; ++i) {
        ClsPlayModel::BeadCellData cell;
        cell.BeadCellidx_ = i;
        cell.Aidx_ = i;
        cell.Value_ = turn;
        board[static_cast<std::size_t>(i)] = cell;
    }
    return board;
}

GamePlayInfoS Record(int turn) {
    GamePlayInfoS record;
    record.Score_ = 100.0 * turn;
    record.RescueTot_ = turn;
    record.NextValue1_ = turn + 1;
    record.PlayRescueCount_ = std::vector<double>(23, turn);
    return record;
}

struct StoredGame {
    TempDir dir;
    SaveFiles files{dir.path(), false};

    void Store(int turn) const { files.WriteTurn(Board(turn), Record(turn), 10 - turn); }
    // The turn all three files hold; -1 when they hold different turns.
    int TurnStored() const {
        const auto board = files.ReadBoardImage();
        const auto record = files.ReadGamePlayCurr();
        const auto undo = files.ReadUndoCount();
        if (!board.value || !record.value || !undo.value) {
            return -1;
        }
        const int turn = static_cast<int>(record.value->RescueTot_);
        return *board.value == Board(turn) && *record.value == Record(turn) && *undo.value == 10 - turn ? turn : -1;
    }
    bool NoTurnFolderLeft() const { return !Files::Exists(dir / "Turn") && !Files::Exists(dir / "Turn.new"); }
};

std::atomic<int> stepsLeft{0};

TEST(TurnFiles, AKillAtEveryStepLeavesTheEarlierOrTheLaterTurnWhole) {
    for (int killAt = 1; killAt <= StepsOfAStore + 1; ++killAt) {
        SCOPED_TRACE(killAt);
        StoredGame game;
        game.Store(3);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            stepsLeft = killAt;
            Files::SetBeforeRenameHookForTests([](const std::string&) {
                if (--stepsLeft == 0) {
                    ::kill(::getpid(), SIGKILL);
                }
            });
            game.Store(4);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_EQ(WIFSIGNALED(status), killAt <= StepsOfAStore);

        const int expected = killAt <= StepsBeforeTheCommit ? 3 : 4;
        EXPECT_EQ(game.TurnStored(), expected) << "as the game reads them";
        game.files.SettleTurn(); // the next start
        EXPECT_TRUE(game.NoTurnFolderLeft());
        EXPECT_EQ(NrbfRecords::DecodeGamePlayInfo(Files::ReadAll(game.files.PathOf(SaveFiles::GamePlayCurrFile))),
                  Record(expected))
            << "as a tool finds them in place";
        EXPECT_EQ(game.TurnStored(), expected);
    }
}

TEST(TurnFiles, AFailedWriteAtEveryStepLeavesATurnWholeAndTheNextChangeFinishesIt) {
    for (int failAt = 1; failAt <= StepsOfAStore; ++failAt) {
        SCOPED_TRACE(failAt);
        StoredGame game;
        game.Store(3);
        stepsLeft = failAt;
        Files::SetBeforeRenameHookForTests([](const std::string& path) {
            if (--stepsLeft == 0) {
                throw std::system_error(EFBIG, std::generic_category(), "cannot write " + path);
            }
        });
        EXPECT_THROW(game.Store(4), std::system_error);
        Files::SetBeforeRenameHookForTests(nullptr);
        const bool committed = failAt > StepsBeforeTheCommit;
        EXPECT_EQ(game.TurnStored(), committed ? 4 : 3);

        // A lone undo count written now is not overwritten by the unfinished turn later.
        game.files.WriteUndoCount(1);
        EXPECT_EQ(game.files.ReadUndoCount().value, 1);
        EXPECT_EQ(game.files.ReadGamePlayCurr().value, Record(committed ? 4 : 3));
        EXPECT_TRUE(game.NoTurnFolderLeft());

        game.Store(5);
        EXPECT_EQ(game.TurnStored(), 5);
        EXPECT_TRUE(game.NoTurnFolderLeft());
    }
}

// The end of a game deletes the stored game: an unfinished turn must not bring it back.
TEST(TurnFiles, DeletingTheGameAfterAFailedMoveLeavesNoGame) {
    StoredGame game;
    game.Store(3);
    stepsLeft = StepsBeforeTheCommit + 2; // the record's move fails: the board is in place, the record is not
    Files::SetBeforeRenameHookForTests([](const std::string&) {
        if (--stepsLeft == 0) {
            throw std::system_error(ENOSPC, std::generic_category(), "rename");
        }
    });
    EXPECT_THROW(game.Store(4), std::system_error);
    Files::SetBeforeRenameHookForTests(nullptr);
    game.files.DeleteGamePlayInfo();
    EXPECT_EQ(game.files.ReadBoardImage().outcome, SaveFiles::Outcome::Missing);
    EXPECT_EQ(game.files.ReadGamePlayCurr().outcome, SaveFiles::Outcome::Missing);
    EXPECT_EQ(game.files.ReadUndoCount().value, 6) << "the turn's undo count stays, as it always does";
    EXPECT_TRUE(game.NoTurnFolderLeft());
}

// Something else under the folder's name (a file, a link to a folder of other files) is no
// committed turn: it neither shadows the files in place nor stops the next turn.
TEST(TurnFiles, AFileOrLinkNamedLikeTheFolderIsNoTurn) {
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "link" : "file");
        StoredGame game;
        game.Store(3);
        TempDir elsewhere;
        SaveFiles(elsewhere.path(), false).WriteGamePlayCurr(Record(9));
        if (link) {
            std::filesystem::create_directory_symlink(elsewhere.path(), game.dir / "Turn");
        } else {
            Files::WriteAtomically(game.dir / "Turn", std::vector<std::uint8_t>{1}, false);
        }
        EXPECT_EQ(game.TurnStored(), 3);
        game.Store(4);
        EXPECT_EQ(game.TurnStored(), 4);
        EXPECT_TRUE(game.NoTurnFolderLeft());
        EXPECT_EQ(SaveFiles(elsewhere.path(), false).ReadGamePlayCurr().value, Record(9)) << "left where it was";
    }
}

// Through the game's write queue: turns queued while the writer is held collapse into the newest
// one, a read waits for it, and a failure reaches the report with the earlier turn kept.
TEST(TurnFiles, QueuedTurnsLandWholeAndInOrder) {
    StoredGame game;
    FileWriteQueue queue;
    queue.SetMode(FileWriteQueue::Mode::Background);
    std::vector<std::string> reports;
    const SaveFiles queued =
        game.files.Queued(queue, [&reports](const std::string& message) { reports.push_back(message); });
    queue.HoldForTests();
    queued.WriteTurn(Board(1), Record(1), 9);
    queued.WriteTurn(Board(2), Record(2), 8);
    EXPECT_FALSE(Files::Exists(game.files.PathOf(SaveFiles::BoardImageFile)));
    const SaveFiles reader = game.files.Queued(queue, nullptr);
    EXPECT_EQ(reader.ReadGamePlayCurr().value, Record(2));
    EXPECT_EQ(game.TurnStored(), 2);

    Files::SetBeforeRenameHookForTests(
        [](const std::string&) { throw std::system_error(EIO, std::generic_category(), "write"); });
    queued.WriteTurn(Board(3), Record(3), 7);
    queue.Flush();
    Files::SetBeforeRenameHookForTests(nullptr);
    EXPECT_EQ(reports.size(), 1U);
    EXPECT_EQ(game.TurnStored(), 2);
    queue.SetMode(FileWriteQueue::Mode::Inline);
}

} // namespace
