// ClsPlay: showing a move the rules have resolved. The events are shown in their order by the
// steps the screen has always had (the fall, the slide, the merge passes, the fall passes, the
// upgrade), each a Sequence of its own, so that every wait and every frame between two steps is
// as it was; the pauses among the events say where each step waits.

#include "board/ActCell.h"
#include "board/BaseCell.h"
#include "board/CellAniMgr.h"
#include "board/ClsPlay.h"
#include "board/PlayView.h"
#include "state/ClsGameCom.h"
#include "state/GameState.h"
#include "state/Guard.h"

namespace {

// Transitional: this file's code is not handed the game state yet.
GameState& gameState = GameState::Process();

} // namespace

using Kind = BoardRules::Event::Kind;
using Pause = BoardRules::Pause;

void ClsPlay::HandOverEdits() {
    const GamePlayInfoS& stock = gameState.GamePlayTotal;
    Rules.SetStock({ItemUse(stock, 1), ItemUse(stock, 2), ItemUse(stock, 3), ItemUse(stock, 4)});
    Rules.ForceNext(gameState.GamePlayCurr.NextValue1_, gameState.GamePlayCurr.NextValue2_);
    Rules.ForceUndoCount(gameState.G_UndoCount);
}

void ClsPlay::StartMove(const char* prefix, Sequence sequence) {
    StartSequence(GuardedSequence(prefix, std::move(sequence)));
}

// --- walking the events

bool ClsPlay::ShowUntil(Cursor& at, Pause pause, bool* fell) {
    bool any = false;
    while (!at.AtEnd()) {
        const Event& event = at.Peek();
        ++at.next;
        if (event.kind == Kind::Paused && event.pause == pause) {
            break;
        }
        any = true;
        if (fell != nullptr && event.kind == Kind::Fell) {
            *fell = true;
        }
        ShowEvent(event);
    }
    return any;
}

void ClsPlay::ShowUpTo(Cursor& at, std::size_t end) {
    while (at.next < end && !at.AtEnd()) {
        const Event& event = at.Peek();
        ++at.next;
        ShowEvent(event);
    }
}

// --- the steps of a turn

Sequence ClsPlay::IEPlayStartTurn(std::shared_ptr<Cursor> at) {
    co_await IEMoveCellDown(at);
    ShowUntil(*at, Pause::Slide);
    co_await WaitSeconds(SlideSeconds);
    if (!at->AtEnd() && at->Peek().kind == Kind::NextChanged) {
        // The new animal after next, drawn with the highest level from before this turn.
        ShowUpTo(*at, at->next + 1);
    }
    co_await IEPlayStartTurnSub(at);
}

Sequence ClsPlay::IEMoveCellDown(std::shared_ptr<Cursor> at) {
    ShowUntil(*at, Pause::Frame);
    co_await WaitFrame();
}

// Fall passes, each after its merge passes, until nothing falls.
Sequence ClsPlay::IEPlayStartTurnSub(std::shared_ptr<Cursor> at) {
    std::int32_t passes = 0;
    for (;;) {
        co_await IEPlayStartTurnSub2(at);
        bool fell = false;
        ShowUntil(*at, Pause::Pass, &fell);
        passes += 1;
        const bool bound = passes > BoardRules::TurnLoopBound;
        co_await WaitSeconds(PassSeconds);
        if (bound || !fell) {
            co_return;
        }
    }
}

// Merge passes until one finds nothing to merge.
Sequence ClsPlay::IEPlayStartTurnSub2(std::shared_ptr<Cursor> at) {
    std::int32_t passes = 0;
    for (;;) {
        const bool merged = ShowUntil(*at, Pause::Pass);
        if (merged) {
            passes += 1;
        }
        co_await WaitSeconds(PassSeconds);
        if (!merged || passes > BoardRules::TurnLoopBound) {
            co_return;
        }
    }
}

Sequence ClsPlay::IEAnimalUpGrade(std::shared_ptr<Cursor> at) {
    bool raised = false;
    while (!at->AtEnd() && at->Peek().kind == Kind::Upgraded) {
        ShowUpTo(*at, at->next + 1);
        raised = true;
    }
    if (!raised) {
        co_return;
    }
    co_await IEPlayStartTurn(at);
    if (!at->AtEnd() && at->Peek().kind == Kind::Stored) {
        ShowUpTo(*at, at->next + 1);
    }
}

// --- one event on screen

