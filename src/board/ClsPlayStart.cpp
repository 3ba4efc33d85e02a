// ClsPlay: the scene's start, building the board, and starting a game: a new one, the stored
// one continued (its three files and its game log read back), or one from a given seed.

#include "board/ActCell.h"
#include "board/AnimalLooks.h"
#include "board/BaseCell.h"
#include "board/ClsPlay.h"
#include "board/PlayView.h"
#include "platform/engine/Button.h"
#include "platform/engine/SceneObject.h"
#include "platform/io/Files.h"
#include "rules/BoardRules.h"
#include "state/ClsData.h"
#include "state/ClsGameCom.h"
#include "state/GameState.h"
#include "state/Guard.h"
#include "state/GuardedLoad.h"
#include "state/LogMgr.h"
#include "state/SeededGame.h"
#include "state/StoredRecordBounds.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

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

// Puts the usual seed source back on every way out of a seeded start.
class SeedSourceGuard {
public:
    explicit SeedSourceGuard(std::uint64_t seed)
        : usual_(std::exchange(ClsPlay::NewGameSeed, [seed] { return seed; })) {}
    SeedSourceGuard(const SeedSourceGuard&) = delete;
    SeedSourceGuard& operator=(const SeedSourceGuard&) = delete;
    ~SeedSourceGuard() { ClsPlay::NewGameSeed = std::move(usual_); }

private:
    std::function<std::uint64_t()> usual_;
};

} // namespace

ClsPlay::ClsPlay(GameState& game)
    : AniFaceCtl(AnimalLooks::All()), GamePlayTemp(Rules.SnapshotRecord()), BeadCellData_Temp(Rules.SnapshotImage()),
      Draws(Rules.Random()), MoveLog(Rules.Moves()), gameState(game) {}

void ClsPlay::SetView(const Handle<Component>& owner, PlayView& view) {
    viewOwner_ = owner;
    view_ = &view;
}

