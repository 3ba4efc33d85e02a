// ClsPlay: the four board items. The item popup arms one (PlayState_ Bonus1 to Bonus4); the
// board's tap handler passes the target taps here, the popup's confirm button the next-animal
// change. The rules resolve the item; the screen shows it: the badge of the upgrade and the
// downgrade and their turn after its first half, the exchange's marks and its turn, the counters
// once the item's record is stored.

#include "board/ActCell.h"
#include "board/BaseCell.h"
#include "board/ClsPlay.h"
#include "platform/engine/BusyFlag.h"
#include "state/Guard.h"

#include <exception>

// --- upgrade and downgrade

void ClsPlay::BonusUpClick(std::int32_t Bidx_) {
    Guarded("ClsPlay::BonusUpClick=", [&] { UseStepItem(BoardRules::Item::Up, Bidx_); });
}

void ClsPlay::BonusDownClick(std::int32_t Bidx_) {
    Guarded("ClsPlay::BonusDownClick=", [&] { UseStepItem(BoardRules::Item::Down, Bidx_); });
}

void ClsPlay::UseStepItem(BoardRules::Item item, std::int32_t Bidx_) {
    HandOverEdits();
    auto turn = std::make_shared<const Turn>(Rules.UseItem(item, Bidx_));
    if (!*turn) {
        return;
    }
    auto at = std::make_shared<Cursor>(Cursor{std::move(turn)});
    StartMove(item == BoardRules::Item::Up ? "ClsPlay::IEBonusUpClick=" : "ClsPlay::IEBonusDownClick=",
              IEBonusStepClick(at));
    PlayState_ = PlayState::IsPlay;
}

// The item is spent and stored at the tap; its value changes after the badge's first half (up
// only below the game's highest animal, down only above level 1).
Sequence ClsPlay::IEBonusStepClick(std::shared_ptr<Cursor> at) {
    const BusyFlag moving(IsPlayMoving);
    std::exception_ptr failure;
    try {
        ShowUntil(*at, BoardRules::Pause::Badge);
        co_await WaitSeconds(BadgeSeconds);
        if (at->AtEnd()) {
            co_return;
        }
        co_await IEPlayStartTurn(at);
        ShowUpTo(*at, at->next + 1); // the settled turn is stored
        if (at->turn->upgradeStep) {
            co_await IEAnimalUpGrade(at);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        CatchUpWithRules();
        std::rethrow_exception(failure);
    }
}

// --- exchange

void ClsPlay::BonusExchClickSub1(std::int32_t Bidx_, std::int32_t Aidx, std::int32_t col, std::int32_t row,
                                 std::int32_t Value_) {
    Guarded("ClsPlay::BonusExchClickSub1=", [&] {
        ExchCellDataInit();
        ExchCellData_ = ExchCellData(Bidx_, Aidx, col, row, Value_);
        PieceAt(Aidx).SetExchSelectedCell();
        // The neighbours that hold an animal blink, in the slots below, left, right, above.
        const std::int32_t neighbours[4] = {row > 0 ? Bidx_ - Basecols : -1, col > 0 ? Bidx_ - 1 : -1,
                                            col < Basecols - 1 ? Bidx_ + 1 : -1,
                                            row < Baserows - 1 ? Bidx_ + Basecols : -1};
        for (std::size_t slot = 0; slot < 4; ++slot) {
            if (neighbours[slot] < 0) {
                continue;
            }
            const BaseCell& position = PositionAt(neighbours[slot]);
            if (position.BaseCellAidx_ < 0) {
                continue;
            }
            ExchCellDataSub_.at(slot) =
                ExchCellData(position.BaseCellBeadidx_, position.BaseCellAidx_, position.BaseCellcol_,
                             position.BaseCellrow_, position.BaseCellvalue_);
            PieceAt(position.BaseCellAidx_).SetExchSelectingCell();
        }
        BonusSubState_ = BonusSubState::Step1;
    });
}

// A second animal that is no neighbour of the first leaves the item armed and uncounted.
void ClsPlay::BonusExchClickSub2(std::int32_t Bidx_) {
    Guarded("ClsPlay::BonusExchClickSub2=", [&] {
        HandOverEdits();
        auto turn = std::make_shared<const Turn>(Rules.UseItem(BoardRules::Item::Exchange, ExchCellData_.Bidx, Bidx_));
        auto at = std::make_shared<Cursor>(Cursor{turn});
        if (!*turn) {
            ShowUpTo(*at, turn->events.size());
            return;
        }
        StartMove("ClsPlay::IEBonusExchClickSub2=", IEBonusExchClickSub2(at));
    });
}

Sequence ClsPlay::IEBonusExchClickSub2(std::shared_ptr<Cursor> at) {
    const BusyFlag moving(IsPlayMoving);
    std::exception_ptr failure;
    try {
        co_await IEPlayStartTurn(at);
        ShowUpTo(*at, at->next + 1); // the settled turn is stored
        if (at->turn->upgradeStep) {
            co_await IEAnimalUpGrade(at);
        }
        ShowUpTo(*at, at->turn->events.size()); // spent, and the record stored
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        CatchUpWithRules();
        std::rethrow_exception(failure);
    }
}

// --- next-animal change

void ClsPlay::BonusShakeOKClick() {
    Guarded("ClsPlay::BonusShakeOKClick=", [this] {
        HandOverEdits();
        auto turn = std::make_shared<const Turn>(Rules.UseItem(BoardRules::Item::Shake));
        auto at = std::make_shared<Cursor>(Cursor{turn});
        PlayState_ = PlayState::IsPlay;
        ShowUpTo(*at, turn->events.size());
        if (!*turn) {
            CloseItemPopup(); // nothing left to change with
        }
    });
}
