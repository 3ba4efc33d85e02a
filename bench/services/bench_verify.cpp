// Server time to verify one reported score: RulesVerifier::Check decodes the replay file, plays
// its moves on the rules model from its seed and compares the score and board, as the score route
// does before a score counts. Goal: at most 1 ms per average game.
//
// Games: 64 whole games per policy made before timing: random drops (short games) and greedy
// drops (each drop the column that scores most at once: longer games, closer to a player's).
// Counters: moves and replay bytes per game. A replay at the route's size bound (96 KiB of
// base64, some 24,000 moves) costs in proportion to its moves.
// Run: build/<preset>/bench_verify

#include "api/RulesVerifier.h"
#include "rules/BoardRules.h"
#include "rules/GameRandom.h"
#include "rules/Replay.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using Move = GameLog::Move;

struct ReportedGame {
    std::int64_t score = 0;
    std::string replay;
    std::size_t moves = 0;
};

std::int32_t RandomColumn(GameRandom& random, const BoardRules& rules) {
    std::vector<std::int32_t> open;
    for (std::int32_t c = 0; c < BoardRules::Columns; ++c) {
        if (rules.ColumnHasRoom(c)) {
            open.push_back(c);
        }
    }
    return open.empty() ? 0
                        : open[static_cast<std::size_t>(random.Range(0, static_cast<std::int32_t>(open.size()) - 1))];
}

std::int32_t GreedyColumn(GameRandom& random, const BoardRules& rules) {
    std::int32_t best = RandomColumn(random, rules);
    double bestScore = -1;
    for (std::int32_t c = 0; c < BoardRules::Columns; ++c) {
        if (!rules.ColumnHasRoom(c)) {
            continue;
        }
        BoardRules trial = rules;
        trial.SetRecordEvents(false);
        trial.Apply({Move::Kind::Drop, c, -1, 0});
        if (trial.Record().Score_ > bestScore) {
            bestScore = trial.Record().Score_;
            best = c;
        }
    }
    return best;
}

template <class Policy> std::vector<ReportedGame> Games(Policy policy) {
    std::vector<ReportedGame> games;
    GameRandom random(11);
    for (std::uint64_t seed = 1; seed <= 64; ++seed) {
        BoardRules rules;
        rules.SetRecordEvents(false);
        rules.StartNewGame(seed);
        std::vector<Move> moves;
        while (!rules.IsOver() && moves.size() < 20'000) {
            moves.push_back({Move::Kind::Drop, policy(random, rules), -1, 0});
            rules.Apply(moves.back());
        }
        const Replay replay = Replay::Record(seed, moves);
        games.push_back({static_cast<std::int64_t>(replay.score), Replay::Encode(replay), moves.size()});
    }
    return games;
}

void Verify(benchmark::State& state, const std::vector<ReportedGame>& games) {
    const RulesVerifier verifier;
    std::size_t next = 0;
    double moves = 0;
    double bytes = 0;
    for (auto _ : state) {
        const ReportedGame& game = games[next];
        next = (next + 1) % games.size();
        const ScoreVerifier::Verdict verdict = verifier.Check(game.score, game.replay);
        if (!verdict.follows) {
            state.SkipWithError(verdict.reason.c_str());
            return;
        }
        moves += static_cast<double>(game.moves);
        bytes += static_cast<double>(game.replay.size());
    }
    state.counters["moves_per_game"] = benchmark::Counter(moves, benchmark::Counter::kAvgIterations);
    state.counters["replay_bytes"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = games");
}

void VerifyRandomGames(benchmark::State& state) {
    static const std::vector<ReportedGame> games = Games(RandomColumn);
    Verify(state, games);
}

void VerifyGreedyGames(benchmark::State& state) {
    static const std::vector<ReportedGame> games = Games(GreedyColumn);
    Verify(state, games);
}

} // namespace

BENCHMARK(VerifyRandomGames)->Unit(benchmark::kMicrosecond);
BENCHMARK(VerifyGreedyGames)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
