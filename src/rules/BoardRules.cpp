// BoardRules: the rules of a game, step for step in the order the play screen shows them. A
// position keeps its own fields and writes them into its board image entry whenever one of them
// changes (Mirror); the image is what the game stores, so the two may differ where the game's
// do (a continued game's free positions, an upgrade's cleared levels).

#include "rules/BoardRules.h"

#include "state/LogMgr.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <utility>

namespace {

constexpr std::int32_t Positions = BoardRules::Columns * BoardRules::Rows;

// Column 0 lies at x = -400 and column 2 at 0; row 0 is the floor at y = -705, and neighbours are
// 200 apart.
float PointX(std::int32_t col) { return static_cast<float>(-400 + 200 * col); }
float PointY(std::int32_t row) { return static_cast<float>(-705 + 200 * row); }

} // namespace

BoardRules::BoardRules() {
    Build();
    FreshRecord();
    snapshot_ = game_;
    // Each entry gets a free-position record instead of staying nullopt, because Undo reads every
    // entry with value(), which throws on an empty one.
    snapshotImage_.resize(static_cast<std::size_t>(Positions));
    for (std::int32_t i = 0; i < Positions; ++i) {
        snapshotImage_[static_cast<std::size_t>(i)] = BeadCellData(i, -1, 0, -1, -1, -1, -1, 0, CellState::EMPTY);
    }
}

// --- state helpers

// The board as the play scene builds it: every position free with level 0 and score 0, every
// piece idle with level 0.
void BoardRules::Build() {
    positions_.assign(static_cast<std::size_t>(Positions), Position{});
    occupied_.fill(0);
    pieces_.assign(static_cast<std::size_t>(Positions), Piece{});
    idlePieces_ = AllPieces;
    // The image gets its full length before the loop, since Mirror writes by index without a range
    // check.
    image_.assign(static_cast<std::size_t>(Positions), std::nullopt);
    imageChanged_ = AllEntries;
    for (std::int32_t i = 0; i < Positions; ++i) {
        Mirror(i);
    }
    moved_.clear();
    merges_.clear();
}

// Column, row and screen point are worked out from the index alone (index = row * Columns + col),
// so an entry cannot disagree with its own slot.
BoardRules::BeadCellData BoardRules::EntryOf(std::int32_t index, const Position& position) {
    const std::int32_t col = index % Columns;
    const std::int32_t row = index / Columns;
    return {index, position.aidx, position.value, col, row, PointX(col), PointY(row), position.score, position.state};
}

// Keeps the column's occupancy word in step with the state: the bit of a row is set for every
// state but EMPTY, so row 2 is the bit worth 4. FallInto, FindFalls and the room checks read these
// words, not the positions; a state changed without this call would let a piece fall into a taken
// place. The image is not touched, so callers that change the board follow with Mirror.
void BoardRules::SetState(std::int32_t index, CellState state) {
    positions_[static_cast<std::size_t>(index)].state = state;
    const std::uint32_t bit = 1U << static_cast<std::uint32_t>(index / Columns);
    std::uint32_t& column = occupied_[static_cast<std::size_t>(index % Columns)];
    column = state == CellState::EMPTY ? (column & ~bit) : (column | bit);
}

void BoardRules::Mirror(std::int32_t index) {
    image_[static_cast<std::size_t>(index)] = EntryOf(index, positions_[static_cast<std::size_t>(index)]);
    // TakeSnapshot copies just the entries marked in this word, so an image write that skips the
    // mark would leave an old entry in the undo snapshot.
    imageChanged_ |= std::uint64_t{1} << static_cast<std::uint32_t>(index);
}

// Frees a position with -1 for piece, level and score, where Build leaves level 0. An index
// outside the board is ignored. The piece that stood here keeps its own fields, so the caller has
// to move it or reset it as well.
void BoardRules::ResetPosition(std::int32_t index) {
    if (index < 0 || index >= Positions) {
        return;
    }
    positions_[static_cast<std::size_t>(index)] = {-1, -1, -1, CellState::EMPTY};
    SetState(index, CellState::EMPTY);
    Mirror(index);
}

// A `bidx` of -1 is what ApplyMerges and Violations read as "off the board"; the idle mask changes
// together with it so that Drop can hand out every piece again.
void BoardRules::ResetPieces() {
    for (Piece& piece : pieces_) {
        piece = {-1, -1, CellState::EMPTY};
    }
    idlePieces_ = AllPieces;
}

// The -1 in both next values makes AdvanceNext draw them, as it takes over only values above 0.
// The counts hold one zero per kind, level 1 at index 0.
void BoardRules::FreshRecord() {
    game_ = GameRecord{};
    game_.NextValue1_ = -1;
    game_.NextValue2_ = -1;
    SetItemUses(game_, ItemUsesPerGame);
    game_.PlayRescueCount_ = std::vector<double>(static_cast<std::size_t>(TopLevel), 0.0);
}

// Empties the board and the record for the next game; the state stays as it is.
void BoardRules::ResetGame() {
    moved_.clear();
    merges_.clear();
    image_.assign(static_cast<std::size_t>(Positions), std::nullopt);
    imageChanged_ = AllEntries;
    FreshRecord();
    // A game never starts with more uses than the stock holds: with an allowance of 3 and a stock
    // of 1, it starts with 1. FreshRecord has to run first, because it sets the full allowance
    // that is cut down here.
    for (int item = 1; item <= GamePlayInfoS::ItemKinds; ++item) {
        std::int32_t& uses = ItemUse(game_, item);
        uses = std::min(uses, stock_[static_cast<std::size_t>(item - 1)]);
    }
    for (std::int32_t col = 0; col < Columns; ++col) {
        for (std::int32_t row = 0; row < Rows; ++row) {
            ResetPosition(row * Columns + col);
        }
    }
    undoCount_ = UndosPerGame;
    ResetPieces();
}

// The rules themselves never wait. A pause is just an entry in the event list for whoever shows
// the turn, so it is left out when events are not recorded.
void BoardRules::Wait(Turn& turn, Pause pause) const {
    if (!recordEvents_) {
        return;
    }
    if (Event* event = Emit(turn, Event::Kind::Paused)) {
        event->pause = pause;
    }
}

