// Cost of the board rules on the simulator's jumping clock: one settled turn (the drop, the
// turn's falls and merges, the upgrade when due), with and without the three save files of a
// turn, and whole random games per second on one core. Run: build/<preset>/bench_board

#include "SimBoard.h"
#include "SimRun.h"
#include "platform/Random.h"
#include "state/ClsGameCom.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A scratch data directory for one benchmark, in memory where the system offers it.
class Scratch {
public:
    Scratch() {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        path_ = base / ("zoodrop-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(path_);
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

std::int32_t RandomColumnWithRoom(ClsPlay& play) {
    std::vector<std::int32_t> columns;
    for (std::int32_t c = 0; c < play.Basecols; ++c) {
        if (play.FindEmptyBaseCellCol(c)) {
            columns.push_back(c);
        }
    }
    return columns[static_cast<std::size_t>(Random::Range(0, static_cast<int>(columns.size()) - 1))];
}

void SettledTurn(benchmark::State& state, bool storeGames) {
    Scratch scratch;
    ClsGameCom::SyncWrites = false;
    SimRun::PrepareGlobalState();
    Random::Seed(3);
    SimBoard sim(scratch.Path(), storeGames);
    sim.LoadScene();
    for (auto _ : state) {
        if (sim.Play().PlayState_ == ClsPlay::PlayState::IsEnd) {
            state.PauseTiming();
            sim.LoadScene();
            state.ResumeTiming();
        }
        sim.TapColumn(RandomColumnWithRoom(sim.Play()));
    }
    state.SetItemsProcessed(state.iterations());
}

void SettledTurnRules(benchmark::State& state) { SettledTurn(state, false); }
void SettledTurnWithSaves(benchmark::State& state) { SettledTurn(state, true); }

void RandomGames(benchmark::State& state) {
    Scratch scratch;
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
BENCHMARK(SettledTurnWithSaves)->Unit(benchmark::kMicrosecond);
BENCHMARK(RandomGames)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