void ClsPlay::ShowEvent(const Event& event) {
    switch (event.kind) {
    case Kind::Entered: {
        ActCell& piece = PieceAt(event.piece);
        piece.ActCellstate_ = CellState::Next;
        piece.ActCellValue(event.value);
        piece.SetPosition(StartPos.at(static_cast<std::size_t>(event.column)));
        break;
    }
    case Kind::Fell:
        ShowFall(event);
        break;
    case Kind::Paused:
        break;
    case Kind::NextChanged:
    case Kind::NextSet:
        ShowNext(event.value, event.value2);
        break;
    case Kind::Removed:
        initBaseCellScript(event.position);
        PieceAt(event.piece).ActCellMergeR();
        break;
    case Kind::Merged:
        ShowMerged(event);
        break;
    case Kind::Scored:
        ShowScored(event);
        break;
    case Kind::Rescued:
        ShowRescued(event);
        break;
    case Kind::Unlocked:
        break; // the gallery slot shows it from the counts
    case Kind::Upgraded:
    case Kind::ValueSet:
        PositionAt(event.position).BaseCellvalue_ = event.value;
        PieceAt(event.piece).ActCellValue(event.value);
        break;
    case Kind::Badge:
        if (event.item == BoardRules::Item::Up) {
            PieceAt(event.piece).ActBonusUP();
        } else {
            PieceAt(event.piece).ActBonusDown();
        }
        break;
    case Kind::ItemSpent:
        ShowSpent(event.item);
        break;
    case Kind::SnapshotDiscarded:
        SetUndoBtn(false);
        break;
    case Kind::Restored:
        ShowRestored();
        break;
    case Kind::UndoSpent:
        gameState.G_UndoCount = Rules.UndoCount();
        if (auto* view = PlayView::Current()) {
            view->UndoCountChanged();
        }
        if (gameState.G_UndoCount <= 0) {
            SetUndoBtn(false);
        }
        break;
    case Kind::Stored:
        ShowStored(event);
        break;
    case Kind::GameOver:
        ShowGameOver(event);
        break;
    }
}

// The piece slides onto its new position; the one it left is free.
void ClsPlay::ShowFall(const Event& event) {
    ActCell& piece = PieceAt(event.piece);
    BaseCell& target = PositionAt(event.position);
    const std::int32_t left = piece.ActCellBidx_;
    piece.StartMove(target.BaseCellx_, target.BaseCelly_);
    piece.ActCellBidx_ = event.position;
    piece.ActCellstate_ = CellState::ACT;
    target.BaseCellstate_ = CellState::ACT;
    target.BaseCellAidx_ = event.piece;
    target.BaseCellvalue_ = piece.ActCellvalue_;
    if (left >= 0 && left != event.position) {
        initBaseCellScript(left);
    }
}

void ClsPlay::ShowMerged(const Event& event) {
    mergeLevel_ = PieceAt(event.piece).ActCellvalue_;
    mergeCount_ = static_cast<std::int32_t>(event.with.size());
    PositionAt(event.position).BaseCellvalue_ += mergeCount_;
    if (!BoardRules::PassesTop(mergeLevel_, mergeCount_)) {
        PieceAt(event.piece).PlayMergeSound();
    }
}

void ClsPlay::ShowRescued(const Event& event) {
    GamePlayInfoS& game = gameState.GamePlayCurr;
    std::vector<double>& counts =
        game.PlayRescueCount_ ? *game.PlayRescueCount_ : game.PlayRescueCount_.emplace(BoardRules::TopLevel, 0.0);
    counts.at(static_cast<std::size_t>(event.value - 1)) += 1;
    game.RescueTot_ += 1;
    if (auto* gallery = CellAniMgr::instance.TryGet()) {
        gallery->CellAniResetResqueCnt(event.value - 1);
    }
}

void ClsPlay::ShowScored(const Event& event) {
    gameState.GamePlayCurr.Score_ += event.score;
    if (auto* view = PlayView::Current()) {
        view->ScoreChanged();
    }
    ActCell& piece = PieceAt(event.piece);
    if (event.rescued) {
        piece.ShowTopRescue(event.score, TopLevel());
    } else {
        piece.ShowMerge(mergeLevel_, mergeCount_, event.score);
    }
}

void ClsPlay::ShowNext(std::int32_t next1, std::int32_t next2) {
    ActCellN1Script->ActCellValue(next1);
    ActCellN2Script->ActCellValue(next2);
    gameState.GamePlayCurr.NextValue1_ = next1;
    gameState.GamePlayCurr.NextValue2_ = next2;
}

void ClsPlay::ShowSpent(BoardRules::Item item) {
    gameState.SpendItemUse(static_cast<int>(item));
    spent_ = item;
}

// The game is stored as the rules have it at this event; an item spent before is counted on
// screen once its record is stored.
void ClsPlay::ShowStored(const Event& event) {
    const BoardRules::StoredGame& saved = *event.saved;
    if (event.store != BoardRules::Store::Record) {
        BeadCellData_ = saved.image;
    }
    if (event.store != BoardRules::Store::Board) {
        gameState.GamePlayCurr = saved.record;
        gameState.G_UndoCount = saved.undoCount;
    }
    switch (event.store) {
    case BoardRules::Store::Board:
        FileBaseCellDataSave();
        break;
    case BoardRules::Store::Record:
        FileGamePlayCurrSave();
        break;
    case BoardRules::Store::Both:
        FileTurnSave();
        break;
    }
    if (restoring_) {
        restoring_ = false;
        ClsGameCom::FileGamePlayTotalSave();
    }
    if (event.store == BoardRules::Store::Record && spent_) {
        const auto item = static_cast<int>(*spent_);
        spent_.reset();
        CloseItemPopup();
        if (auto* view = PlayView::Current()) {
            view->ItemCountsChanged(item);
        } else if (item == 1) {
            ClsGameCom::FileGamePlayTotalSave();
        }
    }
}
