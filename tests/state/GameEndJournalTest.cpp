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

GamePlayInfoS Totals(double rescued) {
    GamePlayInfoS totals;
    totals.Score_ = 500;
    totals.RescueTot_ = rescued;
    totals.NextValue1_ = totals.NextValue2_ = -1;
    totals.ItemUse1_ = totals.ItemUse2_ = totals.ItemUse3_ = totals.ItemUse4_ = 4;
    totals.PlayRescueCount_ = std::vector<double>(23, rescued);
    return totals;
}

std::vector<GameRankInfo> Ranking(double topScore) {
    std::vector<GameRankInfo> rows(10);
    rows[0] = GameRankInfo(3, topScore, 5, false, {});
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

// An end whose copying failed, then a next end that carries it on (its outcome holds both
// games) killed right after its commit: the copying folder is still there beside the new one.
// The next start finishes the new end and drops the old one, which it holds.
TEST(GameEndJournal, ACommittedEndSupersedesTheEarlierEndItCarriesOn) {
    GameEndFiles end;
    end.journal.Commit(Totals(57), Ranking(900));
    const std::string dir = end.dir.path();
    std::filesystem::rename(dir + std::string(GameEndJournal::CommittedFolder),
                            dir + std::string(GameEndJournal::CopyingFolder)); // its copying failed
    EXPECT_EQ(end.journal.Leftover().totals, Totals(57));
    end.journal.Commit(Totals(60), Ranking(950));
    std::filesystem::create_directories(dir + std::string(GameEndJournal::CopyingFolder));
    SaveFiles(dir + std::string(GameEndJournal::CopyingFolder), false).WriteGamePlayTotal(Totals(57));

    const GameEndJournal::Outcome outcome = end.journal.RecoverOnce();
    EXPECT_EQ(outcome.totals, Totals(60));
    EXPECT_EQ(end.files.ReadGamePlayTotal().value, Totals(60));
    EXPECT_EQ(end.files.ReadRank().value, Ranking(950));
    EXPECT_TRUE(end.GameGone());
    EXPECT_TRUE(end.NoJournalLeft());
}

// Taking a leftover end into memory: its rescued counts and best score, memory's item stock,
// its ranking with the row of a game left for the menu since (dated after all its rows); the
// same leftover taken in twice changes nothing.
TEST(GameEndJournal, ALeftoverEndIsTakenIntoMemoryOnce) {
    const auto at = [](std::int64_t ticks) { return DateTime{ticks, DateTimeKind::Local}; };
    GameEndJournal::Outcome leftover{Totals(57), Ranking(900)};
    (*leftover.ranking)[0].WDate = at(10);
    (*leftover.ranking)[1] = GameRankInfo(2, 100, 3, false, at(20)); // the finished game
    GamePlayInfoS totals = Totals(50);
    totals.ItemUse2_ = 9;
    std::vector<GameRankInfo> ranking = Ranking(900);
    ranking[0].WDate = at(10);
    ranking[1] = GameRankInfo(1, 60, 2, true, at(15));  // that game when it was left for the menu
    ranking[2] = GameRankInfo(1, 300, 4, true, at(30)); // a game of this run, left for the menu
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        GameEndJournal::TakeLeftoverInto(leftover, totals, ranking);
        EXPECT_EQ(totals.RescueTot_, 57);
        EXPECT_EQ(totals.ItemUse2_, 9);
        EXPECT_EQ(totals.ItemUse1_, 4);
        ASSERT_EQ(ranking.size(), 10u);
        EXPECT_EQ(ranking[0].Score, 900);
        EXPECT_EQ(ranking[1].Score, 300);
        EXPECT_TRUE(ranking[1].CurrPlay);
        EXPECT_EQ(ranking[2], (*leftover.ranking)[1]);
        EXPECT_EQ(ranking[3].Score, 0);
    }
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