void BoardRules::EmitStore(Turn& turn, Store store) const {
    if (!recordEvents_ && !captureStores_) {
        return;
    }
    // The copy is made at this point because later steps of the same turn go on changing the
    // board. The event refers to it by its index in `saved_`, or by -1 when stores are not
    // captured.
    const std::int32_t saved = captureStores_ ? Save(turn) : -1;
    if (Event* event = Emit(turn, Event::Kind::Stored)) {
        event->store = store;
        event->savedIndex = saved;
    }
}

// Copies into a slot an earlier move left, so that a turn filled again allocates nothing.
std::int32_t BoardRules::Save(Turn& turn) const {
    if (turn.savedCount_ == turn.saved_.size()) {
        turn.saved_.push_back(Stored());
    } else {
        StoredGame& slot = turn.saved_[turn.savedCount_];
        slot.image = image_;
        slot.record = game_;
        slot.undoCount = undoCount_;
    }
    // `savedCount_` counts the slots this turn has filled and may be smaller than `saved_`, which
    // keeps old slots for reuse. The first save of a turn returns 0 and leaves the count at 1.
    return static_cast<std::int32_t>(turn.savedCount_++);
}

// The finished game is copied and its score put into the event before ResetGame wipes both.
// Afterwards the board is empty and the record fresh, but the state stays IsEnd, so Drop, UseItem
// and Undo refuse until a game is started.
void BoardRules::EmitGameOver(Turn& turn) {
    state_ = PlayState::IsEnd;
    const std::int32_t saved = Save(turn);
    if (Event* event = Emit(turn, Event::Kind::GameOver)) {
        event->score = game_.Score_;
        event->savedIndex = saved;
    }
    ResetGame();
}

// Every image entry is filled once a game has started, so the copy is whole. Only the entries
// changed since the last snapshot are copied: a drop changes a few of the 35.
void BoardRules::TakeSnapshot() {
    snapshot_ = game_;
    if (snapshotImage_.size() != image_.size()) {
        snapshotImage_ = image_;
    } else {
        // Each round handles the lowest set bit and then clears it: with bits 2 and 4 set, entries
        // 2 and 4 are copied and the loop ends.
        for (std::uint64_t changed = imageChanged_; changed != 0; changed &= changed - 1) {
            const auto i = static_cast<std::size_t>(std::countr_zero(changed));
            snapshotImage_[i] = image_[i];
        }
    }
    // From here on the word marks the differences from this snapshot. The copy above is complete
    // only as long as nothing else clears it while the two images differ.
    imageChanged_ = 0;
}

void BoardRules::DiscardSnapshot(Turn& turn) {
    // Just the score of the snapshot is overwritten, with a value no played game has. The snapshot
    // image and `imageChanged_` still belong together, so the next TakeSnapshot can go on copying
    // only the differences.
    snapshot_.Score_ = -1.0;
    Emit(turn, Event::Kind::SnapshotDiscarded);
}

// --- reading

std::int32_t BoardRules::LevelAt(std::int32_t col, std::int32_t row) const {
    if (col < 0 || col >= Columns || row < 0 || row >= Rows) {
        return -1;
    }
    const Position& position = At(col, row);
    // The piece number decides, not the level, because a free position may hold level 0 or -1.
    // Callers get -1 both for a free place and for one outside the board.
    return position.aidx >= 0 ? position.value : -1;
}

bool BoardRules::ColumnHasRoom(std::int32_t col) const {
    // The column is not range-checked; Drop refuses a wrong one before it asks.
    return occupied_[static_cast<std::size_t>(col)] != FullColumn;
}

bool BoardRules::BoardHasRoom() const {
    for (const std::uint32_t column : occupied_) {
        if (column != FullColumn) {
            return true;
        }
    }
    return false;
}

// Searches from the top row down and gives the level of the first occupied position, or -1 for an
// empty column.
std::int32_t BoardRules::TopOfColumn(std::int32_t col) const {
    for (std::int32_t row = Rows - 1; row >= 0; --row) {
        if (At(col, row).state == CellState::ACT) {
            return At(col, row).value;
        }
    }
    return -1;
}

// Compares the records that describe the same board several times over: positions, occupancy
// words, pieces with their idle mask, and the image. An empty list means they agree. It is meant
// for the time between turns, since a piece reserved by Drop but not yet fallen would be reported.
// It changes nothing.
std::vector<std::string> BoardRules::Violations() const {
    std::vector<std::string> out;
    const auto at = [](std::size_t i) { return "position " + std::to_string(i) + ": "; };
    if (image_.size() != positions_.size()) {
        out.push_back("the board image has " + std::to_string(image_.size()) + " entries");
    }
    // Counts how many pieces claim each position. An occupied one needs exactly 1 and a free one
    // 0, which also finds two pieces that claim the same place; the position's own link names just
    // one of them.
    std::vector<int> standing(positions_.size(), 0);
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        const bool taken = ((occupied_[i % Columns] >> (i / Columns)) & 1U) != 0;
        if (taken != (positions_[i].state != CellState::EMPTY)) {
            out.push_back(at(i) + "its column's occupancy disagrees with its state");
        }
    }
    for (std::size_t a = 0; a < pieces_.size(); ++a) {
        const Piece& piece = pieces_[a];
        if (((idlePieces_ >> a) & 1U) != static_cast<std::uint64_t>(piece.state == CellState::EMPTY)) {
            out.push_back("piece " + std::to_string(a) + ": the pool's idle mark disagrees with its state");
        }
        if (piece.state == CellState::EMPTY) {
            if (piece.bidx != -1) {
                out.push_back("idle piece " + std::to_string(a) + " stands on position " + std::to_string(piece.bidx));
            }
        } else if (piece.state != CellState::ACT) {
            out.push_back("piece " + std::to_string(a) + " is still reserved after the turn");
        } else if (piece.bidx < 0 || piece.bidx >= Positions) {
            out.push_back("piece " + std::to_string(a) + " is on the board without a position");
        } else {
            standing[static_cast<std::size_t>(piece.bidx)] += 1;
        }
    }
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        const Position& position = positions_[i];
        const bool occupied = position.state == CellState::ACT;
        if (occupied) {
            if (position.aidx < 0 || static_cast<std::size_t>(position.aidx) >= pieces_.size()) {
                out.push_back(at(i) + "occupied by piece " + std::to_string(position.aidx) + " outside the pool");
            } else {
                const Piece& piece = pieces_[static_cast<std::size_t>(position.aidx)];
                if (piece.bidx != static_cast<std::int32_t>(i) || piece.state != CellState::ACT) {
                    out.push_back(at(i) + "piece " + std::to_string(position.aidx) + " does not point back to it");
                }
                if (piece.value != position.value) {
                    out.push_back(at(i) + "level " + std::to_string(position.value) + " but piece level " +
                                  std::to_string(piece.value));
                }
            }
            if (standing[i] != 1) {
                out.push_back(at(i) + std::to_string(standing[i]) + " pieces stand on it");
            }
        } else if (position.aidx != -1 || standing[i] != 0) {
            out.push_back(at(i) + "free but a piece is named or stands on it");
        }
        if (i >= image_.size()) {
            continue;
        }
        // Levels are compared on occupied positions only. A free position may differ from its
        // entry: after ContinueGame it holds level 0 while the stored entry may say -1.
        const std::optional<BeadCellData>& entry = image_[i];
        if (!entry) {
            out.push_back(at(i) + "its image entry is empty");
        } else if (entry->BeadCellidx_ != static_cast<std::int32_t>(i) || entry->Aidx_ != position.aidx ||
                   entry->state_ != position.state) {
            out.push_back(at(i) + "image entry disagrees on index, piece or state");
        } else if (occupied && entry->Value_ != position.value) {
            out.push_back(at(i) + "image entry disagrees on level");
        }
    }
    const double sum = game_.PlayRescueCount_
                           ? std::accumulate(game_.PlayRescueCount_->begin(), game_.PlayRescueCount_->end(), 0.0)
                           : 0.0;
    // Both numbers are doubles, so they are compared with a small tolerance.
    if (std::fabs(sum - game_.RescueTot_) > 1e-6) {
        out.push_back("rescued total " + std::to_string(game_.RescueTot_) + " is not the sum of the counts " +
                      std::to_string(sum));
    }
    return out;
}

