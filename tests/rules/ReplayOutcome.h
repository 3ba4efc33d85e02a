#pragma once
// What a replay of the determinism fixture gives, as one line: the score before the end, the
// draws made, the undos left, whether the game is over, the 35 levels and an FNV-1a digest of
// every event. The native tests and the browser build's check under node print the same line.

#include "rules/BoardRules.h"
#include "state/GameLog.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

struct ReplayOutcome {
    // FNV-1a over the events of every move: kind, piece, position, values, score.
    struct Digest {
        std::uint64_t hash = 14695981039346656037ULL;
        void Add(std::int64_t value) {
            for (int i = 0; i < 8; ++i) {
                hash ^= static_cast<std::uint64_t>(value >> (8 * i)) & 0xFFU;
                hash *= 1099511628211ULL;
            }
        }
        void Add(const BoardRules::Turn& turn) {
            Add(static_cast<std::int64_t>(turn.refused));
            for (const BoardRules::Event& e : turn.events) {
                Add(static_cast<std::int64_t>(e.kind));
                Add(e.piece);
                Add(e.position);
                Add(e.value);
                Add(e.value2);
                Add(static_cast<std::int64_t>(e.score));
            }
        }
    };

    // What a replay gives, in the fixture's line form.
    static std::string Of(std::uint64_t seed, const std::vector<GameLog::Move>& moves) {
        BoardRules rules;
        rules.StartNewGame(seed);
        Digest digest;
        double score = 0;
        for (const GameLog::Move& move : moves) {
            const BoardRules::Turn turn = rules.Apply(move);
            digest.Add(turn);
            score = rules.IsOver() ? score : rules.Record().Score_;
        }
        std::ostringstream out;
        out << "score " << static_cast<long long>(score) << " draws " << rules.Random().Draws() << " undos "
            << rules.UndoCount() << " over " << rules.IsOver() << " board";
        for (int i = 0; i < 35; ++i) {
            out << ' ' << rules.LevelAt(i % 5, i / 5);
        }
        out << " digest " << std::hex << digest.hash;
        return out.str();
    }
};
