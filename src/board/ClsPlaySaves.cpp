// ClsPlay: the three files of a game in progress (board image, game record, undo count), read
// when the play scene starts and written after every settled turn.

#include "board/ClsPlay.h"
#include "board/PlayView.h"
#include "state/ClsGameCom.h"
#include "state/GameEndJournal.h"
#include "state/Guard.h"
#include "state/GuardedLoad.h"
#include "state/GuardedSave.h"
#include "state/LogMgr.h"
#include "state/SaveFiles.h"
#include "state/StoredRecordBounds.h"

#include <stdexcept>
#include <string_view>

namespace {

void RefreshUndoText() {
    if (auto* view = PlayView::Current()) {
        view->UndoCountChanged();
    }
}

} // namespace

void ClsPlay::FileBaseCellDataSave() {
    if (!StoreGameFiles) {
        return;
    }
    GuardedSave("ClsPlay::FileGamePlayDataSave=",
                [this](const SaveFiles& files) { files.WriteBoardImage(BeadCellData_); });
}

void ClsPlay::FileBaseCellDataLoad() {
    GuardedLoad(
        "ClsPlay::FileGamePlayDataLoad=", [] { return ClsGameCom::GameFiles().ReadBoardImage(); },
        [this](BoardImage stored) {
            BeadCellData_ = std::move(stored);
            boardImageRead_ = true;
        },
        [] {} /* the image stays as built */);
}

void ClsPlay::FileGamePlayCurrSave() {
    if (!StoreGameFiles) {
        return;
    }
    GuardedSave("ClsPlay::FileGamePlayInfoSave=", [](const SaveFiles& files) {
        files.WriteGamePlayCurr(ClsData::GamePlayCurr);
        files.WriteUndoCount(ClsData::G_UndoCount);
    });
}

// A failed turn is a failure of both routines that used to store it: each logs its line.
void ClsPlay::FileTurnSave() {
    static constexpr std::string_view BoardPrefix = "ClsPlay::FileGamePlayDataSave=";
    static constexpr std::string_view RecordPrefix = "ClsPlay::FileGamePlayInfoSave=";
    if (!StoreGameFiles) {
        return;
    }
    Guarded(BoardPrefix, [this] {
        const auto logBoth = [](const std::string& message) {
            LogMgr::Write(std::string(BoardPrefix) + message, true, 1);
            LogMgr::Write(std::string(RecordPrefix) + message, true, 1);
        };
        ClsGameCom::GameFiles()
            .Queued(FileWriteQueue::Game(), logBoth)
            .WriteTurn(BeadCellData_, ClsData::GamePlayCurr, ClsData::G_UndoCount);
    });
}

void ClsPlay::FileGamePlayCurrLoad() {
    static constexpr std::string_view Prefix = "ClsPlay::FileGamePlayInfoLoad=";
    const auto loadRecord = [this] {
        return GuardedLoad(
            Prefix, [] { return ClsGameCom::GameFiles().ReadGamePlayCurr(); },
            [](ClsData::GamePlayInfoS stored) {
                ClsData::GamePlayCurr = std::move(stored);
                EnsureRescueCounts(ClsData::GamePlayCurr);
                LogCorrection(Prefix, StoredRecordBounds::BoundGameRecord(ClsData::GamePlayCurr));
            },
            [this] { InitGamePlayCurr(); });
    };
    // A stored undo count refreshes the undo text, an empty file's count of 10 too; a missing
    // file gives 10 without a refresh.
    const auto loadUndoCount = [] {
        const auto setUndoCount = [](std::int32_t stored) {
            ClsData::G_UndoCount = stored;
            LogCorrection(Prefix, StoredRecordBounds::BoundUndoCount(ClsData::G_UndoCount));
            RefreshUndoText();
        };
        return GuardedLoad(
            Prefix, [] { return ClsGameCom::GameFiles().ReadUndoCount(); }, setUndoCount,
            [] { ClsData::G_UndoCount = 10; }, [&setUndoCount] { setUndoCount(10); });
    };
    // After a failure of either, a fresh game record and 10 undos.
    const bool ok = loadRecord() && loadUndoCount();
    if (!ok) {
        InitGamePlayCurr();
        ClsData::G_UndoCount = 10;
    }
}

// The end of a game: its totals and ranking row, then its stored files removed, in the order of
// GameEndJournal, so that a kill or a failed write between any two steps neither loses the game
// nor lets it be continued and counted a second time. A commit that fails is tried again, since
// a new game soon replaces the stored files; one that keeps failing leaves memory as the files
// say and the stored game in place, to be ended and counted when it is next played.
void ClsPlay::FileGamePlayInfoDelete() {
    static constexpr std::string_view Prefix = "ClsPlay::FileGamePlayInfoDelete=";
    static constexpr int CommitAttempts = 3;
    Guarded(Prefix, [] {
        const ClsData::GamePlayInfoS totalsBefore = ClsData::GamePlayTotal;
        const std::vector<ClsData::GameRankInfo> rankingBefore = ClsData::GameRankCurr;
        ClsGameCom::AddGameToTotals();
        const bool rankingChanged = RankGame(true);
        // The turn's queued saves land first: a game record written after the deletion below
        // would bring the finished game back to be continued and counted again.
        FileWriteQueue::Game().Flush();
        const GameEndJournal journal = ClsGameCom::GameEnd();
        for (int attempt = 1;; ++attempt) {
            try {
                journal.Commit(ClsData::GamePlayTotal,
                               rankingChanged ? std::optional(ClsData::GameRankCurr) : std::nullopt);
                break;
            } catch (const std::exception& e) {
                if (attempt == CommitAttempts) {
                    ClsData::GamePlayTotal = totalsBefore;
                    ClsData::GameRankCurr = rankingBefore;
                    throw;
                }
                LogCorrection(Prefix, std::string(e.what()) + "; trying again");
            }
        }
        journal.Finish(); // a failure here is finished by the next start
    });
}

// A stored record may come without its counts by kind (or with fewer); the merge step counts
// into them, so they are completed with zeros.
void ClsPlay::EnsureRescueCounts(ClsData::GamePlayInfoS& record) {
    const auto kinds = static_cast<std::size_t>(ClsData::ReAniCnt);
    std::vector<double>& counts =
        record.PlayRescueCount_ ? *record.PlayRescueCount_ : record.PlayRescueCount_.emplace();
    if (counts.size() < kinds) {
        counts.resize(kinds, 0.0);
    }
}