// Two to the power of the level, so level 3 gives 8 and level 10 gives 1024. Levels outside 1 to
// 29 give 1.
double BoardRules::ScoreOf(std::int32_t level) { return level >= 1 && level <= 29 ? std::ldexp(1.0, level) : 1; }

// The highest level that UpgradeTurn still lifts: 1 when the game's highest is 14, 2 at 15 and 11
// at 24. Outside 14 to 24 it is 1.
std::int32_t BoardRules::AnimalUpValueFor(std::int32_t maxValue) {
    return (maxValue >= 14 && maxValue <= 24) ? maxValue - 13 : 1;
}

// The lowest and highest level a coming animal may have. From 14 to 24 the low end is one above
// AnimalUpValueFor: at 15, levels 1 and 2 are lifted to 3 and draws run from 3 to 11. Changing one
// of the two functions alone would bring in animals the upgrade has just cleared away, or leave a
// gap.
std::pair<std::int32_t, std::int32_t> BoardRules::NextValueRange(std::int32_t maxValue) {
    if (maxValue >= 14 && maxValue <= 24) {
        return {maxValue - 12, maxValue - 4};
    }
    switch (maxValue) {
    case 9:
    case 10:
        return {1, 6};
    case 11:
        return {1, 7};
    case 12:
        return {1, 8};
    case 13:
        return {1, 9};
    default:
        return {1, 5}; // 0 to 8, and 25 or more
    }
}

// Each draw moves `random_` on. A game repeated from its seed gives the same animals only if the
// draws happen in the same number and order, so an added or moved draw changes all that follow.
std::int32_t BoardRules::DrawNextValueFor(std::int32_t maxValue) {
    const auto [low, high] = NextValueRange(maxValue);
    return random_.Range(low, high);
}

// A value left out stays as it is. The change is not entered in `moves_`, so a game repeated from
// its seed and moves will not show the forced animals.
void BoardRules::ForceNext(std::optional<std::int32_t> next1, std::optional<std::int32_t> next2) {
    if (next1) {
        game_.NextValue1_ = *next1;
    }
    if (next2) {
        game_.NextValue2_ = *next2;
    }
}

// The animal after next moves up (a new game draws both); a fresh one is drawn behind it.
void BoardRules::AdvanceNext(bool isNew) {
    // With 3 and 5 coming, `isNew` gives 5 and a fresh draw, while without it both stay. After
    // FreshRecord both are -1, so a new game draws two. With `isNew` false just the missing values
    // are drawn, which is how ContinueGame completes a stored record.
    const std::int32_t source = isNew ? game_.NextValue2_ : game_.NextValue1_;
    game_.NextValue1_ = source > 0 ? source : DrawNextValue();
    game_.NextValue2_ = (isNew || game_.NextValue2_ <= 0) ? DrawNextValue() : game_.NextValue2_;
}

void BoardRules::EmitNext(Turn& turn) const {
    if (Event* event = Emit(turn, Event::Kind::NextChanged)) {
        event->value = game_.NextValue1_;
        event->value2 = game_.NextValue2_;
    }
}

// --- starting

void BoardRules::StartNewGame(std::uint64_t seed) {
    // The order matters: the seed has to be set before AdvanceNext makes the first two draws, and
    // ResetGame has to clear the record before them, as the draw range depends on the highest
    // level. ResetGame leaves the state alone, so it is set here.
    random_.Reseed(seed);
    state_ = PlayState::IsPlay;
    moves_.clear();
    ResetGame();
    AdvanceNext(true);
}

bool BoardRules::Start(const std::optional<BoardImage>& image, const GameRecord& record, std::int32_t undoCount,
                       std::optional<GameRandom> random, std::uint64_t freshSeed, std::string* failure) {
    // A score of 2 is what one merge of two level 1 animals gives. Up to that, the stored game is
    // dropped for a new one from `freshSeed`, and neither `image` nor `random` is used.
    if (record.Score_ <= 2) {
        undoCount_ = undoCount;
        StartNewGame(freshSeed);
        return true;
    }
    if (!image) {
        // A record that outlived its board image: play goes on from the empty board as built.
        Build();
        moves_.clear();
        game_ = record;
        undoCount_ = undoCount;
        random_ = random.value_or(GameRandom(freshSeed));
        state_ = PlayState::IsPlay;
        if (failure != nullptr) {
            *failure = "no stored board image to lay out";
        }
        // The state is IsPlay all the same: false says that the stored board could not be laid
        // out, not that there is no game.
        return false;
    }
    return ContinueGame(*image, record, undoCount, random, freshSeed, failure);
}

