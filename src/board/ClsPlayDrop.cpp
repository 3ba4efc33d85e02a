// ClsPlay: what a tap on a position does; a tap drops the next animal into its column.

#include "board/ActCell.h"
#include "board/BaseCell.h"
#include "board/ClsPlay.h"
#include "platform/engine/BusyFlag.h"
#include "state/GameState.h"
#include "state/Guard.h"

#include <exception>

namespace {

// Transitional: this file's code is not handed the game state yet.
GameState& gameState = GameState::Process();

} // namespace

void ClsPlay::PositionTapped(BaseCell& position) {
    if (IsPlayMoving) {
        return;
    }
    switch (PlayState_) {
    case PlayState::IsPlay:
        PlayState_ = PlayState::IsMove;
        NextCellDownClick(position.BaseCellcol_);
        // A drop that found the board full has ended the game already; it stays IsEnd.
        if (PlayState_ == PlayState::IsMove) {
            PlayState_ = PlayState::IsPlay;
        }
        break;
    case PlayState::Bonus2:
    case PlayState::Bonus3:
        if (position.BaseCellAidx_ < 0) {
            break;
        }
        if (PlayState_ == PlayState::Bonus2) {
            BonusUpClick(position.BaseCellBeadidx_);
        } else {
            BonusDownClick(position.BaseCellBeadidx_);
        }
        break;
    case PlayState::Bonus4:
        if (position.BaseCellAidx_ < 0) {
            break;
        }
        if (BonusSubState_ == BonusSubState::Step0) {
            BonusExchClickSub1(position.BaseCellBeadidx_, position.BaseCellAidx_, position.BaseCellcol_,
                               position.BaseCellrow_, position.BaseCellvalue_);
        } else if (BonusSubState_ == BonusSubState::Step1) {
            BonusExchClickSub2(position.BaseCellBeadidx_);
        }
        break;
    case PlayState::Bonus1: // the shake item is applied from its popup
    case PlayState::IsMove:
    case PlayState::IsPause:
    case PlayState::IsEnd:
        break;
    }
}

void ClsPlay::NextCellDownClick(std::int32_t col_) {
    Guarded("ClsPlay::NextCellDownClick error=", [&] {
        HandOverEdits();
        auto turn = std::make_shared<const Turn>(Rules.Drop(col_));
        StartMove("ClsPlay::IENextCellDownClick error=", IENextCellDownClick(std::move(turn)));
    });
}

// A full board ends the game at the tap; a full column only retakes the undo snapshot.
Sequence ClsPlay::IENextCellDownClick(std::shared_ptr<const Turn> turn) {
    const BusyFlag moving(IsPlayMoving);
    auto at = std::make_shared<Cursor>(Cursor{turn});
    std::exception_ptr failure;
    try {
        if (!at->AtEnd() && at->Peek().kind == Event::Kind::GameOver) {
            ShowUpTo(*at, turn->events.size());
            co_return;
        }
        if (!at->AtEnd()) {
            co_await IEPlayStartTurn(at);
            ShowUpTo(*at, at->next + 1); // the settled turn is stored
            if (turn->upgradeStep) {
                co_await IEAnimalUpGrade(at);
            }
        }
        SetUndoBtn(gameState.G_UndoCount > 0);
        ShowUpTo(*at, turn->events.size()); // the board may be full now
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        CatchUpWithRules();
        std::rethrow_exception(failure);
    }
}

std::int32_t ClsPlay::GetNextValue() { return Rules.DrawNextValueFor(gameState.GamePlayCurr.MaxValue_); }
