// ClsPlay: the three files of a game in progress (board image, game record, undo count), read
// when the play scene starts and written after every settled turn.

#include "board/ClsPlay.h"
#include "board/PlayView.h"
#include "rules/StoredGameEnd.h"
#include "state/ClsGameCom.h"
#include "state/Guard.h"
#include "state/GuardedLoad.h"
#include "state/GuardedSave.h"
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
    FileGameLogSave();
}

void ClsPlay::FileGameLogSave() {
    if (!StoreGameFiles) {
        return;
    }
    GuardedSave("ClsPlay::FileGameLogSave=", [this](const SaveFiles& files) {
        files.WriteGameLog({Draws.Seed(), Draws.Draws(), ClsData::GamePlayCurr.Score_, MoveLog});
    });
}

// A log that does not belong to the stored record (a kill between the two writes) would draw
// other animals than the game would have had; the game then goes on from a fresh seed.
void ClsPlay::FileGameLogLoad() {
    static constexpr std::string_view Prefix = "ClsPlay::FileGameLogLoad=";
    StartGameLog();
    GuardedLoad(
        Prefix, [] { return ClsGameCom::GameFiles().ReadGameLog(); },
        [this](const GameLog& stored) {
            if (stored.score != ClsData::GamePlayCurr.Score_) {
                LogCorrection(Prefix, "the game log belongs to another state of the game; a fresh seed");
                return;
            }
            Draws.Resume(stored.seed, stored.draws);
            MoveLog = stored.moves;
        },
        [] {} /* no log: the fresh seed stays */);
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

// The end of a game: its totals and ranking row, then its stored files removed (StoredGameEnd).
void ClsPlay::FileGamePlayInfoDelete() { StoredGameEnd::Store("ClsPlay::FileGamePlayInfoDelete="); }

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
