// The board rules as a plain value: a table of board pictures, one move each, the turn's story
// (its events in order, pauses left out) and the board after; the refusals; the undo snapshot.
//
// Board pictures list rows from the top down to row 0, five tokens each: "." for a free
// position or the animal's level. Fewer rows than seven are the bottom rows.

#include "rules/BoardRules.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Picture = std::vector<std::string>;
using Kind = BoardRules::Event::Kind;
using Item = BoardRules::Item;
using Refusal = BoardRules::Refusal;

BoardRules::BoardImage ImageOf(const Picture& picture) {
    BoardRules::BoardImage image;
    for (int i = 0; i < 35; ++i) {
        const int col = i % 5;
        const int row = i / 5;
        image.push_back(BoardRules::BeadCellData(i, -1, -1, col, row, static_cast<float>(-400 + 200 * col),
                                                 static_cast<float>(-705 + 200 * row), -1,
                                                 BoardRules::CellState::EMPTY));
    }
    int piece = 0;
    const auto rows = static_cast<int>(picture.size());
    for (int row = 0; row < rows; ++row) {
        std::istringstream in(picture[static_cast<std::size_t>(rows - 1 - row)]);
        std::string token;
        for (int col = 0; in >> token; ++col) {
            if (token == ".") {
                continue;
            }
            auto& entry = *image[(static_cast<std::size_t>(row) * 5) + static_cast<std::size_t>(col)];
            entry.Aidx_ = piece++;
            entry.Value_ = std::stoi(token);
            entry.state_ = BoardRules::CellState::ACT;
        }
    }
    return image;
}

Picture PictureOf(const BoardRules& rules) {
    Picture rows;
    for (int row = 6; row >= 0; --row) {
        std::string text;
        bool any = false;
        for (int col = 0; col < 5; ++col) {
            const int level = rules.LevelAt(col, row);
            any = any || level >= 0;
            text += (col ? " " : "") + (level >= 0 ? std::to_string(level) : std::string("."));
        }
        if (any || !rows.empty()) {
            rows.push_back(text);
        }
    }
    return rows;
}

// The turn's events in order as short words; the pauses are left out. A merge past the top
// animal reads "merge-1": the piece has left the board.
std::string Story(const BoardRules::Turn& turn) {
    std::string out;
    const auto add = [&out](const std::string& word) { out += (out.empty() ? "" : " ") + word; };
    for (const BoardRules::Event& e : turn.events) {
        switch (e.kind) {
        case Kind::Entered:
            add("enter" + std::to_string(e.value));
            break;
        case Kind::Fell:
            add("fall" + std::to_string(e.position));
            break;
        case Kind::Paused:
            break;
        case Kind::NextChanged:
            add("next");
            break;
        case Kind::Removed:
            add("remove" + std::to_string(e.position));
            break;
        case Kind::Merged:
            add("merge" + std::to_string(e.value) + "x" + std::to_string(e.with.size()));
            break;
        case Kind::Scored:
            add(std::string(e.rescued ? "top" : "score") + std::to_string(static_cast<long long>(e.score)));
            break;
        case Kind::Rescued:
            add("rescue" + std::to_string(e.value));
            break;
        case Kind::Unlocked:
            add("unlock" + std::to_string(e.value));
            break;
        case Kind::Upgraded:
            add("upgrade" + std::to_string(e.position) + "to" + std::to_string(e.value));
            break;
        case Kind::Badge:
            add("badge");
            break;
        case Kind::ValueSet:
            add("set" + std::to_string(e.position) + "to" + std::to_string(e.value));
            break;
        case Kind::NextSet:
            add("nextset" + std::to_string(e.value));
            break;
        case Kind::ItemSpent:
            add("spend" + std::to_string(static_cast<int>(e.item)));
            break;
        case Kind::SnapshotDiscarded:
            add("discard");
            break;
        case Kind::Restored:
            add("restore");
            break;
        case Kind::UndoSpent:
            add("undo");
            break;
        case Kind::Stored:
            add(e.store == BoardRules::Store::Both    ? "store"
                : e.store == BoardRules::Store::Board ? "storeboard"
                                                      : "storerecord");
            break;
        case Kind::GameOver:
            add("over" + std::to_string(static_cast<long long>(e.score)));
            break;
        }
    }
    return out;
}

// A game continued from a picture: score 100 (so that the undo snapshot of a drop is valid),
// the given highest level, 1s coming unless a case forces them.
BoardRules Board(const Picture& picture, std::int32_t maxValue) {
    BoardRules rules;
    GamePlayInfoS record;
    record.Score_ = 100;
    record.MaxValue_ = maxValue;
    record.NextValue1_ = 1;
    record.NextValue2_ = 1;
    SetItemUses(record, 4);
    record.PlayRescueCount_ = std::vector<double>(23, 0.0);
    EXPECT_TRUE(rules.ContinueGame(ImageOf(picture), record, 10, GameRandom(7), 0));
    return rules;
}

