// ClsPlay: scene start, building the board, new game and continuing a stored game.
// The drop, the turn, the upgrade, the ranking and the save files live in ClsPlay*.cpp beside it.

#include "board/ClsPlay.h"

#include "board/ActCell.h"
#include "board/AnimalLooks.h"
#include "board/BaseCell.h"
#include "board/PlayView.h"
#include "platform/engine/SceneObject.h"
#include "platform/io/Files.h"
#include "rules/BoardRules.h"
#include "state/ClsData.h"
#include "state/ClsGameCom.h"
#include "state/GameState.h"
#include "state/Guard.h"
#include "state/SeededGame.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <random>
#include <stdexcept>
#include <string>

namespace {

// Transitional: this file's code is not handed the game state yet.
GameState& gameState = GameState::Process();

} // namespace

namespace {

std::string TwoDigits(std::int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", static_cast<int>(value));
    return text;
}

std::size_t Size(std::int32_t count) {
    if (count < 0) {
        throw std::length_error("negative board size " + std::to_string(count));
    }
    return static_cast<std::size_t>(count);
}

} // namespace

ClsPlay::ClsPlay()
    : AniFaceCtl(AnimalLooks::All()), GamePlayTemp(Rules.SnapshotRecord()), BeadCellData_Temp(Rules.SnapshotImage()),
      Draws(Rules.Random()), MoveLog(Rules.Moves()) {}

void ClsPlay::OnCreate() {
    if (!ClaimInstance(instance)) {
        return;
    }
    Guarded("ClsPlay::OnCreate error=", [this] {
        gameState.G_RootPAthpersistentDataPath = GetEngine().Environment().DataDirectory() + "/Data";
        Files::CreateDirectories(gameState.G_RootPAthpersistentDataPath);
    });
}

void ClsPlay::Start() {
    SetUndoBtn(false);
    const std::size_t positions = Size(Basecols) * Size(Baserows);
    ActCellScript.assign(positions, {});
    BaseCellScript.assign(Size(Basecols), std::vector<Handle<BaseCell>>(Size(Baserows)));
    BeadCellData_ = Rules.Image();
    gameState.GamePlayCurr = FreshGameRecord();
    StartPos.assign(Size(Basecols), {});
    ExchCellDataSub_.assign(4, ExchCellData{});
    CreateBaseCell();
    if (const auto& seeded = SeededGame::Current()) {
        StartSeededGame(seeded->seed);
    } else {
        PlayGameStart();
    }
    if (auto* view = PlayView::Current()) {
        view->ItemCountsChanged(0);
    }
}

// --- geometry and lookup

BaseCell& ClsPlay::PositionAt(std::int32_t col_, std::int32_t row_) const {
    return *BaseCellScript.at(static_cast<std::size_t>(col_)).at(static_cast<std::size_t>(row_));
}

ActCell& ClsPlay::PieceAt(std::int32_t idx_) const { return *ActCellScript.at(static_cast<std::size_t>(idx_)); }

Vec2 ClsPlay::PointOf(std::int32_t col_, std::int32_t row_) const {
    return {static_cast<float>(x_base + x_width * col_), static_cast<float>(y_base + y_height * row_)};
}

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

// --- building the board

void ClsPlay::CreateBaseCell() {
    SceneObject& parent = *TransParent;
    auto makePiece = [&](const std::string& name, float scale) -> ActCell& {
        SceneObject& object = GetEngine().Instantiate(ActCellSPosTemplate, parent, name);
        object.SetScale(scale);
        Handle<ActCell> piece = object.GetHandle<ActCell>();
        return *piece; // a template without ActCell fails here
    };

    ActCell& next2 = makePiece("Next2", 0.7f);
    ActCellN2Script = next2.Self<ActCell>();
    next2.Owner().SetShown(false);
    ActCell& next1 = makePiece("Next1", 1.3f);
    ActCellN1Script = next1.Self<ActCell>();
    next1.Owner().SetShown(false);

    for (std::int32_t row = 0; row < Baserows; ++row) {
        for (std::int32_t col = 0; col < Basecols; ++col) {
            const std::int32_t i = row * Basecols + col;
            SceneObject& object = GetEngine().Instantiate(BaseCellTemplate, parent,
                                                          "BaseCell" + TwoDigits(i) + TwoDigits(col) + TwoDigits(row));
            object.SetScale(1);
            const Vec2 point = PointOf(col, row);
            object.SetLocalPosition(point);
            Handle<BaseCell> cell = object.GetHandle<BaseCell>();
            BaseCellScript.at(static_cast<std::size_t>(col)).at(static_cast<std::size_t>(row)) = cell;
            cell->SetBaseCellData(i, -1, 0, col, row, point.x, point.y, 0, CellState::EMPTY);
            object.SetShown(true);
        }
    }

    for (std::int32_t row = 0; row < Baserows; ++row) {
        for (std::int32_t col = 0; col < Basecols; ++col) {
            const std::int32_t i = row * Basecols + col;
            ActCell& piece = makePiece("ActCell" + TwoDigits(i), 1.0f);
            piece.LocalPosition(ActCell::ParkedPoint);
            ActCellScript.at(static_cast<std::size_t>(i)) = piece.Self<ActCell>();
            piece.SetActCellData(i, -1, 0, CellState::EMPTY);
            piece.Owner().SetShown(false);
        }
    }

    for (std::int32_t col = 0; col < Basecols; ++col) {
        StartPos.at(static_cast<std::size_t>(col)) = PointOf(col, Baserows);
    }
    ExchCellDataInit();
    BonusSubState_ = BonusSubState::Step0;
}