void ClsPlay::OnCreate() {
    if (!ClaimInstance(instance)) {
        return;
    }
    Guarded("ClsPlay::OnCreate error=", [this] {
        ClsGameCom::UseDataFolder(gameState, GetEngine().Environment().DataDirectory() + "/Data");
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
    gameFiles_ = ClsGameCom::GameFiles(gameState);
    if (const auto& seeded = SeededGame::Current()) {
        StartSeededGame(seeded->seed);
    } else {
        PlayGameStart();
    }
    if (auto* view = View()) {
        view->ItemCountsChanged(0);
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
            if (auto* tap = object.GetComponent<Button>()) {
                tap->onClick = TapHandler(cell);
            }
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
        if (auto* view = View()) {
            view->UndoCountChanged();
        }
        if (gameState.G_UndoCount <= 0) {
            SetUndoBtn(false);
        }
        ResetPieces();
    });
}

void ClsPlay::PlayGameStart() {
    Guarded("ClsPlay::PlayGameStart error=", [this] {
        ClsGameCom::FinishInterruptedGameEnd(gameState); // an end that a dead process left unfinished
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
    if (auto* view = View()) {
        view->ScoreChanged();
    }
    ShowNext(Rules.Record().NextValue1_, Rules.Record().NextValue2_);
}

// --- a new game from a given seed: the daily game, a replay played back. The stored game in
// progress is neither read nor continued, and no file of it is written; the rest of the game
// runs as in a usual new game.

void ClsPlay::StartSeededGame(std::uint64_t seed) {
    Guarded("ClsPlay::StartSeededGame error=", [this, seed] {
        StoreGameFiles = false;
        ActCellN2Script->SetPosition(ActCell::Next2Point);
        ActCellN1Script->SetPosition(ActCell::Next1Point);
        PlayState_ = PlayState::IsPlay;
        boardImageRead_ = false;
        gameState.GamePlayCurr.Score_ = 0; // a new game, whatever the usual one holds in memory
        const SeedSourceGuard seedSource(seed);
        StartRules();
    });
}

// --- continuing a stored game: its board image, game record, undo count and game log

void ClsPlay::FileBaseCellDataLoad() {
    static constexpr std::string_view Prefix = "ClsPlay::FileGamePlayDataLoad=";
    GuardedLoad(
        Prefix, [this] { return GameFiles().ReadBoardImage(); },
        [this](BoardImage stored) {
            LogCorrection(Prefix, KeepSoundBoardEntries(stored));
            BeadCellData_ = std::move(stored);
            boardImageRead_ = true;
        },
        [] {} /* the image stays as built */);
}

// A position as the board builds it: free, level 0, score 0.
ClsPlay::BeadCellData ClsPlay::BuiltEntry(std::int32_t index) const {
    const std::int32_t col = index % Basecols;
    const std::int32_t row = index / Basecols;
    const Vec2 point = PointOf(col, row);
    return {index, -1, 0, col, row, point.x, point.y, 0, CellState::EMPTY};
}

// One entry that cannot be laid out (a piece beyond the pool or named twice, a wrong level or
// position, a null) costs only its own position, which stays free as built; the entries after
// it are laid out as stored. Returns what was left out, for the log line.
std::string ClsPlay::KeepSoundBoardEntries(BoardImage& stored) {
    const auto positions = static_cast<std::size_t>(PositionCount());
    std::vector<bool> piecesPlaced(ActCellScript.size(), false);
    std::string dropped;
    for (std::size_t i = 0; i < std::max(positions, stored.size()); ++i) {
        const std::optional<BeadCellData> entry = i < stored.size() ? stored[i] : std::nullopt;
        try {
            if (i >= stored.size()) {
                throw std::out_of_range("the board image ends before entry " + std::to_string(i));
            }
            if (std::string fault = BoardRules::EntryFault(static_cast<std::int32_t>(i), entry, piecesPlaced);
                !fault.empty()) {
                throw std::runtime_error(fault);
            }
            if (entry->Aidx_ >= 0) {
                piecesPlaced[static_cast<std::size_t>(entry->Aidx_)] = true;
            }
            continue;
        } catch (const std::exception& e) {
            dropped += (dropped.empty() ? "" : "; ") + std::string(e.what());
        }
        if (i < positions) {
            stored.resize(std::max(stored.size(), positions));
            stored[i] = BuiltEntry(static_cast<std::int32_t>(i));
        }
    }
    stored.resize(positions);
    return dropped.empty() ? dropped : "board image entries left free: " + dropped;
}

void ClsPlay::FileGamePlayCurrLoad() {
    static constexpr std::string_view Prefix = "ClsPlay::FileGamePlayInfoLoad=";
    const auto loadRecord = [this] {
        return GuardedLoad(
            Prefix, [this] { return GameFiles().ReadGamePlayCurr(); },
            [this](GamePlayInfoS stored) {
                gameState.GamePlayCurr = std::move(stored);
                EnsureRescueCounts(gameState.GamePlayCurr);
                LogCorrection(Prefix, StoredRecordBounds::BoundGameRecord(gameState.GamePlayCurr));
            },
            [this] {
                gameState.GamePlayCurr = FreshGameRecord();
                // A game allows each item at most 4 times and never more than the stock.
                for (int item = 1; item <= GamePlayInfoS::ItemKinds; ++item) {
                    std::int32_t& uses = ItemUse(gameState.GamePlayCurr, item);
                    uses = std::min(uses, ItemUse(gameState.GamePlayTotal, item));
                }
            });
    };
    // A stored undo count refreshes the undo text, an empty file's count of 10 too; a missing
    // file gives 10 without a refresh.
    const auto loadUndoCount = [this] {
        const auto setUndoCount = [this](std::int32_t stored) {
            gameState.G_UndoCount = stored;
            LogCorrection(Prefix, StoredRecordBounds::BoundUndoCount(gameState.G_UndoCount));
            if (auto* view = View()) {
                view->UndoCountChanged();
            }
        };
        return GuardedLoad(
            Prefix, [this] { return GameFiles().ReadUndoCount(); }, setUndoCount,
            [this] { gameState.G_UndoCount = 10; }, [&setUndoCount] { setUndoCount(10); });
    };
    // A bad undo count costs only itself (10 undos, as a missing file gives); a bad game record
    // gives a fresh one and 10 undos, and the stored board is continued when the ranking still
    // holds this game's row.
    if (!loadRecord()) {
        gameState.G_UndoCount = 10;
        LogCorrection(Prefix, RecordFromRankingRow());
        return;
    }
    loadUndoCount();
}

// The game record after a failed read: when the stored board holds animals and the ranking a
// row of the unfinished game (written when the player last left for the menu), the game goes
// on from that row's score, its highest level raised to the board's; the rescued animals (whose
// counts by kind are gone with the record) and the coming animals start afresh. Returns the log
// text, empty when the game starts anew.
std::string ClsPlay::RecordFromRankingRow() {
    if (!boardImageRead_) {
        return {};
    }
    std::int32_t highest = 0;
    for (const std::optional<BeadCellData>& entry : BeadCellData_) {
        if (entry && entry->Aidx_ >= 0) {
            highest = std::max(highest, entry->Value_);
        }
    }
    const auto row = std::find_if(gameState.GameRankCurr.begin(), gameState.GameRankCurr.end(),
                                  [](const GameRankInfo& r) { return r.CurrPlay; });
    if (highest == 0 || row == gameState.GameRankCurr.end() || row->Score <= 2) {
        return {};
    }
    GamePlayInfoS& game = gameState.GamePlayCurr;
    game.Score_ = row->Score;
    game.RescueTot_ = 0; // no counts by kind to match it
    game.MaxValue_ = std::max(row->MaxValue_, highest);
    return "the stored board goes on with the score " + std::to_string(static_cast<long long>(row->Score)) +
           " of its ranking row";
}

// A stored record may come without its counts by kind (or with fewer); the merge step counts
// into them, so they are completed with zeros.
void ClsPlay::EnsureRescueCounts(GamePlayInfoS& record) {
    const auto kinds = static_cast<std::size_t>(ClsData::ReAniCnt);
    std::vector<double>& counts =
        record.PlayRescueCount_ ? *record.PlayRescueCount_ : record.PlayRescueCount_.emplace();
    if (counts.size() < kinds) {
        counts.resize(kinds, 0.0);
    }
}

// The draws and moves of the stored game from its game log. A log that does not belong to the
// stored record (a kill between the two writes) would draw other animals than the game would
// have had; the game then goes on from a fresh seed, as it does without a log.
std::optional<GameRandom> ClsPlay::StoredDraws(std::vector<GameLog::Move>& moves) {
    static constexpr std::string_view Prefix = "ClsPlay::FileGameLogLoad=";
    std::optional<GameRandom> random;
    GuardedLoad(
        Prefix, [this] { return GameFiles().ReadGameLog(); },
        [&](const GameLog& stored) {
            if (stored.score != gameState.GamePlayCurr.Score_) {
                LogCorrection(Prefix, "the game log belongs to another state of the game; a fresh seed");
                return;
            }
            random.emplace();
            random->Resume(stored.seed, stored.draws);
            moves = stored.moves;
        },
        [] {} /* no log: a fresh seed */);
    return random;
}