struct Move {
    enum class Of { Drop, UseItem, Undo } of = Of::Drop;
    std::int32_t at = 0;
    std::int32_t next = 1;
    Item item = Item::Shake;
    std::int32_t with = -1;
};

Move DropOf(std::int32_t col, std::int32_t next) { return {Move::Of::Drop, col, next}; }
Move ItemOf(Item item, std::int32_t at = -1, std::int32_t with = -1) { return {Move::Of::UseItem, at, 1, item, with}; }

BoardRules::Turn Apply(BoardRules& rules, const Move& move) {
    switch (move.of) {
    case Move::Of::Drop:
        rules.ForceNext(move.next, 1);
        return rules.Drop(move.at);
    case Move::Of::UseItem:
        return rules.UseItem(move.item, move.at, move.with);
    case Move::Of::Undo:
        return rules.Undo();
    }
    return {};
}

struct Case {
    const char* name;
    Picture before;
    std::int32_t maxValue;
    Move move;
    Refusal refused;
    std::string story;
    Picture after;
    double scoreAfter;
};

const Case Cases[] = {
    {"a drop onto its equal merges and falls into the gap",
     {"3 . . . ."},
     3,
     DropOf(0, 3),
     Refusal::None,
     "enter3 fall5 next remove0 merge4x1 rescue3 unlock3 score8 fall0 store",
     {"4 . . . ."},
     108},
    {"a drop between two equals takes both, one level each",
     {"2 . 2 . ."},
     3,
     DropOf(1, 2),
     Refusal::None,
     "enter2 fall1 next remove0 remove2 merge4x2 rescue2 unlock2 rescue3 unlock3 score12 store",
     {". 4 . . ."},
     112},
    {"a merge that lands on an equal merges again in the next pass",
     {"2 . . . .", "3 . . . ."},
     3,
     DropOf(0, 2),
     Refusal::None,
     "enter2 fall10 next remove5 merge3x1 rescue2 unlock2 score4 fall5 remove0 merge4x1 rescue3 unlock3 score8 fall0 "
     "store",
     {"4 . . . ."},
     112},
    {"past the top animal the piece is rescued off the board",
     {"22 . 22 . ."},
     22,
     DropOf(1, 22),
     Refusal::None,
     "enter22 fall1 next remove0 remove2 merge-1x2 rescue23 unlock23 top8388608 remove1 store",
     {},
     100 + 8388608},
    {"reaching level 13 upgrades every level-1 animal, which then merge",
     {"12 1 1 . ."},
     12,
     DropOf(0, 12),
     Refusal::None,
     "enter12 fall5 next remove0 merge13x1 rescue12 unlock12 score4096 fall0 store upgrade1to2 upgrade2to2 "
     "remove2 merge3x1 rescue2 unlock2 score4 store",
     {"13 3 . . ."},
     4200},
    {"filling the last position without a merge ends the game",
     {"1 2 3 4 .", "5 6 7 8 9", "1 2 3 4 5", "6 7 8 9 1", "2 3 4 5 6", "7 8 9 1 2", "3 4 5 6 7"},
     9,
     DropOf(4, 8),
     Refusal::None,
     "enter8 fall34 next store over100",
     {},
     0},
    {"a full column refuses the drop",
     {"1 . . . .", "2 . . . .", "1 . . . .", "2 . . . .", "1 . . . .", "2 . . . .", "1 . . . ."},
     2,
     DropOf(0, 5),
     Refusal::ColumnFull,
     "",
     {"1 . . . .", "2 . . . .", "1 . . . .", "2 . . . .", "1 . . . .", "2 . . . .", "1 . . . ."},
     100},
    {"up below the highest level raises the animal, which merges",
     {"3 2 . . ."},
     5,
     ItemOf(Item::Up, 1),
     Refusal::None,
     "discard badge spend2 storerecord set1to3 remove0 merge4x1 rescue3 unlock3 score8 store",
     {". 4 . . ."},
     108},
    {"up on the highest level spends the item and changes nothing",
     {"5 . . . ."},
     5,
     ItemOf(Item::Up, 0),
     Refusal::None,
     "discard badge spend2 storerecord",
     {"5 . . . ."},
     100},
    {"down on level 1 spends the item and changes nothing",
     {"1 . . . ."},
     5,
     ItemOf(Item::Down, 0),
     Refusal::None,
     "discard badge spend3 storerecord",
     {"1 . . . ."},
     100},
    {"an item on a free position is refused",
     {"1 . . . ."},
     5,
     ItemOf(Item::Down, 3),
     Refusal::NoAnimal,
     "",
     {"1 . . . ."},
     100},
    {"the exchange swaps two neighbours' levels and merges the result",
     {"4 . . . .", "3 4 . . ."},
     5,
     ItemOf(Item::Exchange, 0, 1),
     Refusal::None,
     "discard set0to4 set1to3 remove5 merge5x1 rescue4 unlock4 score16 store spend4 storerecord",
     {"5 3 . . ."},
     116},
    {"an exchange with no neighbour is refused but the snapshot goes",
     {"4 . 3 . ."},
     5,
     ItemOf(Item::Exchange, 0, 2),
     Refusal::NotANeighbour,
     "discard",
     {"4 . 3 . ."},
     100},
    {"the next-animal change on an empty board gives 1",
     {},
     5,
     ItemOf(Item::Shake),
     Refusal::None,
     "nextset1 storeboard discard spend1 storerecord",
     {},
     100},
    {"an undo without a snapshot spends one undo and changes nothing",
     {"2 . . . ."},
     5,
     Move{Move::Of::Undo},
     Refusal::NoSnapshot,
     "discard undo",
     {"2 . . . ."},
     100},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RulesTable : public ::testing::TestWithParam<Case> {};

TEST_P(RulesTable, MoveGivesItsEventsAndBoard) {
    const Case& c = GetParam();
    BoardRules rules = Board(c.before, c.maxValue);
    const BoardRules::Turn turn = Apply(rules, c.move);
    EXPECT_EQ(turn.refused, c.refused);
    EXPECT_EQ(Story(turn), c.story);
    EXPECT_EQ(PictureOf(rules), c.after);
    EXPECT_EQ(rules.Record().Score_, c.scoreAfter);
    EXPECT_EQ(rules.Violations(), std::vector<std::string>{});
}

std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
    std::string name;
    for (const char ch : std::string(param.param.name)) {
        if (std::isalnum(static_cast<unsigned char>(ch)) != 0) {
            name += ch;
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Moves, RulesTable, ::testing::ValuesIn(Cases), CaseName);

TEST(RulesUndo, TakesBackTheLastDropWithItsCountersAndOnlyOnce) {
    BoardRules rules = Board({"2 . . . ."}, 5);
    const BoardRules::BoardImage before = rules.Image();
    const GamePlayInfoS record = rules.Record();
    rules.ForceNext(2, 4);
    rules.Drop(0); // merges: 2 + 2 -> 3, score +4
    ASSERT_EQ(PictureOf(rules), Picture{"3 . . . ."});
    const BoardRules::Turn undo = rules.Undo();
    EXPECT_EQ(Story(undo), "restore store discard undo");
    EXPECT_EQ(rules.Image(), before) << "the image comes back byte for byte";
    GamePlayInfoS expected = record;
    expected.NextValue1_ = 2; // as forced just before the drop
    expected.NextValue2_ = 4;
    EXPECT_EQ(rules.Record(), expected);
    EXPECT_EQ(rules.UndoCount(), 9);
    EXPECT_EQ(undo.Saved(undo.events[1])->undoCount, 10) << "the undo count is stored before it is spent";
    EXPECT_EQ(rules.Undo().refused, Refusal::NoSnapshot);
    EXPECT_EQ(rules.UndoCount(), 8);
}

TEST(RulesUndo, IsRefusedWithoutUndosAndAfterTheGameEnds) {
    BoardRules rules = Board({"2 . . . ."}, 5);
    for (int i = 0; i < 10; ++i) {
        rules.Undo();
    }
    EXPECT_EQ(rules.Undo().refused, Refusal::NoUndoLeft);
    BoardRules over =
        Board({"1 2 3 4 .", "5 6 7 8 9", "1 2 3 4 5", "6 7 8 9 1", "2 3 4 5 6", "7 8 9 1 2", "3 4 5 6 7"}, 9);
    over.ForceNext(8, 1);
    over.Drop(4);
    ASSERT_TRUE(over.IsOver());
    EXPECT_EQ(over.Undo().refused, Refusal::GameOver);
    EXPECT_EQ(over.Drop(0).refused, Refusal::GameOver);
    EXPECT_EQ(over.UseItem(Item::Shake).refused, Refusal::GameOver);
}

// Long random games with every kind of move, undos among them: each undo that is taken lays out
// the board image and the record from before the last drop, byte for byte (the snapshot copies
// only what changed since the one before), and a turn filled again by every move gives the
// events and stored games of a new turn.
TEST(RulesUndo, RestoresTheGameBeforeTheLastDropAndAReusedTurnGivesWhatANewOneGives) {
    using LogMove = GameLog::Move;
    int undosTaken = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        BoardRules rules;
        BoardRules reusing;
        rules.StartNewGame(seed);
        reusing.StartNewGame(seed);
        BoardRules::Turn reused;
        GameRandom choice(seed);
        BoardRules::BoardImage imageBeforeDrop = rules.Image();
        GamePlayInfoS recordBeforeDrop = rules.Record();
        for (int n = 0; n < 400 && !rules.IsOver(); ++n) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", move " + std::to_string(n));
            LogMove move{LogMove::Kind::Drop, choice.Range(0, 4), -1, 0};
            const std::int32_t roll = choice.Range(0, 9);
            if (roll <= 2) {
                move = {LogMove::Kind::Undo, 0, -1, 0};
            } else if (roll == 3) {
                const std::int32_t item = choice.Range(1, 4);
                const std::int32_t at = choice.Range(0, 14);
                move = {LogMove::Kind::Item, item == 1 ? -1 : at, item == 4 ? at + 1 : -1, item};
            }
            if (move.kind == LogMove::Kind::Drop) {
                imageBeforeDrop = rules.Image();
                recordBeforeDrop = rules.Record();
            }
            const BoardRules::Turn turn = rules.Apply(move);
            reusing.Apply(move, reused);
            ASSERT_EQ(reused.refused, turn.refused);
            ASSERT_EQ(reused.upgradeStep, turn.upgradeStep);
            ASSERT_EQ(reused.events, turn.events);
            for (const BoardRules::Event& event : turn.events) {
                const BoardRules::StoredGame* saved = turn.Saved(event);
                ASSERT_EQ(saved != nullptr, event.kind == Kind::Stored || event.kind == Kind::GameOver);
                if (saved != nullptr) {
                    ASSERT_NE(reused.Saved(event), nullptr);
                    ASSERT_EQ(*reused.Saved(event), *saved);
                }
            }
            if (move.kind == LogMove::Kind::Undo && turn) {
                ++undosTaken;
                ASSERT_EQ(rules.Image(), imageBeforeDrop);
                ASSERT_EQ(rules.Record(), recordBeforeDrop);
                ASSERT_EQ(rules.Violations(), std::vector<std::string>{});
            }
        }
    }
    EXPECT_GT(undosTaken, 100) << "the games take undos after drops of every kind";
}

