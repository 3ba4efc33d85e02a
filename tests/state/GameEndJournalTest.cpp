// The end of a game over several files: a process killed at every write of the end leaves files
// from which the next start counts the game exactly once, and an end committed but not finished
// is finished by the next start only.

#include "state/GameEndJournal.h"

#include "platform/io/Files.h"
#include "platform/io/TempDir.h"
#include "state/SaveFiles.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

namespace {

ClsData::GamePlayInfoS Totals(double rescued) {
    ClsData::GamePlayInfoS totals;
    totals.Score_ = 500;
    totals.RescueTot_ = rescued;
    totals.NextValue1_ = totals.NextValue2_ = -1;
    totals.ItemUse1_ = totals.ItemUse2_ = totals.ItemUse3_ = totals.ItemUse4_ = 4;
    totals.PlayRescueCount_ = std::vector<double>(23, rescued);
    return totals;
}

std::vector<ClsData::GameRankInfo> Ranking(double topScore) {
    std::vector<ClsData::GameRankInfo> rows(10);
    rows[0] = ClsData::GameRankInfo(3, topScore, 5, false, {});
    return rows;
}

struct GameEndFiles {
    TempDir dir;
    SaveFiles files{dir.path(), false};
    GameEndJournal journal{dir.path(), false};

    GameEndFiles() {
        files.WriteGamePlayTotal(Totals(50));
        files.WriteRank(Ranking(400));
        files.WriteBoardImage(SaveFiles::BoardImage(35));
        files.WriteGamePlayCurr(Totals(7));
        GameEndJournal::AllowRecoveryAgainForTests();
    }
    void End() const {
        journal.Commit(Totals(57), Ranking(900));
        journal.Finish();
    }
    bool GameStored() const {
        return Files::Exists(files.PathOf(SaveFiles::BoardImageFile)) &&
               Files::Exists(files.PathOf(SaveFiles::GamePlayCurrFile));
    }
    bool GameGone() const {
        return !Files::Exists(files.PathOf(SaveFiles::BoardImageFile)) &&
               !Files::Exists(files.PathOf(SaveFiles::GamePlayCurrFile));
    }
    bool NoJournalLeft() const {
        for (const std::string_view name :
             {GameEndJournal::PendingFolder, GameEndJournal::CommittedFolder, GameEndJournal::CopyingFolder}) {
            if (Files::Exists(dir.path() + std::string(name))) {
                return false;
            }
        }
        return true;
    }
    // The game is counted once (new totals and ranking, stored game gone) or not yet (old
    // files, the game still stored to be ended again): never both, never neither.
    void ExpectCountedOnceOrStillStored(bool counted) const {
        EXPECT_EQ(files.ReadGamePlayTotal().value, counted ? Totals(57) : Totals(50));
        EXPECT_EQ(files.ReadRank().value, counted ? Ranking(900) : Ranking(400));
        EXPECT_TRUE(counted ? GameGone() : GameStored());
        EXPECT_TRUE(NoJournalLeft());
    }
};

std::atomic<int> renamesLeft{0};

// A process killed just before its n-th rename of the end (the totals and ranking into the
// journal, then the totals and ranking files), then the next start's recovery.
TEST(GameEndJournal, AKillAtEveryWriteCountsTheGameOnceOrLeavesItStored) {
    for (int killAt = 1; killAt <= 5; ++killAt) {
        SCOPED_TRACE(killAt);
        GameEndFiles end;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            renamesLeft = killAt;
            Files::SetBeforeRenameHookForTests([](const std::string&) {
                if (--renamesLeft == 0) {
                    ::kill(::getpid(), SIGKILL);
                }
            });
            end.End();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const bool killed = WIFSIGNALED(status);
        EXPECT_EQ(killed, killAt <= 4) << "four writes in an end";

        end.journal.RecoverOnce();
        end.ExpectCountedOnceOrStillStored(killAt > 2); // the commit follows the second write
    }
}

TEST(GameEndJournal, AFailedWriteBeforeTheCommitThrowsAndChangesNothing) {
    for (int failAt = 1; failAt <= 2; ++failAt) {
        SCOPED_TRACE(failAt);
        GameEndFiles end;
        renamesLeft = failAt;
        Files::SetBeforeRenameHookForTests([](const std::string&) {
            if (--renamesLeft == 0) {
                throw std::system_error(ENOSPC, std::generic_category(), "write");
            }
        });
        EXPECT_THROW(end.journal.Commit(Totals(57), Ranking(900)), std::system_error);
        Files::SetBeforeRenameHookForTests(nullptr);
        end.journal.RecoverOnce();
        end.ExpectCountedOnceOrStillStored(false);
    }
}

// Killed right after the commit, before the stored game was deleted: the next start deletes it
// and copies the outcome; a second start of the same process does nothing again.
TEST(GameEndJournal, TheNextStartFinishesACommittedEndOnce) {
    GameEndFiles end;
    end.journal.Commit(Totals(57), Ranking(900));
    ASSERT_TRUE(end.GameStored());
    const GameEndJournal::Outcome outcome = end.journal.RecoverOnce();
    EXPECT_EQ(outcome.totals, Totals(57));
    EXPECT_EQ(outcome.ranking, Ranking(900));
    end.ExpectCountedOnceOrStillStored(true);

    end.files.WriteGamePlayCurr(Totals(1)); // a new game of the same process
    end.journal.Commit(Totals(60), std::nullopt);
    EXPECT_FALSE(end.journal.RecoverOnce().totals.has_value()) << "only the first start recovers";
    EXPECT_TRUE(Files::Exists(end.files.PathOf(SaveFiles::GamePlayCurrFile)));
}

TEST(GameEndJournal, AnEndThatLeavesTheRankingCopiesTheTotalsOnly) {
    GameEndFiles end;
    end.journal.Commit(Totals(57), std::nullopt);
    end.journal.Finish();
    EXPECT_EQ(end.files.ReadGamePlayTotal().value, Totals(57));
    EXPECT_EQ(end.files.ReadRank().value, Ranking(400));
    EXPECT_TRUE(end.GameGone());
    EXPECT_TRUE(end.NoJournalLeft());
}

TEST(GameEndJournal, AnUnreadableOutcomeIsAFailureAndIsNotTriedAgain) {
    GameEndFiles end;
    const std::string copying = end.dir.path() + std::string(GameEndJournal::CopyingFolder);
    std::filesystem::create_directories(copying);
    std::ofstream(copying + std::string(SaveFiles::GamePlayTotalFile)) << "garbage";
    EXPECT_THROW(end.journal.Finish(), std::runtime_error);
    EXPECT_TRUE(end.NoJournalLeft());
    EXPECT_EQ(end.files.ReadGamePlayTotal().value, Totals(50));
}

} // namespace
