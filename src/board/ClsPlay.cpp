// ClsPlay: a move from the tap to its store. A tap on a position (or an item's confirm, or the
// undo button) hands the move to the rules, which resolve it whole; the move's events are then
// shown in their order by the steps the screen has always had (the fall, the slide, the merge
// passes, the fall passes, the upgrade), each a Sequence of its own, so that every wait and every
// frame between two steps is as it was; the pauses among the events say where each step waits,
// and the Stored events where the game is written. Building the board and starting or continuing
// a game are in ClsPlayStart.cpp, the ranking in ClsPlayRanking.cpp.

#include "board/ClsPlay.h"

#include "board/ActCell.h"
#include "board/BaseCell.h"
#include "board/CellAniMgr.h"
#include "board/PlayView.h"
#include "platform/engine/BusyFlag.h"
#include "platform/engine/SceneObject.h"
#include "rules/StoredGameEnd.h"
#include "state/ClsGameCom.h"
#include "state/GameState.h"
#include "state/Guard.h"
#include "state/LogMgr.h"
#include "state/SaveFiles.h"

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

using Kind = BoardRules::Event::Kind;
using Pause = BoardRules::Pause;

// --- the tap on a position, the drop

std::function<void()> ClsPlay::TapHandler(const Handle<BaseCell>& position) {
    return [play = Self<ClsPlay>(), position] {
        ClsPlay* board = play.TryGet();
        BaseCell* tapped = position.TryGet();
        if (board != nullptr && tapped != nullptr) {
            board->PositionTapped(*tapped);
        }
    };
}

// The position's tap target calls this directly. A tap taken while one on the same position is
// being handled is dropped; a failure logs the line the position's handler has always written.
void ClsPlay::PositionTapped(BaseCell& position) {
    if (position.WorkFlag) {
        return;
    }
    const BusyFlag handling(position.WorkFlag);
    Guarded("BaseCell::OnClick error=", [&] { HandleTap(position); });
}

void ClsPlay::HandleTap(BaseCell& position) {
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

// --- handing moves to the rules

void ClsPlay::HandOverEdits() {
    const GamePlayInfoS& stock = gameState.GamePlayTotal;
    Rules.SetStock({stock.ItemUse1_, stock.ItemUse2_, stock.ItemUse3_, stock.ItemUse4_});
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
        ShowEvent(*at.turn, event);
    }
    return any;
}