// Lays the stored entries out one by one on a newly built board and stops at the first one with a
// fault. The animals placed up to there stay, the rest of the board is free, and the game can be
// played; the false result and `failure` report the loss.
bool BoardRules::ContinueGame(const BoardImage& image, const GameRecord& record, std::int32_t undoCount,
                              std::optional<GameRandom> random, std::uint64_t freshSeed, std::string* failure) {
    Build();
    moves_.clear();
    game_ = record;
    undoCount_ = undoCount;
    // A stored generator continues its sequence. Without one, the animals to come are drawn from
    // `freshSeed`.
    random_ = random.value_or(GameRandom(freshSeed));
    state_ = PlayState::IsPlay;
    image_ = image;
    imageChanged_ = AllEntries;
    std::vector<bool> placed(pieces_.size(), false);
    // The larger of the two lengths is walked, so that a short image is reported at its first
    // missing entry and a long one is still searched for pieces beyond the board.
    const auto count = std::max(static_cast<std::int32_t>(image_.size()), Positions);
    auto fail = [&](std::int32_t from, const std::string& why) {
        image_.resize(static_cast<std::size_t>(Positions));
        // Positions from the faulty entry on are still as Build left them, so writing them over
        // the image makes the two agree again. With a fault at entry 5, entries 0 to 4 keep their
        // stored form and the others become free.
        for (std::int32_t i = std::max(from, 0); i < Positions; ++i) {
            Mirror(i);
        }
        if (failure != nullptr) {
            *failure = why;
        }
        return false;
    };
    for (std::int32_t i = 0; i < count; ++i) {
        if (static_cast<std::size_t>(i) >= image_.size()) {
            return fail(i, "the board image ends at entry " + std::to_string(i));
        }
        const std::optional<BeadCellData>& entry = image_[static_cast<std::size_t>(i)];
        if (std::string fault = EntryFault(i, entry, placed); !fault.empty()) {
            return fail(i, fault);
        }
        // A free entry leaves the position at level 0 from Build and the stored entry as it was.
        if (entry->Aidx_ < 0) {
            continue;
        }
        Position& position = positions_[static_cast<std::size_t>(i)];
        position.aidx = entry->Aidx_;
        SetState(i, entry->state_);
        position.value = entry->Value_;
        pieces_[static_cast<std::size_t>(entry->Aidx_)] = {entry->BeadCellidx_, entry->Value_, entry->state_};
        // The stored piece number is kept, so its idle bit has to go. Otherwise a later Drop could
        // hand out a piece that already stands on the board.
        idlePieces_ &= ~(std::uint64_t{1} << static_cast<std::uint32_t>(entry->Aidx_));
        placed[static_cast<std::size_t>(entry->Aidx_)] = true;
    }
    image_.resize(static_cast<std::size_t>(Positions));
    // Fills in a missing next animal only; the ones that were shown when the game was stored
    // remain.
    AdvanceNext(false);
    return true;
}

// Returns the first fault as text, or an empty string for a usable entry. The order protects the
// later tests: an empty entry is caught before it is read, and the piece number is checked against
// the pool before it indexes `placed`. A free entry passes whatever its other fields say, even
// beyond the board, since ContinueGame cuts those off.
std::string BoardRules::EntryFault(std::int32_t index, const std::optional<BeadCellData>& entry,
                                   const std::vector<bool>& placed) {
    const std::string where = "board image entry " + std::to_string(index);
    if (!entry) {
        return where + " is empty";
    }
    if (entry->Aidx_ < 0) {
        return {};
    }
    if (index >= Positions) {
        return where + " lies beyond the board";
    }
    if (static_cast<std::size_t>(entry->Aidx_) >= placed.size()) {
        return where + " names piece " + std::to_string(entry->Aidx_) + " beyond the pool";
    }
    if (placed[static_cast<std::size_t>(entry->Aidx_)]) {
        return where + " names piece " + std::to_string(entry->Aidx_) + " a second time";
    }
    if (entry->BeadCellidx_ != index) {
        return where + " points to position " + std::to_string(entry->BeadCellidx_);
    }
    if (entry->state_ != CellState::ACT) {
        return where + " holds a piece but is not occupied";
    }
    if (entry->Value_ < 1 || entry->Value_ > TopLevel) {
        return where + " has level " + std::to_string(entry->Value_);
    }
    return {};
}

// --- the drop

BoardRules::Turn BoardRules::Drop(std::int32_t column) {
    Turn turn;
    Drop(column, turn);
    return turn;
}

// Takes one piece from the pool, lets it fall, resolves the merges and, if a new highest level
// asks for it, adds the upgrade step. The first two refusals leave the game untouched. Game over
// is tested before the drop and again at the end, when the last free place may have been filled.
void BoardRules::Drop(std::int32_t column, Turn& turn) {
    turn.Clear();
    if (recordEvents_) {
        turn.events.reserve(32);
    }
    if (state_ == PlayState::IsEnd) {
        turn.refused = Refusal::GameOver;
        return;
    }
    if (column < 0 || column >= Columns) {
        turn.refused = Refusal::NoColumn;
        return;
    }
    // Recorded ahead of the room checks, so a drop on a full column belongs to the move list too.
    // It does have an effect: the snapshot below replaces the one before it.
    moves_.push_back({Move::Kind::Drop, column, -1, 0});
    // Only a highest level reached during this move may start the upgrade step.
    upgradeDue_ = false;
    TakeSnapshot();
    if (!BoardHasRoom()) {
        EmitGameOver(turn);
        return;
    }
    if (!ColumnHasRoom(column)) {
        turn.refused = Refusal::ColumnFull;
        return;
    }
    if (idlePieces_ == 0) {
        EmitGameOver(turn);
        return;
    }
    // The idle piece of the lowest index, as the pool hands them out.
    const auto a = static_cast<std::int32_t>(std::countr_zero(idlePieces_));
    idlePieces_ &= ~(std::uint64_t{1} << static_cast<std::uint32_t>(a));
    Piece* const free = &pieces_[static_cast<std::size_t>(a)];
    // Next marks the piece as reserved: it is out of the pool but has no position yet. FallInto
    // turns it into ACT.
    free->state = CellState::Next;
    free->value = game_.NextValue1_;
    // Row `Rows` lies one above the top row. FallInto takes it to mean that all rows are open to
    // the piece and that no old position has to be freed.
    moved_.push_back({a, column, Rows});
    if (Event* entered = Emit(turn, Event::Kind::Entered)) {
        entered->piece = a;
        entered->column = column;
        entered->value = free->value;
    }
    addNext_ = true;
    Resolve(turn);
    // The board is stored before the upgrade step; UpgradeTurn stores it once more if it lifts
    // anything.
    EmitStore(turn, Store::Both);
    if (upgradeDue_) {
        turn.upgradeStep = true;
        UpgradeTurn(turn);
    }
    if (!BoardHasRoom()) {
        EmitGameOver(turn);
    }
}

