#pragma once
// The ninth file of a game in progress, beside the board image, the game record and the undo
// count: the game's random seed, how many numbers it has drawn, its score when last stored and
// its moves in order. A continued game resumes its draws from it; without it (or when it
// belongs to another state of the game) the game goes on with a fresh seed. A short text,
// documented in docs/GAME-LOG.md:
//
//   zoodrop-game 1
//   seed 1234567
//   draws 42
//   score 120
//   moves d2 d0 i2:17 i4:12:13 i1 u d4
//
// Decode throws std::invalid_argument for anything else.

#include <cstdint>
#include <string>
#include <vector>

struct GameLog {
    // One move: a drop on a column, an item (1 next-animal change, 2 up, 3 down, 4 exchange)
    // on a position (and its neighbour), or an undo.
    struct Move {
        enum class Kind { Drop, Item, Undo } kind = Kind::Drop;
        std::int32_t at = 0;    // the column of a drop, the position of an item (-1 none)
        std::int32_t with = -1; // the exchange's second position
        std::int32_t item = 0;  // 1..4 for an item
        friend bool operator==(const Move&, const Move&) = default;
    };

    static constexpr int Version = 1;

    std::uint64_t seed = 0;
    std::uint64_t draws = 0;
    double score = 0;
    std::vector<Move> moves;
    friend bool operator==(const GameLog&, const GameLog&) = default;

    static std::string Encode(const GameLog& log);
    static GameLog Decode(const std::string& text);
    // "d2", "i2:17", "i4:12:13", "u"; throws std::invalid_argument for a bad word.
    static std::string EncodeMove(const Move& move);
    static Move DecodeMove(const std::string& word);
};