void ClsPlay::ShowUpTo(Cursor& at, std::size_t end) {
    while (at.next < end && !at.AtEnd()) {
        const Event& event = at.Peek();
        ++at.next;
        ShowEvent(*at.turn, event);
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

void ClsPlay::ShowEvent(const Turn& turn, const Event& event) {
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
        if (auto* view = View()) {
            view->UndoCountChanged();
        }
        if (gameState.G_UndoCount <= 0) {
            SetUndoBtn(false);
        }
        break;
    case Kind::Stored:
        ShowStored(event, *turn.Saved(event));
        break;
    case Kind::GameOver:
        ShowGameOver(*turn.Saved(event));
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
    if (auto* view = View()) {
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
void ClsPlay::ShowStored(const Event& event, const BoardRules::StoredGame& saved) {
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
        ClsGameCom::FileGamePlayTotalSave(gameState);
    }
    if (event.store == BoardRules::Store::Record && spent_) {
        const auto item = static_cast<int>(*spent_);
        spent_.reset();
        CloseItemPopup();
        if (auto* view = View()) {
            view->ItemCountsChanged(item);
        } else if (item == 1) {
            ClsGameCom::FileGamePlayTotalSave(gameState);
        }
    }
}

// --- storing the game at its Stored events
// The three files of a game in progress (board image, game record, undo count) and its game log.

void ClsPlay::FileBaseCellDataSave() {
    static constexpr std::string_view Prefix = "ClsPlay::FileGamePlayDataSave=";
    if (!StoreGameFiles) {
        return;
    }
    Guarded(Prefix, [this] { GameFiles().LoggedAs(Prefix).WriteBoardImage(BeadCellData_); });
}

void ClsPlay::FileGamePlayCurrSave() {
    static constexpr std::string_view Prefix = "ClsPlay::FileGamePlayInfoSave=";
    if (!StoreGameFiles) {
        return;
    }
    Guarded(Prefix, [this] {
        const SaveFiles files = GameFiles().LoggedAs(Prefix);
        files.WriteGamePlayCurr(gameState.GamePlayCurr);
        files.WriteUndoCount(gameState.G_UndoCount);
    });
    FileGameLogSave();
}

// The game log goes after the turn, as after every write of the game record.
// A failed turn is a failure of both routines that used to store it: each logs its line.
void ClsPlay::FileTurnSave() {
    static constexpr std::string_view BoardPrefix = "ClsPlay::FileGamePlayDataSave=";
    static constexpr std::string_view RecordPrefix = "ClsPlay::FileGamePlayInfoSave=";
    if (!StoreGameFiles) {
        return;
    }
    Guarded(BoardPrefix, [this] {
        const auto logBoth = [](const std::string& message) {
            LogMgr::Write(std::string(BoardPrefix) + message, true, 1);
            LogMgr::Write(std::string(RecordPrefix) + message, true, 1);
        };
        GameFiles()
            .Queued(FileWriteQueue::Game(), logBoth)
            .WriteTurn(BeadCellData_, gameState.GamePlayCurr, gameState.G_UndoCount);
    });
    // The log follows the turn it describes; one left a turn behind by a kill carries an older
    // score, so the next start sees that it is stale and goes on from a fresh seed.
    FileGameLogSave();
}

void ClsPlay::FileGameLogSave() {
    static constexpr std::string_view Prefix = "ClsPlay::FileGameLogSave=";
    if (!StoreGameFiles) {
        return;
    }
    Guarded(Prefix, [this] {
        GameFiles().LoggedAs(Prefix).WriteGameLog(
            {Draws.Seed(), Draws.Draws(), gameState.GamePlayCurr.Score_, MoveLog});
    });
}

// --- the items: upgrade and downgrade
// The item popup arms an item (PlayState_ Bonus1 to Bonus4); the tap on a position passes the
// target taps here, the popup's confirm button the next-animal change. The rules resolve the
// item; the screen shows it: the badge of the upgrade and the downgrade and their turn after its
// first half, the exchange's marks and its turn, the counters once the item's record is stored.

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

// --- the items: exchange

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

// --- the items: next-animal change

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

// --- the one-step undo and the guards of the undo and item buttons
// The rules take the snapshot at each drop and restore it; the screen lays the restored board out
// at once, so the undo button is held off while a turn or an item is resolving.

bool ClsPlay::ItemAvailable(const GameState& gameState, int item) {
    if (item < 1 || item > GamePlayInfoS::ItemKinds) {
        return false;
    }
    return ItemUse(gameState.GamePlayCurr, item) > 0 && ItemUse(gameState.GamePlayTotal, item) > 0;
}

bool ClsPlay::BoardIsStill() {
    const auto* play = instance.TryGet();
    return play == nullptr || !play->IsPlayMoving;
}

bool ClsPlay::UndoPressTaken(const GameState& gameState) {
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
    if (auto* view = View()) {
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
    if (auto* view = View()) {
        view->CloseItemPopup();
    }
}

// --- the exchange selection

void ClsPlay::ExchCellDataInit() {
    // Forgets the selection but leaves the marks on the pieces; use ExchCellDataCancel when marks
    // are showing.
    ExchCellData_ = ExchCellData{};
    for (ExchCellData& slot : ExchCellDataSub_) {
        slot = ExchCellData{};
    }
    BonusSubState_ = BonusSubState::Step0;
}

// The marks are taken off first, since the stored piece indices are the only record of which
// pieces carry them and ExchCellDataInit wipes them. Slots with a negative index hold no piece.
void ClsPlay::ExchCellDataCancel() {
    if (ExchCellData_.Aidx >= 0) {
        PieceAt(ExchCellData_.Aidx).ExchSelectCancel();
    }
    for (const ExchCellData& slot : ExchCellDataSub_) {
        if (slot.Aidx >= 0) {
            PieceAt(slot.Aidx).ExchSelectCancel();
        }
    }
    ExchCellDataInit();
}

// --- the undo button

void ClsPlay::SetUndoBtn(bool flag_) {
    // A board without its screen may have no button; the call then does nothing.
    if (auto* button = BtnUndo.TryGet()) {
        button->SetShown(flag_);
    }
}

// --- looks, the upgrade threshold, the draws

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

std::int32_t ClsPlay::GetNextValue() { return Rules.DrawNextValueFor(gameState.GamePlayCurr.MaxValue_); }

// --- the end of a game

// The end of a game: the popup over the finished game, its totals and ranking row stored and its
// files removed, then the board and the displays readied for the next game.
void ClsPlay::ShowGameOver(const BoardRules::StoredGame& saved) {
    gameState.GamePlayCurr = saved.record;
    gameState.G_UndoCount = saved.undoCount;
    RescueGameOver();
}

void ClsPlay::RescueGameOver() {
    PlayState_ = PlayState::IsEnd;
    const double score = gameState.GamePlayCurr.Score_;
    const double rescued = gameState.GamePlayCurr.RescueTot_;
    if (auto* view = View()) {
        view->ShowGameOver(score, rescued);
    }
    FileGamePlayInfoDelete();
    PublishRules();
    InitPlayData();
    // Behind the popup the finished game stays; the undo button and the coming animals go.
    if (auto* view = View()) {
        view->ShowFinishedGame(score, rescued);
    }
    SetUndoBtn(false);
    for (const Handle<ActCell>* next : {&ActCellN1Script, &ActCellN2Script}) {
        if (ActCell* piece = next->TryGet()) {
            piece->Owner().SetShown(false);
        }
    }
}

// The end of a game: its totals and ranking row, then its stored files removed (StoredGameEnd).
void ClsPlay::FileGamePlayInfoDelete() { StoredGameEnd::Store(gameState, "ClsPlay::FileGamePlayInfoDelete="); }

// --- showing the rules' board at once

void ClsPlay::PublishRules() {
    gameState.GamePlayCurr = Rules.Record();
    gameState.G_UndoCount = Rules.UndoCount();
    BeadCellData_ = Rules.Image();
}

// Each piece goes straight to the point its image entry names: no slide, no sound.
void ClsPlay::LayOutBoard() {
    for (std::int32_t i = 0; i < PositionCount(); ++i) {
        const std::optional<BeadCellData>& entry = Rules.Image().at(static_cast<std::size_t>(i));
        if (!entry || entry->Aidx_ < 0) {
            continue; // the position stays free as built
        }
        BaseCell& position = PositionAt(i);
        position.BaseCellAidx_ = entry->Aidx_;
        position.BaseCellstate_ = entry->state_;
        position.BaseCellvalue_ = entry->Value_;
        ActCell& piece = PieceAt(entry->Aidx_);
        piece.ActCellBidx_ = entry->BeadCellidx_;
        piece.ActCellstate_ = entry->state_;
        piece.ActCellValue(entry->Value_);
        piece.SetPosition({entry->x_, entry->y_});
    }
}

void ClsPlay::ResetPieces() {
    for (const Handle<ActCell>& piece : ActCellScript) {
        piece->initActCellScript();
    }
    ActCellN2Script->initActCellScript2();
    ActCellN1Script->initActCellScript1();
}

void ClsPlay::CatchUpWithRules() {
    Guarded("ClsPlay::CatchUpWithRules error=", [this] {
        for (std::int32_t i = 0; i < PositionCount(); ++i) {
            PositionAt(i).Reset();
        }
        ResetPieces();
        spent_.reset();
        restoring_ = false;
        PublishRules();
        LayOutBoard();
        ShowNext(Rules.Record().NextValue1_, Rules.Record().NextValue2_);
        if (auto* view = View()) {
            view->ScoreChanged();
            view->UndoCountChanged();
        }
        if (Rules.IsOver()) {
            PlayState_ = PlayState::IsEnd; // the rules take no more moves in this game
        }
    });
}

// --- geometry and lookup

BaseCell& ClsPlay::PositionAt(std::int32_t col_, std::int32_t row_) const {
    // The outer index is the column. A negative index turns into a huge one in the cast, so at()
    // throws for it just as for one that is too large.
    return *BaseCellScript.at(static_cast<std::size_t>(col_)).at(static_cast<std::size_t>(row_));
}

ActCell& ClsPlay::PieceAt(std::int32_t idx_) const { return *ActCellScript.at(static_cast<std::size_t>(idx_)); }

// With the default geometry column 4, row 0 lies at (400, -705). The row is not checked, which
// lets CreateBaseCell ask for the point one row above the board.
Vec2 ClsPlay::PointOf(std::int32_t col_, std::int32_t row_) const {
    return {static_cast<float>(x_base + x_width * col_), static_cast<float>(y_base + y_height * row_)};
}

// Positions are numbered row by row: on 5 columns index 13 is row 2, column 3. Only the column
// count is checked, so true does not mean that the index lies on the board; callers test the range
// themselves. On failure both outputs are -1.
bool ClsPlay::BaseCellIdxGetColRow(std::int32_t idx_, std::int32_t& col_, std::int32_t& row_) {
    const bool ok = Guarded("ClsPlay::BaseCellIdxGetColRow error=", [&] {
        if (Basecols <= 0) {
            throw std::domain_error("the board has no columns");
        }
        row_ = idx_ / Basecols;
        col_ = idx_ % Basecols;
    });
    if (!ok) {
        col_ = -1;
        row_ = -1;
    }
    return ok;
}

void ClsPlay::initBaseCellScript(std::int32_t bidx_) {
    std::int32_t col = -1;
    std::int32_t row = -1;
    if (!BaseCellIdxGetColRow(bidx_, col, row)) {
        return;
    }
    if (bidx_ < 0 || col < 0 || col >= Basecols || row < 0 || row >= Baserows) {
        return; // not a position of this board
    }
    PositionAt(col, row).Reset();
}
