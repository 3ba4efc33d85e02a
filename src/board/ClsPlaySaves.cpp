// ClsPlay: the three files of a game in progress (board image, game record, undo count), read
// when the play scene starts and written after every settled turn.

#include "board/ClsPlay.h"
#include "board/PlayView.h"
#include "rules/StoredGameEnd.h"
#include "state/ClsData.h"
#include "state/ClsGameCom.h"
#include "state/GameState.h"
#include "state/Guard.h"
#include "state/GuardedLoad.h"
#include "state/GuardedSave.h"
#include "state/LogMgr.h"
#include "state/SaveFiles.h"
#include "state/StoredRecordBounds.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// Transitional: this file's code is not handed the game state yet.
GameState& gameState = GameState::Process();

} // namespace

namespace {

void RefreshUndoText() {
    if (auto* view = PlayView::Current()) {
        view->UndoCountChanged();
    }
}

} // namespace

void ClsPlay::FileBaseCellDataSave() {
    if (!StoreGameFiles) {
        return;
    }
    GuardedSave("ClsPlay::FileGamePlayDataSave=",
                [this](const SaveFiles& files) { files.WriteBoardImage(BeadCellData_); });
}

void ClsPlay::FileBaseCellDataLoad() {
    static constexpr std::string_view Prefix = "ClsPlay::FileGamePlayDataLoad=";
    GuardedLoad(
        Prefix, [] { return ClsGameCom::GameFiles().ReadBoardImage(); },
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

void ClsPlay::FileGamePlayCurrSave() {
    if (!StoreGameFiles) {
        return;
    }
    GuardedSave("ClsPlay::FileGamePlayInfoSave=", [](const SaveFiles& files) {
        files.WriteGamePlayCurr(gameState.GamePlayCurr);
        files.WriteUndoCount(gameState.G_UndoCount);
    });
    FileGameLogSave();
}

void ClsPlay::FileGameLogSave() {
    if (!StoreGameFiles) {
        return;
    }
    GuardedSave("ClsPlay::FileGameLogSave=", [this](const SaveFiles& files) {
        files.WriteGameLog({Draws.Seed(), Draws.Draws(), gameState.GamePlayCurr.Score_, MoveLog});
    });
}

// The draws and moves of the stored game from its game log. A log that does not belong to the
// stored record (a kill between the two writes) would draw other animals than the game would
// have had; the game then goes on from a fresh seed, as it does without a log.
std::optional<GameRandom> ClsPlay::StoredDraws(std::vector<GameLog::Move>& moves) {
    static constexpr std::string_view Prefix = "ClsPlay::FileGameLogLoad=";
    std::optional<GameRandom> random;
    GuardedLoad(
        Prefix, [] { return ClsGameCom::GameFiles().ReadGameLog(); },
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
        ClsGameCom::GameFiles()
            .Queued(FileWriteQueue::Game(), logBoth)
            .WriteTurn(BeadCellData_, gameState.GamePlayCurr, gameState.G_UndoCount);
    });
    // The log follows the turn it describes; one left a turn behind by a kill carries an older
    // score, so the next start sees that it is stale and goes on from a fresh seed.
    FileGameLogSave();
}

void ClsPlay::FileGamePlayCurrLoad() {
    static constexpr std::string_view Prefix = "ClsPlay::FileGamePlayInfoLoad=";
    const auto loadRecord = [] {
        return GuardedLoad(
            Prefix, [] { return ClsGameCom::GameFiles().ReadGamePlayCurr(); },
            [](GamePlayInfoS stored) {
                gameState.GamePlayCurr = std::move(stored);
                EnsureRescueCounts(gameState.GamePlayCurr);
                LogCorrection(Prefix, StoredRecordBounds::BoundGameRecord(gameState.GamePlayCurr));
            },
            [] {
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
    const auto loadUndoCount = [] {
        const auto setUndoCount = [](std::int32_t stored) {
            gameState.G_UndoCount = stored;
            LogCorrection(Prefix, StoredRecordBounds::BoundUndoCount(gameState.G_UndoCount));
            RefreshUndoText();
        };
        return GuardedLoad(
            Prefix, [] { return ClsGameCom::GameFiles().ReadUndoCount(); }, setUndoCount,
            [] { gameState.G_UndoCount = 10; }, [&setUndoCount] { setUndoCount(10); });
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

// The end of a game: its totals and ranking row, then its stored files removed (StoredGameEnd).
void ClsPlay::FileGamePlayInfoDelete() { StoredGameEnd::Store("ClsPlay::FileGamePlayInfoDelete="); }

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
