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
#include "state/ClsGameCom.h"
#include "state/Guard.h"
#include "state/SeededGame.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>

namespace {

std::string TwoDigits(std::int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", static_cast<int>(value));
    return text;
}

ClsData::GamePlayInfoS FreshGameRecord() {
    ClsData::GamePlayInfoS record;
    record.NextValue1_ = -1;
    record.NextValue2_ = -1;
    ClsData::SetItemUses(record, 4);
    record.PlayRescueCount_ = std::vector<double>(static_cast<std::size_t>(ClsData::ReAniCnt), 0.0);
    return record;
}

std::size_t Size(std::int32_t count) {
    if (count < 0) {
        throw std::length_error("negative board size " + std::to_string(count));
    }
    return static_cast<std::size_t>(count);
}

} // namespace

ClsPlay::ClsPlay() : AniFaceCtl(AnimalLooks::All()) {}

void ClsPlay::OnCreate() {
    if (!ClaimInstance(instance)) {
        return;
    }
    Guarded("ClsPlay::OnCreate error=", [this] {
        ClsData::G_RootPAthpersistentDataPath = GetEngine().Environment().DataDirectory() + "/Data";
        Files::CreateDirectories(ClsData::G_RootPAthpersistentDataPath);
    });
}

void ClsPlay::Start() {
    SetUndoBtn(false);
    // The board is always 5 x 7 (the rules model's size).
    Basecols = BoardRules::Columns;
    Baserows = BoardRules::Rows;
    const std::size_t positions = Size(Basecols) * Size(Baserows);
    ActCellScript.assign(positions, {});
    BaseCellScript.assign(Size(Basecols), std::vector<Handle<BaseCell>>(Size(Baserows)));
    BeadCellData_.assign(positions, std::nullopt);
    BeadCellData_Temp.assign(positions, std::nullopt);
    ClsData::GamePlayCurr = FreshGameRecord();
    GamePlayTemp = FreshGameRecord();
    BeadCellData_TempInit();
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

void ClsPlay::BeadCellData_TempInit() {
    for (std::size_t i = 0; i < BeadCellData_Temp.size(); ++i) {
        BeadCellData_Temp[i] = BeadCellData(static_cast<std::int32_t>(i), -1, 0, -1, -1, -1, -1, 0, CellState::EMPTY);
    }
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

void ClsPlay::InitGamePlayCurr() {
    Guarded("ClsPlay::InitGamePlayCurr error=", [] {
        ClsData::GamePlayInfoS& game = ClsData::GamePlayCurr;
        const ClsData::GamePlayInfoS& stock = ClsData::GamePlayTotal;
        game = FreshGameRecord();
        // A game allows each item at most 4 times and never more than the stock.
        for (int item = 1; item <= ClsData::ItemKinds; ++item) {
            std::int32_t& uses = ClsData::ItemUse(game, item);
            uses = std::min(uses, ClsData::ItemUse(stock, item));
        }
    });
}

void ClsPlay::InitPlayData() {
    Guarded("ClsPlay::InitPlayData error=", [this] {
        MoveActCell.clear();
        SameActCell.clear();
        BeadCellData_.assign(Size(PositionCount()), std::nullopt);
        InitGamePlayCurr();
        for (std::int32_t col = 0; col < Basecols; ++col) {
            for (std::int32_t row = 0; row < Baserows; ++row) {
                PositionAt(col, row).Reset();
            }
        }
        ClsData::G_UndoCount = 10;
        if (auto* view = PlayView::Current()) {
            view->UndoCountChanged();
        }
        for (const Handle<ActCell>& piece : ActCellScript) {
            piece->initActCellScript();
        }
        ActCellN2Script->initActCellScript2();
        ActCellN1Script->initActCellScript1();
    });
}

void ClsPlay::PlayGameStart() {
    Guarded("ClsPlay::PlayGameStart error=", [this] {
        ClsGameCom::FinishInterruptedGameEnd(); // an end that a dead process left unfinished
        FileBaseCellDataLoad();
        FileGamePlayCurrLoad();
        ActCellN2Script->SetPosition(ActCell::Next2Point);
        ActCellN1Script->SetPosition(ActCell::Next1Point);
        PlayState_ = PlayState::IsPlay;
        if (ClsData::GamePlayCurr.Score_ <= 2) {
            StartGameLog();
            InitPlayData();
            if (auto* view = PlayView::Current()) {
                view->ScoreChanged();
            }
            AddActCellNew(true);
        } else {
            FileGameLogLoad();
            ContinueSavedGame();
            if (auto* view = PlayView::Current()) {
                view->ScoreChanged();
            }
            AddActCellNew(false);
        }
    });
}

void ClsPlay::StartGameLog() {
    std::uint64_t seed = 0;
    if (NewGameSeed) {
        seed = NewGameSeed();
    } else {
        std::random_device device;
        seed = (std::uint64_t{device()} << 32U) | device();
    }
    Draws.Reseed(seed);
    MoveLog.clear();
}

// --- continuing a stored game

void ClsPlay::ContinueSavedGame() {
    if (!boardImageRead_) {
        throw std::runtime_error("no stored board image to lay out");
    }
    std::vector<bool> piecesPlaced(ActCellScript.size(), false);
    // An image shorter than the board fails where it ends, like an empty entry.
    const auto count = std::max(static_cast<std::int32_t>(BeadCellData_.size()), PositionCount());
    for (std::int32_t i = 0; i < count; ++i) {
        try {
            std::int32_t col = -1;
            std::int32_t row = -1;
            if (!BaseCellIdxGetColRow(i, col, row)) {
                RescueGameOver();
                return;
            }
            if (static_cast<std::size_t>(i) >= BeadCellData_.size()) {
                throw std::out_of_range("the board image ends at entry " + std::to_string(i));
            }
            const std::optional<BeadCellData>& entry = BeadCellData_[static_cast<std::size_t>(i)];
            CheckSavedEntry(i, entry, piecesPlaced);
            if (entry->Aidx_ < 0) {
                continue; // the position stays free as built
            }
            LayOutImageEntry(col, row, *entry);
            piecesPlaced[static_cast<std::size_t>(entry->Aidx_)] = true;
        } catch (...) {
            // Play goes on from the board as far as it was laid out; the image must say so.
            MendBoardImageFrom(i);
            throw;
        }
    }
    MendBoardImageFrom(count);
}

// An entry that cannot be laid out stops the layout before it changes anything, so that no
// position ends up with a second piece or a piece that does not point back to it.
void ClsPlay::CheckSavedEntry(std::int32_t index, const std::optional<BeadCellData>& entry,
                              const std::vector<bool>& piecesPlaced) const {
    const std::string where = "board image entry " + std::to_string(index);
    if (!entry) {
        throw std::runtime_error(where + " is empty");
    }
    if (entry->Aidx_ < 0) {
        return;
    }
    if (index >= PositionCount()) {
        throw std::out_of_range(where + " lies beyond the board");
    }
    if (static_cast<std::size_t>(entry->Aidx_) >= ActCellScript.size()) {
        throw std::out_of_range(where + " names piece " + std::to_string(entry->Aidx_) + " beyond the pool");
    }
    if (piecesPlaced[static_cast<std::size_t>(entry->Aidx_)]) {
        throw std::runtime_error(where + " names piece " + std::to_string(entry->Aidx_) + " a second time");
    }
    if (entry->BeadCellidx_ != index) {
        throw std::runtime_error(where + " points to position " + std::to_string(entry->BeadCellidx_));
    }
    if (entry->state_ != CellState::ACT) {
        throw std::runtime_error(where + " holds a piece but is not occupied");
    }
    if (entry->Value_ < 1 || entry->Value_ > TopLevel()) {
        throw std::out_of_range(where + " has level " + std::to_string(entry->Value_));
    }
}

// Puts the piece an image entry names on its position and at its saved point, without
// mirroring the position again (the entry already says what it holds).
void ClsPlay::LayOutImageEntry(std::int32_t col, std::int32_t row, const BeadCellData& data) {
    BaseCell& position = PositionAt(col, row);
    position.BaseCellAidx_ = data.Aidx_;
    position.BaseCellstate_ = data.state_;
    position.BaseCellvalue_ = data.Value_;
    ActCell& piece = PieceAt(data.Aidx_);
    piece.ActCellBidx_ = data.BeadCellidx_;
    piece.ActCellstate_ = data.state_;
    piece.ActCellValue(data.Value_);
    piece.SetPosition({data.x_, data.y_});
}

void ClsPlay::MendBoardImageFrom(std::int32_t index) {
    const std::int32_t positions = PositionCount();
    BeadCellData_.resize(Size(positions));
    for (std::int32_t i = std::max(index, 0); i < positions; ++i) {
        PositionAt(i % Basecols, i / Basecols).ClsPlayBeadCellDataSetData();
    }
}

// --- undo snapshot

void ClsPlay::UndoPlayToTemp() {
    // A value copy: the snapshot holds its own rescue counts, which later turns cannot change.
    GamePlayTemp = ClsData::GamePlayCurr;
    BeadCellData_Temp.resize(Size(PositionCount()));
    for (std::size_t i = 0; i < BeadCellData_Temp.size(); ++i) {
        BeadCellData_Temp[i] = BeadCellData_.at(i).value();
    }
}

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
