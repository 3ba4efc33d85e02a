// Cost of the board rules on the simulator's jumping clock: one settled turn (the drop, the
// turn's falls and merges, the upgrade when due), without the three save files of a turn and
// with them as the game writes them (synced, on the data folder's file system): inline on the
// frame loop, as before the write queue, and queued to the writer thread, as now. frame_wait_us
// is the time per turn the frame loop waits for the writer (goal 0; the scene loads between
// games, which flush, are not timed). Whole random games per second on one core come last.
// Run: build/<preset>/bench_board

#include "BenchScratch.h"
#include "SimBoard.h"
#include "SimRun.h"
#include "platform/engine/Random.h"
#include "platform/io/FileWriteQueue.h"
#include "state/ClsGameCom.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::int32_t RandomColumnWithRoom(ClsPlay& play) {
    std::vector<std::int32_t> columns;
    for (std::int32_t c = 0; c < play.Basecols; ++c) {
        if (play.FindEmptyBaseCellCol(c)) {
            columns.push_back(c);
        }
    }
    return columns[static_cast<std::size_t>(Random::Range(0, static_cast<int>(columns.size()) - 1))];
}

enum class Saves { None, Inline, Queued };

void SettledTurn(benchmark::State& state, Saves saves) {
    const BenchScratch scratch(saves == Saves::None ? BenchScratch::Place::Memory
                                                    : BenchScratch::Place::DataFolderFileSystem);
    ClsGameCom::SyncWrites = saves != Saves::None;
    FileWriteQueue& queue = FileWriteQueue::Game();
    queue.SetMode(saves == Saves::Queued ? FileWriteQueue::Mode::Background : FileWriteQueue::Mode::Inline);
    SimRun::PrepareGlobalState();
    Random::Seed(3);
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
        sim.TapColumn(RandomColumnWithRoom(sim.Play()));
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

void RandomGames(benchmark::State& state) {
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
BENCHMARK(RandomGames)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
