/*
 * Runs one game on BoardRules and carries its results into the save files and the GameState. Load
 * gathers the stored pieces or fresh defaults and starts the rules; it comes before any move.
 * Drop, Undo and Item each make a Turn and pass it to Process, which acts on its events in order.
 * Load and Process both end in Follow, which copies the current record and undo count from the
 * rules back to the GameState.
 */
#include "SimGame.h"

#include "platform/io/Files.h"
#include "rules/StoredGameEnd.h"
#include "state/ClsGameCom.h"
#include "state/GameState.h"
#include "state/GuardedLoad.h"
#include "state/GuardedSave.h"
#include "state/StoredRecordBounds.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

constexpr std::string_view RecordPrefix = "ClsPlay::FileGamePlayInfoLoad=";

std::array<std::int32_t, 4> StockOf(const GamePlayInfoS& totals) {
    return {totals.ItemUse1_, totals.ItemUse2_, totals.ItemUse3_, totals.ItemUse4_};
}

GamePlayInfoS FreshRecord(const GameState& gameState) {
    GamePlayInfoS record;
    record.NextValue1_ = -1;
    record.NextValue2_ = -1;
    SetItemUses(record, BoardRules::ItemUsesPerGame);
    // A game may not offer more uses than the player still owns: with a limit of 3 per game and 1
    // left in the totals, the record gets 1.
    for (int item = 1; item <= GamePlayInfoS::ItemKinds; ++item) {
        std::int32_t& uses = ItemUse(record, item);
        uses = std::min(uses, ItemUse(gameState.GamePlayTotal, item));
    }
    record.PlayRescueCount_ = std::vector<double>(static_cast<std::size_t>(BoardRules::TopLevel), 0.0);
    return record;
}

} // namespace

// files_ is built from the member dataDirectory_, already extended by "/Data". This relies on
// dataDirectory_ being declared before files_ in the class.
SimGame::SimGame(GameState& gameState, const std::string& dataDirectory, bool storeGames)
    : gameState_(gameState), dataDirectory_(dataDirectory + "/Data"), files_(dataDirectory_, ClsGameCom::SyncWrites),
      storeGames_(storeGames) {
    Files::CreateDirectories(dataDirectory_);
}

void SimGame::Load(bool readFiles) {
    ClsGameCom::UseDataFolder(gameState_, dataDirectory_);
    // Comes before FreshRecord and StockOf use the totals and before any stored file is read, so
    // that all of them see the state after a finished game end.
    ClsGameCom::FinishInterruptedGameEnd(gameState_);
    std::optional<BoardRules::BoardImage> image;
    GamePlayInfoS record = FreshRecord(gameState_);
    std::int32_t undoCount = BoardRules::UndosPerGame;
    std::optional<GameRandom> random;
    if (readFiles) {
        GuardedLoad(
            "ClsPlay::FileGamePlayDataLoad=", [this] { return files_.ReadBoardImage(); },
            [&image](BoardRules::BoardImage stored) { image = std::move(stored); }, [] {});
        const bool recordRead = GuardedLoad(
            RecordPrefix, [this] { return files_.ReadGamePlayCurr(); },
            [&record](GamePlayInfoS stored) {
                record = std::move(stored);
                // A missing list is created and a short one padded with zeros to TopLevel entries,
                // as in FreshRecord; a longer one keeps its length.
                auto& counts = record.PlayRescueCount_ ? *record.PlayRescueCount_ : record.PlayRescueCount_.emplace();
                counts.resize(std::max(counts.size(), static_cast<std::size_t>(BoardRules::TopLevel)), 0.0);
                LogCorrection(RecordPrefix, StoredRecordBounds::BoundGameRecord(record));
            },
            [this, &record] { record = FreshRecord(gameState_); });
        const bool undoRead =
            recordRead && GuardedLoad(
                              RecordPrefix, [this] { return files_.ReadUndoCount(); },
                              [&undoCount](std::int32_t stored) {
                                  undoCount = stored;
                                  LogCorrection(RecordPrefix, StoredRecordBounds::BoundUndoCount(undoCount));
                              },
                              [&undoCount] { undoCount = BoardRules::UndosPerGame; });
        // Record and undo count stand or fall together. If the record loads with score 50 but the
        // undo count does not, both return to their starting values instead of mixing two games.
        if (!undoRead) {
            record = FreshRecord(gameState_);
            undoCount = BoardRules::UndosPerGame;
        }
        if (record.Score_ > 2) {
            GuardedLoad(
                "ClsPlay::FileGameLogLoad=", [this] { return files_.ReadGameLog(); },
                [&](const GameLog& log) {
                    // The log is saved separately from the record, so the two can come from
                    // different moments. With 40 in the log and 44 in the record, random stays
                    // empty and the game goes on with a new seed; with equal scores the generator
                    // resumes from the logged seed and number of draws.
                    if (log.score == record.Score_) {
                        random.emplace();
                        random->Resume(log.seed, log.draws);
                    } else {
                        LogCorrection("ClsPlay::FileGameLogLoad=",
                                      "the game log belongs to another state of the game; a fresh seed");
                    }
                },
                [] {});
        }
    }
    rules_.SetStock(StockOf(gameState_.GamePlayTotal));
    rules_.SetCaptureStores(storeGames_);
    std::string failure;
    // NewGameSeed is called on every Load, even when a stored generator is resumed, so a source
    // that counts its calls advances each time. A failed start is logged and does not throw.
    if (!rules_.Start(image, record, undoCount, random, NewGameSeed(), &failure)) {
        LogCorrection("ClsPlay::PlayGameStart error=", failure);
    }
    Follow();
}

