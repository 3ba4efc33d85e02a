// ClsPlay: what a tap on a position does; a tap drops the next animal into its column; the rule
// for the coming animals.

#include "board/ActCell.h"
#include "board/BaseCell.h"
#include "board/ClsPlay.h"
#include "board/PlayView.h"
#include "platform/engine/BusyFlag.h"
#include "platform/engine/Random.h"
#include "rules/BoardRules.h"
#include "state/Guard.h"

void ClsPlay::PositionTapped(BaseCell& position) {
    if (IsPlayMoving) {
        return;
    }
    switch (PlayState_) {
    case PlayState::IsPlay:
        PlayState_ = PlayState::IsMove;
        LogMove({GameLog::Move::Kind::Drop, position.BaseCellcol_, -1, 0});
        NextCellDownClick(position.BaseCellcol_);
        // A drop that found the board full has ended the game already; it stays IsEnd.
        if (PlayState_ == PlayState::IsMove) {
            PlayState_ = PlayState::IsPlay;
        }
        break;
    case PlayState::Bonus2:
    case PlayState::Bonus3: {
        if (position.BaseCellAidx_ < 0) {
            break;
        }
        const int item = PlayState_ == PlayState::Bonus2 ? 2 : 3;
        LogMove({GameLog::Move::Kind::Item, position.BaseCellBeadidx_, -1, item});
        if (item == 2) {
            BonusUpClick(position.BaseCellBeadidx_, position.BaseCellAidx_, position.BaseCellvalue_);
        } else {
            BonusDownClick(position.BaseCellBeadidx_, position.BaseCellAidx_, position.BaseCellvalue_);
        }
        PlayState_ = PlayState::IsPlay;
        ClsData::SpendItemUse(item);
        FileGamePlayCurrSave();
        CloseItemPopup();
        if (auto* view = PlayView::Current()) {
            view->ItemCountsChanged(item);
        }
        break;
    }
    case PlayState::Bonus4:
        if (position.BaseCellAidx_ < 0) {
            break;
        }
        if (BonusSubState_ == BonusSubState::Step0) {
            BonusExchClickSub1(position.BaseCellBeadidx_, position.BaseCellAidx_, position.BaseCellcol_,
                               position.BaseCellrow_, position.BaseCellvalue_);
        } else if (BonusSubState_ == BonusSubState::Step1) {
            BonusExchClickSub2(position.BaseCellBeadidx_, position.BaseCellAidx_, position.BaseCellcol_,
                               position.BaseCellrow_, position.BaseCellvalue_);
        }
        break;
    case PlayState::Bonus1: // the shake item is applied from its popup
    case PlayState::IsMove:
    case PlayState::IsPause:
    case PlayState::IsEnd:
        break;
    }
}

void ClsPlay::MirrorPosition(const BaseCell& position) {
    BeadCellData_.at(static_cast<std::size_t>(position.BaseCellBeadidx_)) =
        BeadCellData(position.BaseCellBeadidx_, position.BaseCellAidx_, position.BaseCellvalue_, position.BaseCellcol_,
                     position.BaseCellrow_, position.BaseCellx_, position.BaseCelly_, position.BaseCellscore_,
                     position.BaseCellstate_);
}

void ClsPlay::NextCellDownClick(std::int32_t col_) {
    Guarded("ClsPlay::NextCellDownClick error=",
            [&] { StartSequence(GuardedSequence("ClsPlay::IENextCellDownClick error=", IENextCellDownClick(col_))); });
}

Sequence ClsPlay::IENextCellDownClick(std::int32_t col_) {
    const BusyFlag moving(IsPlayMoving);
    PlayAnimalUpGrade = false;
    UndoPlayToTemp();
    if (!FindEmptyBaseCellAll()) {
        RescueGameOver();
        co_return;
    }
    if (FindEmptyBaseCellCol(col_)) {
        const std::int32_t a = FindEmptyActCell();
        if (a < 0) {
            RescueGameOver();
            co_return;
        }
        MoveActCell.push_back({a, col_, Baserows});
        ActCell& piece = PieceAt(a);
        piece.ActCellValue(ClsData::GamePlayCurr.NextValue1_);
        piece.SetPosition(StartPos.at(static_cast<std::size_t>(col_)));
        IsAddCellFlag = true;
        co_await IEPlayStartTurn();
        FileTurnSave();
        if (PlayAnimalUpGrade) {
            co_await IEAnimalUpGrade();
        }
    }
    SetUndoBtn(ClsData::G_UndoCount > 0);
    if (!FindEmptyBaseCellAll()) {
        RescueGameOver();
    }
}

bool ClsPlay::FindEmptyBaseCellAll() {
    for (std::int32_t col = 0; col < Basecols; ++col) {
        if (FindEmptyBaseCellCol(col)) {
            return true;
        }
    }
    return false;
}

bool ClsPlay::FindEmptyBaseCellCol(std::int32_t col_) {
    for (std::int32_t row = 0; row < Baserows; ++row) {
        if (PositionAt(col_, row).BaseCellstate_ == CellState::EMPTY) {
            return true;
        }
    }
    return false;
}

std::int32_t ClsPlay::FindEmptyActCell() {
    for (std::size_t i = 0; i < ActCellScript.size(); ++i) {
        ActCell& piece = *ActCellScript[i];
        if (piece.ActCellstate_ == CellState::EMPTY) {
            piece.ActCellstate_ = CellState::Next;
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

std::int32_t ClsPlay::GetNextValue() {
    const auto [low, high] = BoardRules::NextValueRange(ClsData::GamePlayCurr.MaxValue_);
    return Draws.Range(low, high);
}

bool ClsPlay::AddActCellNew(bool isNew_) {
    bool called = false;
    Guarded("ClsPlay::AddActCellNew error=", [&] {
        AddActCell1(isNew_);
        AddActCell2(isNew_);
        called = true;
    });
    return called;
}

bool ClsPlay::AddActCell1(bool isNew_) {
    return Guarded("ClsPlay::AddActCellNew error=", [&] {
        ClsData::GamePlayInfoS& game = ClsData::GamePlayCurr;
        const std::int32_t source = isNew_ ? game.NextValue2_ : game.NextValue1_;
        const std::int32_t value = source > 0 ? source : GetNextValue();
        ActCellN1Script->ActCellValue(value);
        game.NextValue1_ = value;
    });
}

bool ClsPlay::AddActCell2(bool isNew) {
    return Guarded("ClsPlay::AddActCell2 error=", [&] {
        ClsData::GamePlayInfoS& game = ClsData::GamePlayCurr;
        const std::int32_t value = (isNew || game.NextValue2_ <= 0) ? GetNextValue() : game.NextValue2_;
        ActCellN2Script->ActCellValue(value);
        game.NextValue2_ = value;
    });
}