TEST(RulesItems, ASpentCounterOrStockRefusesTheItemAndTheGameCountersFollowTheStock) {
    BoardRules rules = Board({"2 . . . ."}, 5);
    rules.SetStock({1, 0, 99, 99});
    EXPECT_EQ(rules.UseItem(Item::Up, 0).refused, Refusal::NoItemLeft);
    EXPECT_TRUE(rules.UseItem(Item::Shake));
    EXPECT_EQ(rules.UseItem(Item::Shake).refused, Refusal::NoItemLeft);
    EXPECT_EQ(rules.Stock()[0], 0);
    rules.StartNewGame(3);
    EXPECT_EQ(rules.Record().ItemUse1_, 0) << "a new game gets at most the stock";
    EXPECT_EQ(rules.Record().ItemUse3_, 4);
}

TEST(RulesStart, ANewGameHasTwoDrawnAnimalsTenUndosAndAnEmptyBoard) {
    BoardRules rules;
    GamePlayInfoS stored;
    stored.Score_ = 2; // a stored game of 2 or less is not continued
    ASSERT_TRUE(rules.Start(std::nullopt, stored, 3, std::nullopt, 11));
    EXPECT_EQ(PictureOf(rules), Picture{});
    EXPECT_EQ(rules.UndoCount(), 10);
    EXPECT_GE(rules.Record().NextValue1_, 1);
    EXPECT_LE(rules.Record().NextValue1_, 5);
    EXPECT_GE(rules.Record().NextValue2_, 1);
    EXPECT_LE(rules.Record().NextValue2_, 5);
    EXPECT_EQ(rules.Random().Draws(), 2u);
    EXPECT_EQ(rules.Random().Seed(), 11u);
}

TEST(RulesStart, AStoredImageThatCannotBeLaidOutStopsAtTheBadEntry) {
    BoardRules::BoardImage image = ImageOf({"3 4 . . ."});
    image[1]->Aidx_ = 0; // the piece of position 0 a second time
    GamePlayInfoS record;
    record.Score_ = 50;
    record.PlayRescueCount_ = std::vector<double>(23, 0.0);
    BoardRules rules;
    std::string failure;
    EXPECT_FALSE(rules.Start(image, record, 10, std::nullopt, 1, &failure));
    EXPECT_NE(failure.find("a second time"), std::string::npos) << failure;
    EXPECT_EQ(PictureOf(rules), Picture{"3 . . . ."});
    EXPECT_EQ(rules.Violations(), std::vector<std::string>{});
    EXPECT_FALSE(rules.Start(std::nullopt, record, 10, std::nullopt, 1, &failure)) << "no image at all";
    EXPECT_EQ(PictureOf(rules), Picture{});
}

} // namespace