// --- a turn: falls, then merge passes and fall passes until nothing moves

void BoardRules::Resolve(Turn& turn) {
    // After a drop, `moved_` holds the piece above the board; after an item or an upgrade it holds
    // standing pieces, which fall only if there is a gap below. The entry is copied because
    // FallInto writes the new row into the list.
    for (std::size_t i = 0; i < moved_.size(); ++i) {
        const Moved moved = moved_[i];
        FallInto(turn, moved.col, moved.row, moved.idx, i);
    }
    Wait(turn, Pause::Frame);
    Wait(turn, Pause::Slide);
    if (addNext_) {
        // The new animal after next is drawn with the highest level from before this turn.
        AdvanceNext(true);
        EmitNext(turn);
    }
    std::int32_t passes = 0;
    for (;;) {
        // The inner loop repeats while merges are found, as a grown animal may now equal another
        // neighbour. `moved_` stays the same list with updated rows. FindFalls then refills it
        // with the pieces that lost their support, and the outer loop checks those for merges. The
        // turn ends when nothing has fallen.
        std::int32_t mergePasses = 0;
        for (;;) {
            FindMerges();
            if (merges_.empty()) {
                Wait(turn, Pause::Pass);
                break;
            }
            ApplyMerges(turn);
            merges_.clear();
            Wait(turn, Pause::Pass);
            // Both counters are compared after being raised, so a loop may run TurnLoopBound + 1
            // times before it is cut off.
            if (++mergePasses > TurnLoopBound) {
                break;
            }
        }
        FindFalls(turn);
        ++passes;
        const bool bound = passes > TurnLoopBound;
        if (bound) {
            LogMgr::Write("ClsPlay::PlayStartTurn SameMergeCell acnt >50 ", true, 1);
        }
        Wait(turn, Pause::Pass);
        if (bound || moved_.empty()) {
            return;
        }
    }
}

// The piece falls into the lowest free position of its column below `row`, if there is one.
void BoardRules::FallInto(Turn& turn, std::int32_t col, std::int32_t row, std::int32_t piece, std::size_t entry) {
    // For row 3 the mask is binary 0111, the three rows underneath. If only row 0 is taken, 0110
    // remains free and the lowest set bit sends the piece to row 1. With nothing free, the board
    // and the list entry stay unchanged.
    const std::uint32_t below = (1U << static_cast<std::uint32_t>(row)) - 1U;
    const std::uint32_t free = ~occupied_[static_cast<std::size_t>(col)] & below;
    if (free != 0) {
        const auto r = static_cast<std::int32_t>(std::countr_zero(free));
        Position& target = At(col, r);
        // FindMergeOf looks around the place named in this entry, so it has to follow the piece.
        moved_.at(entry).row = r;
        Piece& moving = pieces_[static_cast<std::size_t>(piece)];
        const std::int32_t index = r * Columns + col;
        moving.bidx = index;
        moving.state = CellState::ACT;
        SetState(index, CellState::ACT);
        target.aidx = piece;
        target.value = moving.value;
        Mirror(index);
        if (row < Rows) {
            ResetPosition(row * Columns + col); // a dropped piece comes from above and leaves nothing
        }
        if (Event* fell = Emit(turn, Event::Kind::Fell)) {
            fell->piece = piece;
            fell->position = index;
        }
    }
}

// Bottom-up: a lower piece has fallen before the one above it is looked at.
void BoardRules::FindFalls(Turn& turn) {
    moved_.clear();
    std::uint32_t gaps = 0; // some row r >= 1 is taken while row r - 1 is free
    for (const std::uint32_t column : occupied_) {
        // Marks a taken row whose lower neighbour is free. For a column 0101 the shifted word is
        // 1010, and what remains after masking out row 0 is 0100: the piece in row 2 hangs. Row 0
        // is masked out because it rests on the floor.
        gaps |= column & ~(column << 1U) & ~1U;
    }
    if (gaps == 0) {
        // The list has been emptied above, which tells Resolve that the turn is over.
        return;
    }
    for (std::int32_t r = 1; r < Rows; ++r) {
        for (std::int32_t c = 0; c < Columns; ++c) {
            const Position& position = At(c, r);
            if (position.state == CellState::ACT && At(c, r - 1).state == CellState::EMPTY) {
                const std::int32_t piece = position.aidx;
                // The entry is added before the fall because FallInto updates its row through the
                // index.
                moved_.push_back({piece, c, r});
                FallInto(turn, c, r, piece, moved_.size() - 1);
            }
        }
    }
}

void BoardRules::FindMerges() {
    merges_.clear();
    for (std::size_t i = 0; i < moved_.size(); ++i) {
        // A piece that was absorbed or rescued is still in `moved_`, but RemovePiece has set its
        // level to -1, so it is passed over.
        if (pieces_[static_cast<std::size_t>(moved_[i].idx)].value >= 1) {
            FindMergeOf(i);
        }
    }
}

// The equal neighbours of a moved piece, looked at below, left, right, above.
void BoardRules::FindMergeOf(std::size_t entry) {
    const Moved moved = moved_[entry];
    const std::int32_t v = pieces_[static_cast<std::size_t>(moved.idx)].value;
    Merge merge{moved.idx, {}, 0};
    auto look = [&](std::int32_t col, std::int32_t row) {
        if (col < 0 || col >= Columns || row < 0 || row >= Rows) {
            return;
        }
        const Position& neighbour = At(col, row);
        // Neighbours are noted by piece number, not by place, so that ApplyMerges can still tell
        // whether they are on the board after earlier merges of the pass.
        if (neighbour.value == v && neighbour.aidx >= 0) {
            merge.same[static_cast<std::size_t>(merge.count++)] = neighbour.aidx;
        }
    };
    look(moved.col, moved.row - 1);
    look(moved.col - 1, moved.row);
    look(moved.col + 1, moved.row);
    look(moved.col, moved.row + 1);
    if (merge.count > 0) {
        merges_.push_back(merge);
    }
}

