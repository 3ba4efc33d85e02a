#pragma once
// The board rules as a plain value: the positions and the piece pool, the coming animals, the
// game record and its counters, the four items and their stock, the one-step undo, the game's
// random source and the game-over test. No engine, clock or scene: Drop, UseItem and Undo run a
// whole move at once and return it as an ordered list of events, which the play screen animates
// with its waits and sounds and the simulator counts. A refused move says why.
//
// The state is kept exactly as the game stores it (positions, their board image and the pool
// indexes of the pieces), so the board image and game record it gives are the bytes the game
// writes. The pauses of a turn (the frame after a fall, the slide, the 0.1 s between passes)
// are events too: they are where the rules let the screen catch up.

#include "rules/GameRandom.h"
#include "state/BoardModel.h"
#include "state/GameLog.h"
#include "state/GamePlayInfoS.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class BoardRules : public ClsPlayModel {
public:
    using GameRecord = GamePlayInfoS;
    using BoardImage = std::vector<std::optional<BeadCellData>>;

    // Raised whenever a rule changes what a seed and moves give (replays name it).
    static constexpr int RulesVersion = 1;
    static constexpr std::int32_t Columns = 5;
    static constexpr std::int32_t Rows = 7;
    static constexpr std::int32_t TopLevel = 23; // the number of animal kinds
    static constexpr std::int32_t AnimalUpLevel = 12;
    static constexpr std::int32_t TurnLoopBound = 50;
    static constexpr std::int32_t UndosPerGame = 10;
    static constexpr std::int32_t ItemUsesPerGame = 4;

    enum class Item : std::int32_t { Shake = 1, Up = 2, Down = 3, Exchange = 4 };

    // Where a turn lets the screen catch up: one frame after the fall starts, the 0.3 s slide,
    // 0.1 s after each merge or fall pass, 0.5 s of the item badge before its value changes.
    enum class Pause : std::uint8_t { Frame, Slide, Pass, Badge };

    // What the game stores at an event of kind Stored.
    enum class Store : std::uint8_t { Board, Record, Both };

    // The game as it is stored at one moment: what a Stored or GameOver event hands the screen.
    struct StoredGame {
        BoardImage image;
        GameRecord record;
        std::int32_t undoCount = UndosPerGame;
        friend bool operator==(const StoredGame&, const StoredGame&) = default;
    };

    // The pieces a merge absorbed (below, left, right, above: at most four), held in the event.
    class Cells {
    public:
        void Add(std::int32_t piece) { cells_[count_++] = static_cast<std::int8_t>(piece); }
        std::size_t size() const { return count_; }
        bool empty() const { return count_ == 0; }
        std::int32_t operator[](std::size_t i) const { return cells_[i]; }
        friend bool operator==(const Cells&, const Cells&) = default;

    private:
        std::array<std::int8_t, 4> cells_{};
        std::uint8_t count_ = 0;
    };

    // One step of a move; a plain value (a move's events are copied and kept by the screen).
    struct Event {
        enum class Kind : std::uint8_t {
            Entered,           // piece takes `value` above column `column` (a drop)
            Fell,              // piece slides onto `position`
            Paused,            // `pause`
            NextChanged,       // the coming animals are now `value` and `value2`
            Removed,           // piece leaves the board (absorbed, or a rescued animal)
            Merged,            // piece absorbed the pieces `with` and is now level `value`
            Scored,            // the score rose by `score` at piece `piece`; `rescued` of the top kind
            Rescued,           // one more animal of kind `value` (the gallery counts it)
            Unlocked,          // the first animal of kind `value` in this game
            Upgraded,          // piece on `position` raised to `value` by the upgrade above level 12
            Badge,             // the item badge of `item` (Up or Down) on `piece`
            ValueSet,          // an item set piece `piece` on `position` to `value`
            NextSet,           // the next-animal change: the coming animals are `value`, `value2`
            ItemSpent,         // one use of `item` from the game and from the stock
            SnapshotDiscarded, // the undo snapshot is gone (the undo button hides)
            Restored,          // the undo laid out the snapshot (board, coming animals, counters)
            UndoSpent,         // one undo of the game's allowance
            Stored,            // the game is stored now: `store` of the turn's Saved(event)
            GameOver,          // the game ended with the turn's Saved(event).record; the board is empty again
        };
        explicit Event(Kind what) : kind(what) {}
        Kind kind;
        bool rescued = false;
        Pause pause = Pause::Frame;
        Store store = Store::Both;
        Item item = Item::Shake;
        std::int32_t piece = -1;
        std::int32_t position = -1;
        std::int32_t column = -1;
        std::int32_t value = 0;
        std::int32_t value2 = 0;
        Cells with;
        double score = 0;
        // Which of the turn's stored games this Stored or GameOver event holds (-1: none kept).
        std::int32_t savedIndex = -1;
        friend bool operator==(const Event&, const Event&) = default;
    };

    enum class Refusal {
        None,
        GameOver,      // the game has ended; only a new game takes moves
        NoColumn,      // no such column
        ColumnFull,    // the column has no free position (the undo snapshot is taken anew)
        NoItemLeft,    // the item's game counter or stock is 0
        NoAnimal,      // the item's position is outside the board or holds no animal
        NotANeighbour, // the exchange's second animal is no neighbour of the first
        NoUndoLeft,    // the game's undos are spent
        NoSnapshot,    // nothing to take back (one undo is spent all the same)
    };

    // A move's outcome. A turn may be filled again by the next move (the overloads that take one):
    // its buffers are kept, so a caller that plays many moves allocates nothing per move.
    struct Turn {
        Refusal refused = Refusal::None;
        std::vector<Event> events;
        // The move ran the upgrade above level 12 after its turn (even one that found no animal
        // to raise): the screen spends that step's frame too.
        bool upgradeStep = false;
        explicit operator bool() const { return refused == Refusal::None; }
        // The game as stored at a Stored or GameOver event of this turn; null when the rules
        // keep no stored games (SetCaptureStores) or for any other event.
        const StoredGame* Saved(const Event& event) const {
            return event.savedIndex >= 0 && static_cast<std::size_t>(event.savedIndex) < savedCount_
                       ? &saved_[static_cast<std::size_t>(event.savedIndex)]
                       : nullptr;
        }
        // Empties the turn for the next move, keeping its storage.
        void Clear() {
            refused = Refusal::None;
            events.clear();
            upgradeStep = false;
            savedCount_ = 0;
        }

    private:
        friend class BoardRules;
        // Slots past savedCount_ are left from earlier moves, reused by the next stores.
        std::vector<StoredGame> saved_;
        std::size_t savedCount_ = 0;
    };

    // One move as the game's move log holds it.
    using Move = GameLog::Move;

    // A board as the play scene builds it, before any game: every position free, no game.
    BoardRules();

    // --- starting
    // The item stock the game counters are limited by (GamePlayTotal's four counters).
    void SetStock(const std::array<std::int32_t, 4>& stock) { stock_ = stock; }
    const std::array<std::int32_t, 4>& Stock() const { return stock_; }
    // A new game from `seed`: empty board, fresh record, 10 undos, both coming animals drawn.
    void StartNewGame(std::uint64_t seed);
    // Continues a stored game (score above 2). False when the image cannot be laid out: the
    // board then holds the entries before the failing one, as the screen does, and `failure`
    // says why. `random` restores the game's draws; without it the game goes on from a fresh
    // `freshSeed`.
    bool ContinueGame(const BoardImage& image, const GameRecord& record, std::int32_t undoCount,
                      std::optional<GameRandom> random, std::uint64_t freshSeed, std::string* failure = nullptr);
    // The start of the play scene: continues the stored game when its score is above 2 and its
    // image was read, otherwise starts a new one.
    bool Start(const std::optional<BoardImage>& image, const GameRecord& record, std::int32_t undoCount,
               std::optional<GameRandom> random, std::uint64_t freshSeed, std::string* failure = nullptr);

    // Why stored image entry `index` cannot be laid out, "" when it can: an empty entry, or a
    // piece beyond the board or the pool (`placed` has one flag per pool piece, set for those
    // laid out before), named a second time, pointing elsewhere, not occupied or of no level.
    static std::string EntryFault(std::int32_t index, const std::optional<BeadCellData>& entry,
                                  const std::vector<bool>& placed);

    // --- moves
    // Each move comes in two forms: one returns a new turn, the other fills `turn` (emptied
    // first) and is the one for callers that play many moves.
    Turn Drop(std::int32_t column);
    void Drop(std::int32_t column, Turn& turn);
    // Up and Down act on `at`; Exchange swaps `at` with its neighbour `with`; Shake takes neither.
    Turn UseItem(Item item, std::int32_t at = -1, std::int32_t with = -1);
    void UseItem(Item item, std::int32_t at, std::int32_t with, Turn& turn);
    Turn Undo();
    void Undo(Turn& turn);
    // Applies one logged move.
    Turn Apply(const Move& move);
    void Apply(const Move& move, Turn& turn);

    // --- reading the board
    bool IsOver() const { return state_ == PlayState::IsEnd; }
    PlayState State() const { return state_; }
    const BoardImage& Image() const { return image_; }
    const GameRecord& Record() const { return game_; }
    std::int32_t UndoCount() const { return undoCount_; }
    bool HasUndoSnapshot() const { return snapshot_.Score_ >= 1.0; }
    const GameRandom& Random() const { return random_; }
    // The game's random source itself (tests reseed it to choose the draws).
    GameRandom& Random() { return random_; }
    const std::vector<Move>& Moves() const { return moves_; }
    // The moves of a continued game before this run (from its game log); later moves follow them.
    void ResumeMoves(std::vector<Move> earlier) { moves_ = std::move(earlier); }
    // The undo snapshot: the game record (score -1 when there is none) and the board image.
    const GameRecord& SnapshotRecord() const { return snapshot_; }
    const BoardImage& SnapshotImage() const { return snapshotImage_; }
    // The level on a position, -1 when it holds no animal.
    std::int32_t LevelAt(std::int32_t col, std::int32_t row) const;
    bool ColumnHasRoom(std::int32_t col) const;
    bool BoardHasRoom() const;
    // The value of the topmost animal of a column, -1 for an empty column.
    std::int32_t TopOfColumn(std::int32_t col) const;
    // The board image, game record and undo count as the game would store them now.
    StoredGame Stored() const { return {image_, game_, undoCount_}; }

    // The broken invariants of a settled board, one line each (none on a sound board): positions,
    // their image entries and the pool agree, and the rescued total is the sum of the counts.
    std::vector<std::string> Violations() const;

    // The coming animals may be set by hand (the simulator's forced draws); no draw is made.
    void ForceNext(std::optional<std::int32_t> next1, std::optional<std::int32_t> next2);

    // The level a newly drawn animal gets at the game's highest level (one draw).
    std::int32_t DrawNextValue() { return DrawNextValueFor(game_.MaxValue_); }
    // The same at the highest level `maxValue`.
    std::int32_t DrawNextValueFor(std::int32_t maxValue);
    // The next-animal change's pick: the top animal of a column that holds one, each such column
    // equally likely (one draw), 1 on an empty board.
    std::int32_t DrawShakeValue();
    // The undos left may be set by hand, like the coming animals.
    void ForceUndoCount(std::int32_t undoCount) { undoCount_ = undoCount; }
    // The lowest level of the upgrade above level 12.
    std::int32_t AnimalUpValue() const { return AnimalUpValueFor(game_.MaxValue_); }

    // The rules' formulas, shared with the play scene:
    // the levels a new animal is drawn from at the game's highest level `maxValue`,
    static std::pair<std::int32_t, std::int32_t> NextValueRange(std::int32_t maxValue);
    // the levels the upgrade above level 12 raises (those up to this one),
    static std::int32_t AnimalUpValueFor(std::int32_t maxValue);
    // the score of one level in a merge: 2^level for 1..29, otherwise 1;
    static double ScoreOf(std::int32_t level);
    // the score rule of one merge step: `count` (1 to 4) animals of the levels `level`,
    // `level` + 1, ... are scored and counted by kind, and the rescued total rises by `count`
    // (only the total for another count). Returns the score gained.
    static double ScoreMerge(GameRecord& record, std::int32_t level, std::int32_t count);
    // whether a piece of `level` that absorbs `count` neighbours passes the top animal (and is
    // rescued off the board as the top kind) instead of growing to `level` + `count`;
    static bool PassesTop(std::int32_t level, std::int32_t count) { return level + count > TopLevel; }
    // the game's highest level after a piece grew to `level`; true when that first passes
    // AnimalUpLevel in a merge, which starts the upgrade after the turn.
    static bool RaiseHighest(GameRecord& record, std::int32_t level);

    // Stored events carry a copy of the stored game; the simulator's fast play does without.
    void SetCaptureStores(bool capture) { captureStores_ = capture; }
    // Without events a move reports only its refusal, Stored and GameOver (statistics need no
    // more); the rules run the same.
    void SetRecordEvents(bool record) { recordEvents_ = record; }

