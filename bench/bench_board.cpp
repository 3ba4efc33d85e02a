// Cost of the board rules, engine-driven and as the plain model, in one run.
//
// Engine-driven (the play scene's ClsPlay on the simulator's jumping clock, SimBoard): one
// settled turn without the three save files of a turn and with them as the game writes them
// (synced, on the data folder's file system): inline on the frame loop, as before the write
// queue, and queued to the writer thread, as now; frame_wait_us is the time per turn the frame
// loop waits for the writer (goal 0; the scene loads between games, which flush, are not timed);
// then whole random games.
//
// Model (BoardRules alone, no engine, no files): one turn with its events, and whole random
// games; ModelGamesNoEvents keeps only the turn's refusals and stored games (the simulator's
// statistics need no more). SimPlayGames is `zoodrop-sim play` itself, with the totals and the
// ranking written at each game's end. Goal: model games/s at least 50 times EngineGames'.
// Run: build/<preset>/bench_board

#include "BenchScratch.h"
#include "SimBoard.h"
#include "SimRun.h"
#include "platform/engine/Random.h"
#include "platform/io/FileWriteQueue.h"
#include "rules/BoardRules.h"
#include "rules/GameRandom.h"
#include "state/ClsGameCom.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

namespace {

template <class HasRoom> std::int32_t RandomColumnWithRoom(GameRandom& random, HasRoom hasRoom) {
    std::int32_t columns[BoardRules::Columns];
    std::int32_t count = 0;
    for (std::int32_t c = 0; c < BoardRules::Columns; ++c) {
        if (hasRoom(c)) {
            columns[count++] = c;
        }
    }
    return count == 0 ? 0 : columns[random.Range(0, count - 1)];
}

std::int32_t EngineColumn(GameRandom& random, ClsPlay& play) {
    return RandomColumnWithRoom(random, [&play](std::int32_t c) { return play.Rules.ColumnHasRoom(c); });
}

std::int32_t ModelColumn(GameRandom& random, const BoardRules& rules) {
    return RandomColumnWithRoom(random, [&rules](std::int32_t c) { return rules.ColumnHasRoom(c); });
}

enum class Saves { None, Inline, Queued };

void SettledTurn(benchmark::State& state, Saves saves) {
    const BenchScratch scratch(saves == Saves::None ? BenchScratch::Place::Memory
                                                    : BenchScratch::Place::DataFolderFileSystem);
    ClsGameCom::SyncWrites = saves != Saves::None;
    FileWriteQueue& queue = FileWriteQueue::Game();
    queue.SetMode(saves == Saves::Queued ? FileWriteQueue::Mode::Background : FileWriteQueue::Mode::Inline);
    SimRun::PrepareGlobalState();
    GameRandom random(3);
    SimBoard sim(scratch.Path(), saves != Saves::None);
    sim.LoadScene();
    std::chrono::nanoseconds waited = -queue.WaitedTime();
    for (auto _ : state) {
        if (sim.Play().PlayState_ == ClsPlay::PlayState::IsEnd) {
            state.PauseTiming();
            const auto before = queue.WaitedTime();
            sim.LoadScene();
            waited -= queue.WaitedTime() - before;
            state.ResumeTiming();
        }
        sim.TapColumn(EngineColumn(random, sim.Play()));
    }
    waited += queue.WaitedTime();
    state.SetItemsProcessed(state.iterations());
    if (saves == Saves::Queued) {
        state.counters["frame_wait_us"] = benchmark::Counter(std::chrono::duration<double, std::micro>(waited).count(),
                                                             benchmark::Counter::kAvgIterations);
    }
    queue.SetMode(FileWriteQueue::Mode::Inline);
}

void SettledTurnRules(benchmark::State& state) { SettledTurn(state, Saves::None); }
void SettledTurnWithSavesInline(benchmark::State& state) { SettledTurn(state, Saves::Inline); }
void SettledTurnWithSavesQueued(benchmark::State& state) { SettledTurn(state, Saves::Queued); }

// Whole random games on the engine-driven board, the scene loaded anew for each game as the
// game does after game over (with the totals and the ranking written at each end).
void EngineGames(benchmark::State& state) {
    const BenchScratch scratch(BenchScratch::Place::Memory);
    ClsGameCom::SyncWrites = false;
    SimRun::PrepareGlobalState();
    GameRandom random(5);
    SimBoard sim(scratch.Path(), false);
    for (auto _ : state) {
        sim.LoadScene();
        while (sim.Play().PlayState_ != ClsPlay::PlayState::IsEnd) {
            sim.TapColumn(EngineColumn(random, sim.Play()));
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = games");
}

void ModelTurn(benchmark::State& state) {
    BoardRules rules;
    BoardRules::Turn turn;
    GameRandom random(3);
    std::uint64_t game = 0;
    rules.StartNewGame(game);
    for (auto _ : state) {
        if (rules.IsOver()) {
            rules.StartNewGame(++game);
        }
        rules.Drop(ModelColumn(random, rules), turn);
        benchmark::DoNotOptimize(turn);
    }
    state.SetItemsProcessed(state.iterations());
}

void ModelGamesWith(benchmark::State& state, bool events) {
    BoardRules rules;
    rules.SetCaptureStores(false);
    rules.SetRecordEvents(events);
    BoardRules::Turn turn;
    GameRandom random(5);
    std::uint64_t game = 0;
    std::uint64_t drops = 0;
    for (auto _ : state) {
        rules.StartNewGame(++game);
        while (!rules.IsOver()) {
            rules.Drop(ModelColumn(random, rules), turn);
            benchmark::DoNotOptimize(turn);
            ++drops;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["drops_per_game"] =
        benchmark::Counter(static_cast<double>(drops), benchmark::Counter::kAvgIterations);
    state.SetLabel("items = games");
}

void ModelGames(benchmark::State& state) { ModelGamesWith(state, true); }
void ModelGamesNoEvents(benchmark::State& state) { ModelGamesWith(state, false); }

void SimPlayGames(benchmark::State& state) {
    const BenchScratch scratch(BenchScratch::Place::Memory);
    ClsGameCom::SyncWrites = false;
    PlayOptions options;
    options.games = 100;
    options.seed = 5;
    std::ostringstream out;
    for (auto _ : state) {
        out.str({});
        SimRun::Play(scratch.Path(), options, out);
    }
    state.SetItemsProcessed(state.iterations() * options.games);
    state.SetLabel("items = games");
}

} // namespace

BENCHMARK(SettledTurnRules)->Unit(benchmark::kMicrosecond);
BENCHMARK(SettledTurnWithSavesInline)->Unit(benchmark::kMicrosecond);
BENCHMARK(SettledTurnWithSavesQueued)->Unit(benchmark::kMicrosecond);
BENCHMARK(EngineGames)->Unit(benchmark::kMillisecond);
BENCHMARK(ModelTurn)->Unit(benchmark::kMicrosecond);
BENCHMARK(ModelGames)->Unit(benchmark::kMicrosecond);
BENCHMARK(ModelGamesNoEvents)->Unit(benchmark::kMicrosecond);
BENCHMARK(SimPlayGames)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
