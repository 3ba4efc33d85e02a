// ClsPlay: the one-step undo and the guards of the undo and item buttons. The rules take the
// snapshot at each drop and restore it; the screen lays the restored board out at once, so the
// undo button is held off while a turn or an item is resolving (ClsPlayClick).

#include "board/ActCell.h"
#include "board/BaseCell.h"
#include "board/CellAniMgr.h"
#include "board/ClsPlay.h"
#include "board/PlayView.h"
#include "state/GameState.h"
#include "state/Guard.h"

namespace {

// Transitional: this file's code is not handed the game state yet.
GameState& gameState = GameState::Process();

} // namespace

bool ClsPlay::ItemAvailable(int item) {
    if (item < 1 || item > GamePlayInfoS::ItemKinds) {
        return false;
    }
    return ItemUse(gameState.GamePlayCurr, item) > 0 && ItemUse(gameState.GamePlayTotal, item) > 0;
}

bool ClsPlay::BoardIsStill() {
    const auto* play = instance.TryGet();
    return play == nullptr || !play->IsPlayMoving;
}

bool ClsPlay::UndoPressTaken() {
    // The restore rebuilds the whole board; it must not overlap a drop or an item.
    return gameState.G_UndoCount > 0 && BoardIsStill();
}

void ClsPlay::TakeBackOneStep() {
    Guarded("ClsPlay::UndoPlayData Error=", [this] {
        HandOverEdits();
        auto turn = std::make_shared<const Turn>(Rules.Undo());
        Cursor at{turn};
        ShowUpTo(at, turn->events.size());
    });
}

// The restored board, coming animals and counters, every piece straight to its point; the
// gallery follows the restored counts (a kind may lock again).
void ClsPlay::ShowRestored() {
    // An armed item (an exchange with its first animal chosen above all) refers to pieces that
    // the restore moves; it is closed first so that nothing points at the old board.
    if (PlayState_ != PlayState::IsPlay || HasExchangeSelection()) {
        CloseItemPopup();
    }
    for (std::int32_t i = 0; i < PositionCount(); ++i) {
        PositionAt(i).Reset();
    }
    ResetPieces();
    PlayState_ = PlayState::IsPlay;
    gameState.GamePlayCurr = Rules.Record();
    BeadCellData_ = Rules.Image();
    ActCellN1Script->ActCellValue(gameState.GamePlayCurr.NextValue1_);
    ActCellN2Script->ActCellValue(gameState.GamePlayCurr.NextValue2_);
    LayOutBoard();
    if (auto* view = PlayView::Current()) {
        view->ScoreChanged();
    }
    if (auto* gallery = CellAniMgr::instance.TryGet()) {
        gallery->RefreshAllSlots();
    }
    restoring_ = true; // the totals are stored after the restored turn
}

// The item is disarmed here, as the popup's close button disarms it; the screen only hides the popup.
void ClsPlay::CloseItemPopup() {
    // An exchange selection left behind by opening another item is cancelled too: its marks
    // would stay on the board and its first animal would go stale with the next drop.
    if (PlayState_ == PlayState::Bonus4 || HasExchangeSelection()) {
        ExchCellDataCancel();
    }
    PlayState_ = PlayState::IsPlay;
    if (auto* view = PlayView::Current()) {
        view->CloseItemPopup();
    }
}
