// ClsPlay: the four board items. The item popup arms one (PlayState_ Bonus1 to Bonus4); the
// board's tap handler passes the target taps here; the counting of items 2 and 3 happens in
// the tap handler, that of item 4 at the end of its Sequence, that of item 1 in the confirm
// handler of the play screen.
//
// The upgrade, downgrade and exchange Sequences store the game record together with the board
// image when their turn has settled, so that a game quit right after an item's merge continues
// with the merged board and its score.

#include "board/ActCell.h"
#include "board/BaseCell.h"
#include "board/ClsPlay.h"
#include "board/PlayView.h"
#include "platform/engine/BusyFlag.h"
#include "platform/engine/Random.h"
#include "state/Guard.h"

#include <vector>

// --- upgrade and downgrade

void ClsPlay::BonusUpClick(std::int32_t Bidx_, std::int32_t Aidx, std::int32_t Value_) {
    Guarded("ClsPlay::BonusUpClick=", [&] {
        DiscardUndoSnapshot();
        PieceAt(Aidx).ActBonusUP();
        StartSequence(GuardedSequence("ClsPlay::IEBonusUpClick=", IEBonusUpClick(Bidx_, Aidx, Value_)));
    });
}

void ClsPlay::BonusDownClick(std::int32_t Bidx_, std::int32_t Aidx, std::int32_t Value_) {
    Guarded("ClsPlay::BonusDownClick=", [&] {
        DiscardUndoSnapshot();
        PieceAt(Aidx).ActBonusDown();
        StartSequence(GuardedSequence("ClsPlay::IEBonusDownClick=", IEBonusDownClick(Bidx_, Aidx, Value_)));
    });
}

Sequence ClsPlay::IEBonusUpClick(std::int32_t Bidx_, std::int32_t Aidx, std::int32_t Value_) {
    return IEBonusStepClick(Bidx_, Aidx, Value_, +1);
}

Sequence ClsPlay::IEBonusDownClick(std::int32_t Bidx_, std::int32_t Aidx, std::int32_t Value_) {
    return IEBonusStepClick(Bidx_, Aidx, Value_, -1);
}

Sequence ClsPlay::IEBonusStepClick(std::int32_t Bidx_, std::int32_t Aidx, std::int32_t Value_, std::int32_t step) {
    const BusyFlag moving(IsPlayMoving);
    PlayAnimalUpGrade = false;
    co_await WaitSeconds(0.5);
    MoveActCell.clear();
    SameActCell.clear();
    // Up only below the game's highest animal, down only above level 1.
    const bool changes = step > 0 ? Value_ < ClsData::GamePlayCurr.MaxValue_ : Value_ > 1;
    if (!changes) {
        co_return;
    }
    SetItemValue(Bidx_, Aidx, Value_ + step);
    IsAddCellFlag = false;
    co_await IEPlayStartTurn();
    FileTurnSave();
    if (PlayAnimalUpGrade) {
        co_await IEAnimalUpGrade();
    }
}

void ClsPlay::SetItemValue(std::int32_t Bidx_, std::int32_t Aidx, std::int32_t value) {
    std::int32_t col = -1;
    std::int32_t row = -1;
    if (!BaseCellIdxGetColRow(Bidx_, col, row)) {
        return;
    }
    BaseCell& position = PositionAt(col, row);
    position.BaseCellvalue_ = value;
    PieceAt(Aidx).ActCellValue(value);
    position.ClsPlayBeadCellDataSetData();
    MoveActCell.push_back({Aidx, col, row});
}

// --- exchange

void ClsPlay::BonusExchClickSub1(std::int32_t Bidx_, std::int32_t Aidx, std::int32_t col, std::int32_t row,
                                 std::int32_t Value_) {
    Guarded("ClsPlay::BonusExchClickSub1=", [&] {
        MoveActCell.clear();
        SameActCell.clear();
        ExchCellDataInit();
        ExchCellData_ = ExchCellData(Bidx_, Aidx, col, row, Value_);
        PieceAt(Aidx).SetExchSelectedCell();
        ExchCellDataSubSet();
        BonusSubState_ = BonusSubState::Step1;
    });
}

