// ClsPlay: a tap drops the next animal into its column; the rule for the coming animals.

#include "board/ActCell.h"
#include "board/BaseCell.h"
#include "board/ClsPlay.h"
#include "platform/engine/BusyFlag.h"
#include "platform/engine/Random.h"
#include "state/Guard.h"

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
    const std::int32_t m = ClsData::GamePlayCurr.MaxValue_;
    if (m >= 14 && m <= 24) {
        return Random::Range(m - 12, m - 4);
    }
    switch (m) {
    case 9:
    case 10:
        return Random::Range(1, 6);
    case 11:
        return Random::Range(1, 7);
    case 12:
        return Random::Range(1, 8);
    case 13:
        return Random::Range(1, 9);
    default:
        return Random::Range(1, 5); // 0 to 8, and 25 or more
    }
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