BoardRules::Turn SimGame::Drop(std::int32_t col, std::optional<std::int32_t> next, std::optional<std::int32_t> next2) {
    // The forced values must be set before the drop that uses them.
    rules_.ForceNext(next, next2);
    BoardRules::Turn turn = rules_.Drop(col);
    Process(turn);
    return turn;
}

BoardRules::Turn SimGame::Undo() {
    BoardRules::Turn turn = rules_.Undo();
    Process(turn);
    return turn;
}

BoardRules::Turn SimGame::Item(BoardRules::Item item, std::int32_t at, std::int32_t with) {
    BoardRules::Turn turn = rules_.UseItem(item, at, with);
    Process(turn);
    return turn;
}

// What the play scene does at the events that reach beyond the board: the files and the totals.
void SimGame::Process(const BoardRules::Turn& turn) {
    using Kind = BoardRules::Event::Kind;
    for (const BoardRules::Event& event : turn.events) {
        switch (event.kind) {
        case Kind::Stored:
            if (const BoardRules::StoredGame* stored = turn.Saved(event); storeGames_ && stored != nullptr) {
                const BoardRules::StoredGame& saved = *stored;
                // Store::Record skips the board image and Store::Board skips the record, undo
                // count and log; any other value writes all of them.
                if (event.store != BoardRules::Store::Record) {
                    GuardedSave(gameState_, "ClsPlay::FileGamePlayDataSave=", [&](const SaveFiles& files) {
                        files.WriteBoardImage(saved.image);
                    });
                }
                if (event.store != BoardRules::Store::Board) {
                    GuardedSave(gameState_, "ClsPlay::FileGamePlayInfoSave=", [&](const SaveFiles& files) {
                        files.WriteGamePlayCurr(saved.record);
                        files.WriteUndoCount(saved.undoCount);
                    });
                    GuardedSave(gameState_, "ClsPlay::FileGameLogSave=", [&](const SaveFiles& files) {
                        // The score goes into the log so that Load can tell whether log and record
                        // belong together.
                        files.WriteGameLog(
                            {rules_.Random().Seed(), rules_.Random().Draws(), saved.record.Score_, rules_.Moves()});
                    });
                }
            }
            break;
        case Kind::ItemSpent:
            // The rules received their own copy of the stock in Load; this call keeps the totals
            // in the GameState in step.
            gameState_.SpendItemUse(static_cast<int>(event.item));
            // Only Shake writes the totals file at once. For other items the change is in memory
            // alone at this point.
            if (event.item == BoardRules::Item::Shake) {
                ClsGameCom::FileGamePlayTotalSave(gameState_);
            }
            break;
        case Kind::Restored:
            ClsGameCom::FileGamePlayTotalSave(gameState_);
            break;
        case Kind::GameOver:
            // Store is given only the GameState, so the final record and undo count must be put
            // there first. Follow runs after the loop, and until then the GameState still holds
            // the values from before this turn.
            gameState_.GamePlayCurr = turn.Saved(event)->record;
            gameState_.G_UndoCount = turn.Saved(event)->undoCount;
            StoredGameEnd::Store(gameState_, "ClsPlay::FileGamePlayInfoDelete=");
            break;
        default:
            break;
        }
    }
    Follow();
}

void SimGame::Follow() {
    gameState_.GamePlayCurr = rules_.Record();
    gameState_.G_UndoCount = rules_.UndoCount();
}
