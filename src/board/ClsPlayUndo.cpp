// ClsPlay: the one-step undo. The drop takes the snapshot (UndoPlayToTemp, beside the board
// rules); this file restores it and throws it away. The restore rebuilds the whole board in one
// call, so the undo button is held off while a turn or an item is resolving (ClsPlayClick).

#include "board/ActCell.h"
#include "board/BaseCell.h"
#include "board/CellAniMgr.h"
#include "board/ClsPlay.h"
#include "board/PlayView.h"
#include "state/ClsGameCom.h"
#include "state/Guard.h"

bool ClsPlay::ItemAvailable(int item) {
    if (item < 1 || item > ClsData::ItemKinds) {
        return false;
    }
    return ClsData::ItemUse(ClsData::GamePlayCurr, item) > 0 && ClsData::ItemUse(ClsData::GamePlayTotal, item) > 0;
}

bool ClsPlay::BoardIsStill() {
    const auto* play = instance.TryGet();
    return play == nullptr || !play->IsPlayMoving;
}

bool ClsPlay::UndoPressTaken() {
    // The restore rebuilds the whole board; it must not overlap a drop or an item.
    return ClsData::G_UndoCount > 0 && BoardIsStill();
}

void ClsPlay::TakeBackOneStep() {
    LogMove({GameLog::Move::Kind::Undo, 0, -1, 0});
    UndoPlayData();
    ClsData::G_UndoCount -= 1;
    if (auto* view = PlayView::Current()) {
        view->UndoCountChanged();
    }
}

void ClsPlay::CountShakeUse() {
    ClsData::SpendItemUse(1);
    FileGamePlayCurrSave();
    if (auto* view = PlayView::Current()) {
        view->ItemCountsChanged(1);
    } else {
        ClsGameCom::FileGamePlayTotalSave();
    }
}

void ClsPlay::UndoTempToPlay() {
    // A value copy: the game gets its own rescue counts, never the snapshot's.
    ClsData::GamePlayCurr = GamePlayTemp;
    BeadCellData_.resize(BeadCellData_Temp.size());
    for (std::size_t i = 0; i < BeadCellData_Temp.size(); ++i) {
        BeadCellData_[i] = BeadCellData_Temp[i].value();
    }
}

void ClsPlay::DiscardUndoSnapshot() {
    GamePlayTemp.Score_ = -1.0;
    SetUndoBtn(false);
}

void ClsPlay::UndoPlayData() {
    Guarded("ClsPlay::UndoPlayData Error=", [this] {
        if (!HasUndoSnapshot()) {
            SetUndoBtn(false);
            return;
        }
        // An armed item (an exchange with its first animal chosen above all) refers to pieces
        // that the restore moves; it is closed first so that nothing points at the old board.
        if (PlayState_ != PlayState::IsPlay || HasExchangeSelection()) {
            CloseItemPopup();
        }
        MoveActCell.clear();
        SameActCell.clear();
        BeadCellData_.assign(static_cast<std::size_t>(PositionCount()), std::nullopt);
        for (std::int32_t col = 0; col < Basecols; ++col) {
            for (std::int32_t row = 0; row < Baserows; ++row) {
                PositionAt(col, row).Reset();
            }
        }
        for (const Handle<ActCell>& piece : ActCellScript) {
            piece->initActCellScript();
        }
        ActCellN2Script->initActCellScript2();
        ActCellN1Script->initActCellScript1();
        UndoTempToPlay();
        PlayState_ = PlayState::IsPlay;
        ActCellN1Script->ActCellValue(ClsData::GamePlayCurr.NextValue1_);
        ActCellN2Script->ActCellValue(ClsData::GamePlayCurr.NextValue2_);
        RestoreSnapshotPieces();
        if (PlayState_ == PlayState::IsEnd) {
            return; // the snapshot could not be laid out: the game has ended
        }
        if (auto* view = PlayView::Current()) {
            view->ScoreChanged();
        }
        // The gallery follows the restored counts (a kind may lock again).
        if (auto* gallery = CellAniMgr::instance.TryGet()) {
            gallery->RefreshAllSlots();
        }
        FileTurnSave();
        ClsGameCom::FileGamePlayTotalSave();
        DiscardUndoSnapshot();
    });
}

// Each restored piece goes straight to its saved point: no slide, no sound, no merge check.
void ClsPlay::RestoreSnapshotPieces() {
    for (std::size_t i = 0; i < BeadCellData_.size(); ++i) {
        std::int32_t col = -1;
        std::int32_t row = -1;
        if (!BaseCellIdxGetColRow(static_cast<std::int32_t>(i), col, row)) {
            RescueGameOver();
            return;
        }
        const BeadCellData data = BeadCellData_[i].value();
        if (data.Aidx_ < 0) {
            continue;
        }
        LayOutImageEntry(col, row, data);
    }
}

void ClsPlay::CloseItemPopup() {
    if (auto* view = PlayView::Current(); view != nullptr && view->CloseItemPopup()) {
        return;
    }
    // A board without its screen (the simulator): disarm the same way.
    if (PlayState_ == PlayState::Bonus4 || HasExchangeSelection()) {
        ExchCellDataCancel();
    }
    PlayState_ = PlayState::IsPlay;
}