// All merges of a pass were found before the first is applied, so each has to be checked again. If
// the equal neighbours 4 and 7 both moved, the list holds 4 with 7 and 7 with 4: the first absorbs
// piece 7, and the second is skipped because its base has left the board.
void BoardRules::ApplyMerges(Turn& turn) {
    for (const Merge& merge : merges_) {
        const Piece& base = pieces_[static_cast<std::size_t>(merge.base)];
        if (base.bidx == -1) {
            continue; // absorbed by an earlier merge of this pass
        }
        Cells absorbed;
        for (std::int32_t k = 0; k < merge.count; ++k) {
            const std::int32_t idx = merge.same[static_cast<std::size_t>(k)];
            if (pieces_[static_cast<std::size_t>(idx)].bidx == -1) {
                continue; // absorbed earlier in this pass
            }
            RemovePiece(turn, idx);
            absorbed.Add(idx);
        }
        if (absorbed.empty()) {
            continue;
        }
        const auto n = static_cast<std::int32_t>(absorbed.size());
        const std::int32_t at = base.bidx;
        // The level rises by one for each absorbed animal: a 3 that takes in two others becomes a
        // 5. MergeInto gives the piece the same level, and the two must match, or later passes
        // would look for the wrong neighbours.
        positions_[static_cast<std::size_t>(at)].value += n;
        Mirror(at);
        // The new level is known only after MergeInto, which emits events of its own. The list may
        // move in memory meanwhile, so the event is found again by its index and not through the
        // pointer. For a rescued animal the value ends up as -1.
        const std::size_t mergedAt = turn.events.size();
        bool recorded = false;
        if (Event* merged = Emit(turn, Event::Kind::Merged)) {
            merged->piece = merge.base;
            merged->position = at;
            merged->with = absorbed;
            recorded = true;
        }
        MergeInto(turn, merge.base, n);
        if (recorded) {
            turn.events[mergedAt].value = pieces_[static_cast<std::size_t>(merge.base)].value;
        }
        // The grown piece drops into a gap its merge may have opened below it.
        std::size_t entry = moved_.size();
        for (std::size_t m = 0; m < moved_.size(); ++m) {
            if (moved_[m].idx == merge.base) {
                entry = m;
                break;
            }
        }
        const Piece& grown = pieces_[static_cast<std::size_t>(merge.base)];
        // EMPTY means that MergeInto rescued the piece, so there is no position left to fall from.
        if (grown.state != CellState::EMPTY) {
            FallInto(turn, grown.bidx % Columns, grown.bidx / Columns, merge.base, entry);
        }
    }
}

// Takes a piece off the board and back into the pool, where the next drop may pick it up. The
// event is written first because the reset clears the position it reports. The piece has to be
// standing on the board.
void BoardRules::RemovePiece(Turn& turn, std::int32_t piece) {
    Piece& removed = pieces_[static_cast<std::size_t>(piece)];
    if (Event* event = Emit(turn, Event::Kind::Removed)) {
        event->piece = piece;
        event->position = removed.bidx;
    }
    ResetPosition(removed.bidx);
    removed = {-1, -1, CellState::EMPTY};
    idlePieces_ |= std::uint64_t{1} << static_cast<std::uint32_t>(piece);
}

// The merge step of the absorbing piece: the score, the counts by kind, the new level; past
// the top animal the piece is rescued off the board as the top kind.
void BoardRules::MergeInto(Turn& turn, std::int32_t piece, std::int32_t count) {
    Piece& base = pieces_[static_cast<std::size_t>(piece)];
    const std::int32_t v = base.value;
    const double before = game_.Score_;
    // Past the top, one animal of the top kind is counted, however many were absorbed. Otherwise
    // each level passed through counts once. Either way this uses the old level `v`, so it has to
    // come before the new one is set.
    const bool top = PassesTop(v, count);
    if (top) {
        CountRescue(turn, TopLevel, 1);
    } else {
        CountRescue(turn, v, count);
    }
    if (Event* scored = Emit(turn, Event::Kind::Scored)) {
        scored->piece = piece;
        scored->position = base.bidx;
        scored->score = game_.Score_ - before;
        scored->rescued = top;
    }
    if (top) {
        game_.MaxValue_ = TopLevel;
        RemovePiece(turn, piece);
        return;
    }
    base.value = v + count;
    if (RaiseHighest(game_, base.value)) {
        upgradeDue_ = true;
    }
}

// True only if the level is both a new highest and above AnimalUpLevel. With a limit of 12, going
// from 10 to 11 raises the record but returns false, 12 to 13 returns true, and a second 13
// returns false.
bool BoardRules::RaiseHighest(GameRecord& record, std::int32_t level) {
    if (level <= record.MaxValue_) {
        return false;
    }
    record.MaxValue_ = level;
    return record.MaxValue_ > AnimalUpLevel;
}

// Scores a merge as single steps: level 3 absorbing two earns 8 + 16 = 24 and counts one animal
// each of kinds 3 and 4. It works on the given record alone, and a record without a count list
// gets one of zeros. Kinds have to lie within 1 to TopLevel, since at() throws for others.
double BoardRules::ScoreMerge(GameRecord& record, std::int32_t level, std::int32_t count) {
    const double before = record.Score_;
    if (count >= 1 && count <= 4) {
        std::vector<double>& counts =
            record.PlayRescueCount_ ? *record.PlayRescueCount_ : record.PlayRescueCount_.emplace(TopLevel, 0.0);
        for (std::int32_t k = 0; k < count; ++k) {
            record.Score_ += ScoreOf(level + k);
            counts.at(static_cast<std::size_t>(level - 1) + static_cast<std::size_t>(k)) += 1;
        }
    }
    record.RescueTot_ += count;
    return record.Score_ - before;
}

void BoardRules::CountRescue(Turn& turn, std::int32_t level, std::int32_t count) {
    ScoreMerge(game_, level, count);
    // Scoring is complete by now; the rest only produces events. With a count of 1 to 4,
    // ScoreMerge has made sure that the count list read below exists.
    if (!recordEvents_ || count < 1 || count > 4) {
        return;
    }
    const std::vector<double>& counts = *game_.PlayRescueCount_;
    for (std::int32_t k = 0; k < count; ++k) {
        const std::int32_t kind = level + k;
        if (Event* rescued = Emit(turn, Event::Kind::Rescued)) {
            rescued->value = kind;
        }
        if (counts[static_cast<std::size_t>(kind - 1)] == 1) { // the count went from 0 to 1
            if (Event* unlocked = Emit(turn, Event::Kind::Unlocked)) {
                unlocked->value = kind;
            }
        }
    }
}

