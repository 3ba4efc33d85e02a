// ClsPlay: the looks by level, the upgrade threshold, and the end of a game.

#include "board/ActCell.h"
#include "board/ClsPlay.h"
#include "board/PlayView.h"
#include "rules/BoardRules.h"
#include "state/GameState.h"
#include "state/Guard.h"

#include <stdexcept>
#include <string>

namespace {

// Transitional: this file's code is not handed the game state yet.
GameState& gameState = GameState::Process();

} // namespace

std::shared_ptr<const Look> ClsPlay::CellAniCtrl(std::int32_t idx_) {
    const std::int32_t top = TopLevel();
    if (idx_ >= 1 && idx_ <= top) {
        return AniFaceCtl[static_cast<std::size_t>(idx_ - 1)];
    }
    if (idx_ < 1) {
        Guarded("ClsPlay::CellAniCtrl=",
                [idx_] { throw std::out_of_range("no animal look for level " + std::to_string(idx_)); });
    }
    return AniFaceCtl.empty() ? nullptr : AniFaceCtl.front();
}

std::int32_t ClsPlay::GetAnimalUPValue() { return BoardRules::AnimalUpValueFor(gameState.GamePlayCurr.MaxValue_); }

// The end of a game: the popup over the finished game, its totals and ranking row stored and its
// files removed, then the board and the displays readied for the next game.
void ClsPlay::ShowGameOver(const Event& event) {
    gameState.GamePlayCurr = event.saved->record;
    gameState.G_UndoCount = event.saved->undoCount;
    RescueGameOver();
}

void ClsPlay::RescueGameOver() {
    PlayState_ = PlayState::IsEnd;
    const double score = gameState.GamePlayCurr.Score_;
    const double rescued = gameState.GamePlayCurr.RescueTot_;
    if (auto* view = PlayView::Current()) {
        view->ShowGameOver(score, rescued);
    }
    FileGamePlayInfoDelete();
    PublishRules();
    InitPlayData();
    // Behind the popup the finished game stays; the undo button and the coming animals go.
    if (auto* view = PlayView::Current()) {
        view->ShowFinishedGame(score, rescued);
    }
    SetUndoBtn(false);
    for (const Handle<ActCell>* next : {&ActCellN1Script, &ActCellN2Script}) {
        if (ActCell* piece = next->TryGet()) {
            piece->Owner().SetShown(false);
        }
    }
}