void ClsPlay::ExchCellDataSubSet() {
    Guarded("ClsPlay::ExchCellDataSubSet=", [this] {
        const std::int32_t col = ExchCellData_.col;
        const std::int32_t row = ExchCellData_.row;
        struct Neighbour {
            bool onBoard;
            std::int32_t col;
            std::int32_t row;
        };
        // Slot order: below, left, right, above.
        const Neighbour neighbours[4] = {{row > 0, col, row - 1},
                                         {col > 0, col - 1, row},
                                         {col < Basecols - 1, col + 1, row},
                                         {row < Baserows - 1, col, row + 1}};
        for (std::size_t slot = 0; slot < 4; ++slot) {
            const Neighbour& n = neighbours[slot];
            if (!n.onBoard) {
                continue;
            }
            const BaseCell& position = PositionAt(n.col, n.row);
            if (position.BaseCellAidx_ < 0) {
                continue;
            }
            ExchCellDataSub_.at(slot) =
                ExchCellData(position.BaseCellBeadidx_, position.BaseCellAidx_, n.col, n.row, position.BaseCellvalue_);
            PieceAt(position.BaseCellAidx_).SetExchSelectingCell();
        }
    });
}

void ClsPlay::BonusExchClickSub2(std::int32_t Bidx_, std::int32_t Aidx, std::int32_t col, std::int32_t row,
                                 std::int32_t Value_) {
    Guarded("ClsPlay::BonusExchClickSub2=", [&] {
        DiscardUndoSnapshot();
        StartSequence(
            GuardedSequence("ClsPlay::IEBonusExchClickSub2=", IEBonusExchClickSub2(Bidx_, Aidx, col, row, Value_)));
    });
}

Sequence ClsPlay::IEBonusExchClickSub2(std::int32_t Bidx_, std::int32_t Aidx, std::int32_t /*col*/,
                                       std::int32_t /*row*/, std::int32_t Value_) {
    const BusyFlag moving(IsPlayMoving);
    PlayAnimalUpGrade = false;
    MoveActCell.clear();
    SameActCell.clear();
    bool candidate = false;
    for (const ExchCellData& slot : ExchCellDataSub_) {
        if (slot.Bidx == Bidx_) {
            candidate = true;
            break;
        }
    }
    if (!candidate) {
        co_return; // stays armed with the first animal chosen; nothing is counted
    }
    LogMove({GameLog::Move::Kind::Item, ExchCellData_.Bidx, Bidx_, 4});
    const ExchCellData first = ExchCellData_;
    // The values change places; the pieces stay where they are.
    SetItemValue(first.Bidx, first.Aidx, Value_);
    SetItemValue(Bidx_, Aidx, first.Value);
    IsAddCellFlag = false;
    co_await IEPlayStartTurn();
    FileTurnSave();
    if (PlayAnimalUpGrade) {
        co_await IEAnimalUpGrade();
    }
    ClsData::SpendItemUse(4);
    FileGamePlayCurrSave();
    if (auto* view = PlayView::Current()) {
        view->ItemCountsChanged(4);
    }
    CloseItemPopup();
}

// --- next-animal change

void ClsPlay::BonusShakeOKClick() {
    Guarded("ClsPlay::BonusShakeOKClick=", [this] {
        ClsData::GamePlayInfoS& game = ClsData::GamePlayCurr;
        LogMove({GameLog::Move::Kind::Item, -1, -1, 1});
        const std::int32_t first = GetBonusShakeValue();
        ActCellN1Script->ActCellValue(first);
        game.NextValue1_ = first;
        const std::int32_t second = GetNextValue();
        ActCellN2Script->ActCellValue(second);
        game.NextValue2_ = second;
        FileBaseCellDataSave();
        DiscardUndoSnapshot();
        PlayState_ = PlayState::IsPlay;
        CloseItemPopup();
    });
}

// The top animal of a column chosen at random, each column that holds an animal equally likely,
// so the changed next animal can always be dropped onto an equal one.
std::int32_t ClsPlay::GetBonusShakeValue() {
    std::int32_t result = 1;
    const bool ok = Guarded("ClsPlay::GetBonusShakeValue=", [&] {
        std::vector<std::int32_t> tops;
        for (std::int32_t col = 0; col < Basecols; ++col) {
            const std::int32_t value = FindActBaseCellCol(col);
            if (value >= 1) {
                tops.push_back(value);
            }
        }
        if (!tops.empty()) {
            result = tops.at(static_cast<std::size_t>(Draws.Range(0, static_cast<std::int32_t>(tops.size()) - 1)));
        }
    });
    return ok ? result : 1;
}
