// ClsPlay: the looks by level, the upgrade of the small animals once the game's record has
// passed level 12, and the end of a game.

#include "board/ActCell.h"
#include "board/BaseCell.h"
#include "board/ClsPlay.h"
#include "board/PlayView.h"
#include "rules/BoardRules.h"
#include "state/Guard.h"

#include <stdexcept>
#include <string>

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

std::int32_t ClsPlay::GetAnimalUPValue() { return BoardRules::AnimalUpValueFor(ClsData::GamePlayCurr.MaxValue_); }

void ClsPlay::FindUgradeAnimal() {
    const std::int32_t a = GetAnimalUPValue();
    for (std::int32_t row = 0; row < Baserows; ++row) {
        for (std::int32_t col = 0; col < Basecols; ++col) {
            BaseCell& position = PositionAt(col, row);
            if (position.BaseCellvalue_ > a) {
                continue;
            }
            if (position.BaseCellstate_ == CellState::EMPTY) {
                position.BaseCellvalue_ = 0; // free positions stay below every animal
                position.ClsPlayBeadCellDataSetData();
                continue;
            }
            MoveActCell.push_back({position.BaseCellAidx_, col, row});
            position.BaseCellvalue_ = a + 1;
            position.ClsPlayBeadCellDataSetData();
            PieceAt(position.BaseCellAidx_).ActCellValue(a + 1);
        }
    }
}

Sequence ClsPlay::IEAnimalUpGrade() {
    MoveActCell.clear();
    SameActCell.clear();
    if (ClsData::GamePlayCurr.MaxValue_ > AnimalUpLevel) {
        FindUgradeAnimal();
    }
    if (MoveActCell.empty()) {
        co_return;
    }
    IsAddCellFlag = false; // the coming animals stay
    co_await IEPlayStartTurn();
    FileTurnSave();
}

void ClsPlay::RescueGameOver() {
    PlayState_ = PlayState::IsEnd;
    const double score = ClsData::GamePlayCurr.Score_;
    const double rescued = ClsData::GamePlayCurr.RescueTot_;
    if (auto* view = PlayView::Current()) {
        view->ShowGameOver(score, rescued);
    }
    FileGamePlayInfoDelete();
    InitPlayData();
    // The reset readied the next game's displays; behind the popup the finished game stays.
    if (auto* view = PlayView::Current()) {
        view->ShowFinishedGame(score, rescued);
    }
}