// --- the upgrade above level 12

void BoardRules::UpgradeTurn(Turn& turn) {
    moved_.clear();
    merges_.clear();
    if (game_.MaxValue_ > AnimalUpLevel) {
        const std::int32_t a = AnimalUpValue();
        for (std::int32_t row = 0; row < Rows; ++row) {
            for (std::int32_t col = 0; col < Columns; ++col) {
                Position& position = At(col, row);
                const std::int32_t index = row * Columns + col;
                if (position.value > a) {
                    continue;
                }
                if (position.state == CellState::EMPTY) {
                    position.value = 0; // free positions stay below every animal
                    Mirror(index);
                    continue;
                }
                // Every lifted piece counts as moved, because its new level may equal a neighbour
                // that did not change.
                moved_.push_back({position.aidx, col, row});
                position.value = a + 1;
                Mirror(index);
                pieces_[static_cast<std::size_t>(position.aidx)].value = a + 1;
                if (Event* upgraded = Emit(turn, Event::Kind::Upgraded)) {
                    upgraded->piece = position.aidx;
                    upgraded->position = index;
                    upgraded->value = a + 1;
                }
            }
        }
    }
    if (moved_.empty()) {
        return;
    }
    addNext_ = false; // the coming animals stay
    Resolve(turn);
    EmitStore(turn, Store::Both);
}

// --- items

bool BoardRules::CanUse(Item item) const {
    // A use needs both the allowance of this game and the stock that lasts beyond it. The item has
    // to be a valid one, as its number indexes `stock_`.
    const int number = static_cast<int>(item);
    return ItemUse(game_, number) > 0 && stock_[static_cast<std::size_t>(number - 1)] > 0;
}

// Lowers both counts without checking them; UseItem has asked CanUse by then.
void BoardRules::Spend(Turn& turn, Item item) {
    const int number = static_cast<int>(item);
    ItemUse(game_, number) -= 1;
    stock_[static_cast<std::size_t>(number - 1)] -= 1;
    if (Event* spent = Emit(turn, Event::Kind::ItemSpent)) {
        spent->item = item;
    }
}

BoardRules::Turn BoardRules::UseItem(Item item, std::int32_t at, std::int32_t with) {
    Turn turn;
    UseItem(item, at, with, turn);
    return turn;
}

void BoardRules::UseItem(Item item, std::int32_t at, std::int32_t with, Turn& turn) {
    turn.Clear();
    const int number = static_cast<int>(item);
    // The number is range-checked before CanUse uses it as an index. Apply casts it from a plain
    // integer, so a move list can bring any value, and one outside the item kinds is refused as
    // NoItemLeft.
    if (state_ == PlayState::IsEnd) {
        turn.refused = Refusal::GameOver;
    } else if (number < 1 || number > GamePlayInfoS::ItemKinds || !CanUse(item)) {
        turn.refused = Refusal::NoItemLeft;
    }
    if (!turn) {
        return;
    }
    switch (item) {
    case Item::Shake:
        UseShake(turn);
        return;
    case Item::Up:
        UseStep(turn, item, at, +1);
        return;
    case Item::Down:
        UseStep(turn, item, at, -1);
        return;
    case Item::Exchange:
        UseExchange(turn, at, with);
        return;
    }
}

// Writes the level to the position, the piece and the image alike, then lists the piece as moved
// so that Resolve looks for merges around it. The position has to hold a piece, and `moved_` has
// to be cleared before the first call of a move.
void BoardRules::SetItemValue(Turn& turn, std::int32_t index, std::int32_t value) {
    Position& position = positions_[static_cast<std::size_t>(index)];
    position.value = value;
    pieces_[static_cast<std::size_t>(position.aidx)].value = value;
    Mirror(index);
    moved_.push_back({position.aidx, index % Columns, index / Columns});
    if (Event* set = Emit(turn, Event::Kind::ValueSet)) {
        set->piece = position.aidx;
        set->position = index;
        set->value = value;
    }
}

// Up (+1) only below the game's highest animal, down (-1) only above level 1; the item is spent
// at the tap either way, before the badge's first half.
void BoardRules::UseStep(Turn& turn, Item item, std::int32_t at, std::int32_t step) {
    if (at < 0 || at >= Positions || positions_[static_cast<std::size_t>(at)].aidx < 0) {
        turn.refused = Refusal::NoAnimal;
        return;
    }
    moves_.push_back({Move::Kind::Item, at, -1, static_cast<std::int32_t>(item)});
    const Position tapped = positions_[static_cast<std::size_t>(at)];
    DiscardSnapshot(turn);
    if (Event* badge = Emit(turn, Event::Kind::Badge)) {
        badge->item = item;
        badge->piece = tapped.aidx;
        badge->position = at;
    }
    Spend(turn, item);
    // Stored ahead of the effect, so the item is gone from the stored record even if play stops
    // during the badge.
    EmitStore(turn, Store::Record);
    upgradeDue_ = false;
    Wait(turn, Pause::Badge);
    moved_.clear();
    merges_.clear();
    // With a highest level of 9, Up on a 9 does nothing, and neither does Down on a 1. The turn
    // then ends without a refusal, with the item spent.
    const bool changes = step > 0 ? tapped.value < game_.MaxValue_ : tapped.value > 1;
    if (!changes) {
        return;
    }
    SetItemValue(turn, at, tapped.value + step);
    addNext_ = false;
    Resolve(turn);
    EmitStore(turn, Store::Both);
    // The step itself cannot exceed the highest level, but a merge it sets off can.
    if (upgradeDue_) {
        turn.upgradeStep = true;
        UpgradeTurn(turn);
    }
}