private:
    struct Position {
        std::int32_t aidx = -1;
        std::int32_t value = 0;
        double score = 0;
        CellState state = CellState::EMPTY;
    };
    struct Piece {
        std::int32_t bidx = -1;
        std::int32_t value = 0;
        CellState state = CellState::EMPTY;
    };
    struct Moved {
        std::int32_t idx;
        std::int32_t col;
        std::int32_t row;
    };
    struct Merge {
        std::int32_t base;
        std::array<std::int32_t, 4> same; // below, left, right, above: the first `count`
        std::int32_t count;
    };

    Position& At(std::int32_t col, std::int32_t row) { return positions_[Index(col, row)]; }
    const Position& At(std::int32_t col, std::int32_t row) const { return positions_[Index(col, row)]; }
    static std::size_t Index(std::int32_t col, std::int32_t row) {
        return (static_cast<std::size_t>(row) * Columns) + static_cast<std::size_t>(col);
    }
    void Build();
    static BeadCellData EntryOf(std::int32_t index, const Position& position);
    void Mirror(std::int32_t index);
    void ResetPosition(std::int32_t index);
    void ResetPieces();
    void ResetGame();
    void FreshRecord();

    // The new last event of the turn, to be filled in place; null when the event is not
    // recorded (SetRecordEvents).
    Event* Emit(Turn& turn, Event::Kind kind) const {
        if (!recordEvents_ && kind != Event::Kind::GameOver && (kind != Event::Kind::Stored || !captureStores_)) {
            return nullptr;
        }
        return &turn.events.emplace_back(kind);
    }
    // The game as stored now, kept in the turn; its index for the event.
    std::int32_t Save(Turn& turn) const;
    void Wait(Turn& turn, Pause pause) const;
    void EmitStore(Turn& turn, Store store) const;
    void EmitGameOver(Turn& turn);
    void TakeSnapshot();
    void DiscardSnapshot(Turn& turn);
    void AdvanceNext(bool isNew);
    void EmitNext(Turn& turn) const;

    void Resolve(Turn& turn);
    void FallInto(Turn& turn, std::int32_t col, std::int32_t row, std::int32_t piece, std::size_t entry);
    void FindFalls(Turn& turn);
    void FindMerges();
    void FindMergeOf(std::size_t entry);
    void ApplyMerges(Turn& turn);
    void MergeInto(Turn& turn, std::int32_t piece, std::int32_t count);
    void RemovePiece(Turn& turn, std::int32_t piece);
    void CountRescue(Turn& turn, std::int32_t level, std::int32_t count);
    void UpgradeTurn(Turn& turn);
    void SetItemValue(Turn& turn, std::int32_t position, std::int32_t value);

    void UseStep(Turn& turn, Item item, std::int32_t at, std::int32_t step);
    void UseExchange(Turn& turn, std::int32_t at, std::int32_t with);
    void UseShake(Turn& turn);
    bool CanUse(Item item) const;
    void Spend(Turn& turn, Item item);

    // Keeps occupied_ in step with a position's state.
    void SetState(std::int32_t index, CellState state);
    static constexpr std::uint32_t FullColumn = (1U << Rows) - 1U;

    std::vector<Position> positions_;
    // Per column, bit r set where row r is not free: the quick answer to "room?" and "gaps?".
    std::array<std::uint32_t, Columns> occupied_{};
    std::vector<Piece> pieces_;
    // Bit a set while piece a is idle in the pool.
    static constexpr std::uint64_t AllPieces = (std::uint64_t{1} << (Columns * Rows)) - 1U;
    std::uint64_t idlePieces_ = AllPieces;
    BoardImage image_;
    // Bit i set while image entry i differs from the undo snapshot's (or may): what the next
    // snapshot copies.
    static constexpr std::uint64_t AllEntries = AllPieces;
    std::uint64_t imageChanged_ = AllEntries;
    GameRecord game_;
    std::int32_t undoCount_ = UndosPerGame;
    GameRecord snapshot_;
    BoardImage snapshotImage_;
    std::vector<Moved> moved_;
    std::vector<Merge> merges_;
    PlayState state_ = PlayState::IsEnd;
    bool upgradeDue_ = false;
    bool addNext_ = false;
    std::array<std::int32_t, 4> stock_ = {99, 99, 99, 99};
    GameRandom random_;
    std::vector<Move> moves_;
    bool captureStores_ = true;
    bool recordEvents_ = true;
};
