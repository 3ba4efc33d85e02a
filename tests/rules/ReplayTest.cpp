// Replay files: written from a game's seed and moves, read back, and verified on the model; a
// tampered move, score or board is caught, a later rules version refused.

#include "rules/Replay.h"

#include "rules/BoardRules.h"

#include <gtest/gtest.h>

namespace {

using Move = GameLog::Move;

// A game with every kind of move: drops, the four items on animals that are there, an undo, and
// drops until the game ends.
std::vector<Move> EveryKindOfMove(std::uint64_t seed) {
    BoardRules rules;
    rules.StartNewGame(seed);
    std::vector<Move> moves;
    const auto play = [&](const Move& move) {
        EXPECT_EQ(rules.Apply(move).refused, BoardRules::Refusal::None) << GameLog::EncodeMove(move);
        moves.push_back(move);
    };
    for (const std::int32_t col : {0, 1, 0, 1, 2}) {
        play({Move::Kind::Drop, col, -1, 0});
    }
    const auto animalAt = [&](std::int32_t index) { return rules.LevelAt(index % 5, index / 5) >= 0; };
    play({Move::Kind::Item, -1, -1, 1});
    play({Move::Kind::Item, 0, -1, 2});
    play({Move::Kind::Item, animalAt(1) ? 1 : 0, -1, 3});
    for (std::int32_t at = 0; at < 34; ++at) {
        if (animalAt(at) && animalAt(at + 1) && at % 5 != 4) {
            play({Move::Kind::Item, at, at + 1, 4});
            break;
        }
    }
    play({Move::Kind::Drop, 3, -1, 0});
    play({Move::Kind::Undo, 0, -1, 0});
    for (std::int32_t n = 0; !rules.IsOver(); ++n) {
        const std::int32_t col = n % 5;
        if (rules.ColumnHasRoom(col)) {
            play({Move::Kind::Drop, col, -1, 0});
        }
    }
    return moves;
}

TEST(ReplayFile, AGameWithEveryKindOfMoveRoundTripsAndFollows) {
    const Replay replay = Replay::Record(31, EveryKindOfMove(31));
    ASSERT_GT(replay.moves.size(), 20u);
    EXPECT_GT(replay.score, 0);
    EXPECT_NE(replay.board, std::vector<std::int32_t>(35, -1)) << "the board at the end, not the emptied one";
    const Replay read = Replay::Decode(Replay::Encode(replay));
    EXPECT_EQ(read, replay);
    const Replay::Verdict verdict = Replay::Verify(read);
    EXPECT_TRUE(verdict.follows) << verdict.message;
}

TEST(ReplayFile, VerifyCatchesWhatDoesNotFollow) {
    const Replay genuine = Replay::Record(31, EveryKindOfMove(31));
    struct Case {
        const char* name;
        void (*tamper)(Replay&);
        const char* says;
    };
    const Case cases[] = {
        {"a higher score", [](Replay& r) { r.score += 2; }, "score"},
        {"another level on the board", [](Replay& r) { r.board[0] = r.board[0] == 1 ? 2 : 1; }, "position 0"},
        {"a drop in another column", [](Replay& r) { r.moves[0].at = (r.moves[0].at + 1) % 5; }, ""},
        {"a move after the end",
         [](Replay& r) {
             r.moves.push_back({Move::Kind::Drop, 0, -1, 0});
         },
         "after the game's end"},
        {"another seed", [](Replay& r) { r.seed += 1; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Replay tampered = genuine;
        c.tamper(tampered);
        const Replay::Verdict verdict = Replay::Verify(Replay::Decode(Replay::Encode(tampered)));
        EXPECT_FALSE(verdict.follows);
        EXPECT_NE(verdict.message.find(c.says), std::string::npos) << verdict.message;
    }
}

TEST(ReplayFile, ALaterRulesVersionIsRefusedAndBadFilesAreNoReplays) {
    Replay later = Replay::Record(5, {{Move::Kind::Drop, 2, -1, 0}});
    later.rulesVersion = BoardRules::RulesVersion + 1;
    const Replay::Verdict verdict = Replay::Verify(later);
    EXPECT_FALSE(verdict.follows);
    EXPECT_NE(verdict.message.find("rules version 2"), std::string::npos) << verdict.message;
    const std::string good = Replay::Encode(Replay::Record(5, {{Move::Kind::Drop, 2, -1, 0}}));
    const std::string bad[] = {
        "",
        "zoodrop-replay 2\n" + good.substr(good.find('\n') + 1),                             // a later file version
        good.substr(0, good.find("board")) + "board 1 2 3\n",                                // too few positions
        good.substr(0, good.find("moves")) + "moves d9\n" + good.substr(good.find("score")), // no such column
    };
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Replay::Decode(text), std::invalid_argument);
    }
}

} // namespace