// --- new game

GamePlayInfoS ClsPlay::FreshGameRecord() {
    GamePlayInfoS record;
    record.NextValue1_ = -1;
    record.NextValue2_ = -1;
    SetItemUses(record, 4);
    record.PlayRescueCount_ = std::vector<double>(static_cast<std::size_t>(ClsData::ReAniCnt), 0.0);
    return record;
}

void ClsPlay::InitPlayData() {
    Guarded("ClsPlay::InitPlayData error=", [this] {
        for (std::int32_t col = 0; col < Basecols; ++col) {
            for (std::int32_t row = 0; row < Baserows; ++row) {
                PositionAt(col, row).Reset();
            }
        }
        if (auto* view = PlayView::Current()) {
            view->UndoCountChanged();
        }
        if (gameState.G_UndoCount <= 0) {
            SetUndoBtn(false);
        }
        ResetPieces();
    });
}

void ClsPlay::ResetPieces() {
    for (const Handle<ActCell>& piece : ActCellScript) {
        piece->initActCellScript();
    }
    ActCellN2Script->initActCellScript2();
    ActCellN1Script->initActCellScript1();
}

void ClsPlay::PlayGameStart() {
    Guarded("ClsPlay::PlayGameStart error=", [this] {
        ClsGameCom::FinishInterruptedGameEnd(); // an end that a dead process left unfinished
        FileBaseCellDataLoad();
        FileGamePlayCurrLoad();
        ActCellN2Script->SetPosition(ActCell::Next2Point);
        ActCellN1Script->SetPosition(ActCell::Next1Point);
        PlayState_ = PlayState::IsPlay;
        StartRules();
    });
}

std::uint64_t ClsPlay::NewSeed() {
    if (NewGameSeed) {
        return NewGameSeed();
    }
    std::random_device device;
    return (std::uint64_t{device()} << 32U) | device();
}

// A new game when the stored score is 2 or less, otherwise the stored game goes on; the screen
// then shows what the rules laid out. A stored board the rules cannot lay out is played on as
// far as it was laid out, without its coming animals, and the failure is the start's log line.
void ClsPlay::StartRules() {
    HandOverEdits();
    const bool isNew = gameState.GamePlayCurr.Score_ <= 2;
    std::vector<GameLog::Move> moves;
    std::optional<GameRandom> random;
    const std::uint64_t seed = NewSeed();
    if (!isNew) {
        random = StoredDraws(moves);
    }
    std::optional<BoardImage> image;
    if (boardImageRead_) {
        image = BeadCellData_;
    }
    std::string failure;
    const bool laidOut = Rules.Start(image, gameState.GamePlayCurr, gameState.G_UndoCount, random, seed, &failure);
    if (!isNew) {
        Rules.ResumeMoves(std::move(moves));
    }
    if (isNew) {
        PublishRules();
        InitPlayData();
    } else {
        BeadCellData_ = Rules.Image();
        LayOutBoard();
        if (!laidOut) {
            throw std::runtime_error(failure);
        }
        PublishRules();
    }
    if (auto* view = PlayView::Current()) {
        view->ScoreChanged();
    }
    ShowNext(Rules.Record().NextValue1_, Rules.Record().NextValue2_);
}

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
        if (auto* view = PlayView::Current()) {
            view->ScoreChanged();
            view->UndoCountChanged();
        }
        if (Rules.IsOver()) {
            PlayState_ = PlayState::IsEnd; // the rules take no more moves in this game
        }
    });
}

// --- the undo button

void ClsPlay::SetUndoBtn(bool flag_) {
    if (auto* button = BtnUndo.TryGet()) {
        button->SetShown(flag_);
    }
}

// --- exchange selection (the items themselves are in src/board/ClsPlayItems.cpp)

void ClsPlay::ExchCellDataInit() {
    ExchCellData_ = ExchCellData{};
    for (ExchCellData& slot : ExchCellDataSub_) {
        slot = ExchCellData{};
    }
    BonusSubState_ = BonusSubState::Step0;
}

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
