// Cost of the board rules, engine-driven and as the plain model, in one run.
//
// Engine-driven (the play scene's ClsPlay on the simulator's jumping clock, SimBoard): one
// settled turn without the three save files of a turn and with them as the game writes them
// (synced, on the data folder's file system): inline on the frame loop, as before the write
// queue, and queued to the writer thread, as now; frame_wait_us is the time per turn the frame
// loop waits for the writer (goal 0; the scene loads between games, which flush, are not timed);
// then whole random games.
//
// Model (BoardRules alone, no engine, no files), every move filling one reused turn as the
// simulator's and the verifier's loops do: one turn with its events and stored games, and whole
// random games: ModelGames with every event, ModelGamesWithStores with every event and the copy
// of the stored game at each Stored event (what the play screen gets, which writes the saves
// from them), ModelGamesNoEvents with only the refusals and the game over (the simulator's
// statistics need no more). SimPlayGames is `zoodrop-sim play` itself, with the totals and the
// ranking written at each game's end. Goal: model games/s with events at least 50 times
// EngineGames' on one core; the last lines of the output give each model figure's ratio in this
// run. Run: taskset -c N build/<preset>/bench_board

#include "BenchScratch.h"
#include "SimBoard.h"
#include "SimRun.h"
#include "platform/engine/Random.h"
#include "platform/io/FileWriteQueue.h"
#include "rules/BoardRules.h"
#include "rules/GameRandom.h"
#include "state/ClsGameCom.h"
#include "state/GameState.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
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
    GameState gameState;
    SimRun::PrepareState(gameState);
    GameRandom random(3);
    SimBoard sim(gameState, scratch.Path(), saves != Saves::None);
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
    GameState gameState;
    SimRun::PrepareState(gameState);
    GameRandom random(5);
    SimBoard sim(gameState, scratch.Path(), false);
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

void ModelGamesWith(benchmark::State& state, bool events, bool stores) {
    BoardRules rules;
    rules.SetCaptureStores(stores);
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

void ModelGames(benchmark::State& state) { ModelGamesWith(state, true, false); }
void ModelGamesWithStores(benchmark::State& state) { ModelGamesWith(state, true, true); }
void ModelGamesNoEvents(benchmark::State& state) { ModelGamesWith(state, false, false); }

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

// Shows the runs as the chosen output format does and keeps each benchmark's items per second
// (the median of repetitions when there are any) for the ratios against the goal.
class GoalReporter : public benchmark::BenchmarkReporter {
public:
    explicit GoalReporter(benchmark::BenchmarkReporter* display) : display_(display) {}
    bool ReportContext(const Context& context) override { return display_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto rate = run.counters.find("items_per_second");
            if (run.error_occurred || rate == run.counters.end()) {
                continue;
            }
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            if (aggregate && run.aggregate_name != "median") {
                continue;
            }
            Figure& figure = figures_[run.run_name.function_name];
            if (aggregate || !figure.median) {
                figure = {rate->second.value, aggregate};
            }
        }
        display_->ReportRuns(runs);
    }
    void Finalize() override { display_->Finalize(); }

    // Each model figure against the engine-driven one of this run, and the goal's verdict.
    void PrintGoal(std::ostream& out) const {
        const auto engineGames = figures_.find("EngineGames");
        const auto engineTurn = figures_.find("SettledTurnRules");
        if (engineGames != figures_.end()) {
            out << "\nModel games/s against EngineGames' " << Rate(engineGames->second.perSecond)
                << " in this run (goal: at least " << GoalRatio << "x with events):\n";
            for (const char* name : {"ModelGames", "ModelGamesWithStores", "ModelGamesNoEvents", "SimPlayGames"}) {
                const auto model = figures_.find(name);
                if (model == figures_.end()) {
                    continue;
                }
                const double ratio = model->second.perSecond / engineGames->second.perSecond;
                out << "  " << std::left << std::setw(22) << name << std::right << std::setw(9)
                    << Rate(model->second.perSecond) << std::setw(8) << std::fixed << std::setprecision(1) << ratio
                    << "x";
                if (std::string_view(name) != "ModelGamesNoEvents" && std::string_view(name) != "SimPlayGames") {
                    out << (ratio >= GoalRatio ? "  goal met" : "  below the goal");
                }
                out << "\n";
            }
        }
        const auto modelTurn = figures_.find("ModelTurn");
        if (engineTurn != figures_.end() && modelTurn != figures_.end()) {
            out << "One settled turn: the model's (events and stored games) " << Rate(modelTurn->second.perSecond)
                << " against the engine-driven " << Rate(engineTurn->second.perSecond) << ": " << std::fixed
                << std::setprecision(1) << modelTurn->second.perSecond / engineTurn->second.perSecond << "x\n";
        }
    }

private:
    static constexpr double GoalRatio = 50;
    struct Figure {
        double perSecond = 0;
        bool median = false;
    };
    // Three digits, as the benchmark's own figures read.
    static std::string Rate(double perSecond) {
        const bool millions = perSecond >= 1e6;
        const double shown = perSecond / (millions ? 1e6 : 1e3);
        std::ostringstream text;
        text << std::fixed
             << std::setprecision(shown >= 100  ? 0
                                  : shown >= 10 ? 1
                                                : 2)
             << shown << (millions ? "M/s" : "k/s");
        return text.str();
    }

    benchmark::BenchmarkReporter* display_;
    std::map<std::string, Figure> figures_;
};

} // namespace

BENCHMARK(SettledTurnRules)->Unit(benchmark::kMicrosecond);
BENCHMARK(SettledTurnWithSavesInline)->Unit(benchmark::kMicrosecond);
BENCHMARK(SettledTurnWithSavesQueued)->Unit(benchmark::kMicrosecond);
BENCHMARK(EngineGames)->Unit(benchmark::kMillisecond);
BENCHMARK(ModelTurn)->Unit(benchmark::kMicrosecond);
BENCHMARK(ModelGames)->Unit(benchmark::kMicrosecond);
BENCHMARK(ModelGamesWithStores)->Unit(benchmark::kMicrosecond);
BENCHMARK(ModelGamesNoEvents)->Unit(benchmark::kMicrosecond);
BENCHMARK(SimPlayGames)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    GoalReporter reporter(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintGoal(std::cout);
    benchmark::Shutdown();
    return 0;
}
