// ClsPlay: the three files of a game in progress (board image, game record, undo count), read
// when the play scene starts and written after every settled turn.

#include "board/ClsPlay.h"
#include "board/PlayView.h"
#include "state/ClsGameCom.h"
#include "state/Guard.h"
#include "state/GuardedSave.h"
#include "state/SaveFiles.h"

#include <stdexcept>

namespace {

void RefreshUndoText() {
    if (auto* view = PlayView::Current()) {
        view->UndoCountChanged();
    }
}

template <class T> void ThrowIfFailed(const SaveFiles::Result<T>& result) {
    if (result.outcome == SaveFiles::Outcome::Failed) {
        throw std::runtime_error(result.message);
    }
}

} // namespace

void ClsPlay::FileBaseCellDataSave() {
    if (!StoreGameFiles) {
        return;
    }
    GuardedSave("ClsPlay::FileGamePlayDataSave=", [this](const SaveFiles& files) { files.WriteBoardImage(BeadCellData_); });
}

void ClsPlay::FileBaseCellDataLoad() {
    Guarded("ClsPlay::FileGamePlayDataLoad=", [this] {
        SaveFiles::Result<BoardImage> image = ClsGameCom::GameFiles().ReadBoardImage();
        ThrowIfFailed(image);
        if (image.outcome == SaveFiles::Outcome::Loaded) {
            BeadCellData_ = std::move(*image.value);
            boardImageRead_ = true;
        }
        // Missing or empty: the image stays as built.
    });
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

void ClsPlay::FileGamePlayCurrLoad() {
    const bool ok = Guarded("ClsPlay::FileGamePlayInfoLoad=", [this] {
        const SaveFiles files = ClsGameCom::GameFiles();
        SaveFiles::Result<ClsData::GamePlayInfoS> record = files.ReadGamePlayCurr();
        ThrowIfFailed(record);
        if (record.outcome == SaveFiles::Outcome::Loaded) {
            ClsData::GamePlayCurr = std::move(*record.value);
            EnsureRescueCounts(ClsData::GamePlayCurr);
        } else {
            InitGamePlayCurr();
        }
        SaveFiles::Result<std::int32_t> undo = files.ReadUndoCount();
        ThrowIfFailed(undo);
        if (undo.outcome == SaveFiles::Outcome::Missing) {
            ClsData::G_UndoCount = 10;
            return;
        }
        ClsData::G_UndoCount = undo.outcome == SaveFiles::Outcome::Loaded ? *undo.value : 10;
        RefreshUndoText();
    });
    if (!ok) {
        InitGamePlayCurr();
        ClsData::G_UndoCount = 10;
    }
}

void ClsPlay::FileGamePlayInfoDelete() {
    GuardedSave("ClsPlay::FileGamePlayInfoDelete=", [](const SaveFiles& files) {
        ClsGameCom::CurrAddTotal();
        GameScoreDataCheck(true);
        files.DeleteGamePlayInfo();
    });
}

// A stored record may come without its counts by kind (or with fewer); the merge step counts
// into them, so they are completed with zeros.
void ClsPlay::EnsureRescueCounts(ClsData::GamePlayInfoS& record) {
    const auto kinds = static_cast<std::size_t>(ClsData::ReAniCnt);
    std::vector<double>& counts = record.PlayRescueCount_ ? *record.PlayRescueCount_ : record.PlayRescueCount_.emplace();
    if (counts.size() < kinds) {
        counts.resize(kinds, 0.0);
    }
}