void BoardRules::UseExchange(Turn& turn, std::int32_t at, std::int32_t with) {
    auto holdsAnimal = [this](std::int32_t index) {
        return index >= 0 && index < Positions && positions_[static_cast<std::size_t>(index)].aidx >= 0;
    };
    if (!holdsAnimal(at) || !holdsAnimal(with)) {
        turn.refused = Refusal::NoAnimal;
        return;
    }
    // The second tap on an animal throws the snapshot away, a neighbour or not.
    DiscardSnapshot(turn);
    const std::int32_t col = at % Columns;
    const std::int32_t row = at / Columns;
    // The edge tests are needed because indexes run on from row to row: `at - 1` from column 0 is
    // the last column of the row below, not a neighbour.
    const bool neighbour = (with == at - Columns && row > 0) || (with == at - 1 && col > 0) ||
                           (with == at + 1 && col < Columns - 1) || (with == at + Columns && row < Rows - 1);
    if (!neighbour) {
        turn.refused = Refusal::NotANeighbour;
        return;
    }
    moves_.push_back({Move::Kind::Item, at, with, static_cast<std::int32_t>(Item::Exchange)});
    upgradeDue_ = false;
    moved_.clear();
    merges_.clear();
    // Both levels are read before either is written, or the second animal would get its own level
    // back.
    const std::int32_t first = positions_[static_cast<std::size_t>(at)].value;
    const std::int32_t second = positions_[static_cast<std::size_t>(with)].value;
    // The values change places; the pieces stay where they are.
    SetItemValue(turn, at, second);
    SetItemValue(turn, with, first);
    addNext_ = false;
    Resolve(turn);
    EmitStore(turn, Store::Both);
    if (upgradeDue_) {
        turn.upgradeStep = true;
        UpgradeTurn(turn);
    }
    // Paid after the turn, unlike Up and Down. The stores before this still show the old counts,
    // so the record is stored once more.
    Spend(turn, Item::Exchange);
    EmitStore(turn, Store::Record);
}

// The top animal of a column chosen at random (each column that holds one equally likely), so
// the changed next animal can always be dropped onto an equal one.
std::int32_t BoardRules::DrawShakeValue() {
    std::array<std::int32_t, Columns> tops{};
    std::int32_t count = 0;
    for (std::int32_t col = 0; col < Columns; ++col) {
        const std::int32_t value = TopOfColumn(col);
        if (value >= 1) {
            tops[static_cast<std::size_t>(count++)] = value;
        }
    }
    // An empty board gives 1 without a draw, so the generator does not move on in that case.
    return count == 0 ? 1 : tops[static_cast<std::size_t>(random_.Range(0, count - 1))];
}

// Changes just the two coming animals. Nothing on the board moves, so there is no Resolve. The
// first value is drawn before the second, and a repeated game depends on that order.
void BoardRules::UseShake(Turn& turn) {
    moves_.push_back({Move::Kind::Item, -1, -1, static_cast<std::int32_t>(Item::Shake)});
    game_.NextValue1_ = DrawShakeValue();
    game_.NextValue2_ = DrawNextValue();
    if (Event* set = Emit(turn, Event::Kind::NextSet)) {
        set->value = game_.NextValue1_;
        set->value2 = game_.NextValue2_;
    }
    EmitStore(turn, Store::Board);
    DiscardSnapshot(turn);
    Spend(turn, Item::Shake);
    EmitStore(turn, Store::Record);
}

// --- undo

BoardRules::Turn BoardRules::Undo() {
    Turn turn;
    Undo(turn);
    return turn;
}

void BoardRules::Undo(Turn& turn) {
    turn.Clear();
    if (state_ == PlayState::IsEnd) {
        turn.refused = Refusal::GameOver;
        return;
    }
    if (undoCount_ <= 0) {
        turn.refused = Refusal::NoUndoLeft;
        return;
    }
    // Recorded before the snapshot is looked for, because an undo without one still changes the
    // count of undos.
    moves_.push_back({Move::Kind::Undo, 0, -1, 0});
    if (!HasUndoSnapshot()) {
        turn.refused = Refusal::NoSnapshot;
        Emit(turn, Event::Kind::SnapshotDiscarded);
    } else {
        moved_.clear();
        merges_.clear();
        // The board and the pool are emptied first, because the loop further down fills in only
        // the positions that held an animal.
        for (std::int32_t col = 0; col < Columns; ++col) {
            for (std::int32_t row = 0; row < Rows; ++row) {
                ResetPosition(row * Columns + col);
            }
        }
        ResetPieces();
        // Brings back score, counts and coming animals, but not `random_` or `stock_`: draws after
        // the undo continue the sequence instead of repeating it. Every item discards the
        // snapshot, so an undo does not hand back a spent item.
        game_ = snapshot_;
        image_ = snapshotImage_;
        // Image and snapshot image are equal now, so no entry is marked as changed, even though
        // the resets above marked them all.
        imageChanged_ = 0;
        state_ = PlayState::IsPlay;
        for (std::int32_t i = 0; i < Positions; ++i) {
            const BeadCellData& data = image_[static_cast<std::size_t>(i)].value();
            if (data.Aidx_ < 0) {
                continue;
            }
            Position& position = positions_[static_cast<std::size_t>(i)];
            position.aidx = data.Aidx_;
            SetState(i, data.state_);
            position.value = data.Value_;
            pieces_[static_cast<std::size_t>(data.Aidx_)] = {data.BeadCellidx_, data.Value_, data.state_};
            idlePieces_ &= ~(std::uint64_t{1} << static_cast<std::uint32_t>(data.Aidx_));
        }
        Emit(turn, Event::Kind::Restored);
        EmitStore(turn, Store::Both);
        // A snapshot serves one undo; the next needs another drop first.
        DiscardSnapshot(turn);
    }
    // Reached with or without a snapshot, so the tap costs one undo in both cases.
    undoCount_ -= 1;
    Emit(turn, Event::Kind::UndoSpent);
}

BoardRules::Turn BoardRules::Apply(const Move& move) {
    Turn turn;
    Apply(move, turn);
    return turn;
}

// Repeats a recorded move through the same calls that play uses, so refusals, draws and events
// come out of the same rules.
void BoardRules::Apply(const Move& move, Turn& turn) {
    switch (move.kind) {
    case Move::Kind::Drop:
        Drop(move.at, turn);
        return;
    case Move::Kind::Item:
        UseItem(static_cast<Item>(move.item), move.at, move.with, turn);
        return;
    case Move::Kind::Undo:
        Undo(turn);
        return;
    }
    // A kind outside the three changes nothing and leaves an empty turn, not the events of the
    // move before.
    turn.Clear();
}
