// Cost of the save files: encoding and decoding the two largest shapes, and the three writes of
// one settled turn (board image, game record, undo count) on the file system of the game's data
// folder. Each turn's save is timed as the frame loop pays for it: written there with the sync
// that makes it survive a power cut (how the game saved before the write queue; without the sync
// for comparison), and handed to the write queue as the game does now; stored together (whole=1,
// as the game stores a turn: one folder renamed into place) or as three separate replacements
// (whole=0, as it did before, when a kill between them tore the turn). frame_wait_us is the time
// per turn the frame loop is held up by the disk: the whole write when written inline, the waits
// for the writer thread when queued (goal 0). Run: build/<preset>/bench_saves

#include "BenchScratch.h"
#include "platform/io/FileWriteQueue.h"
#include "state/NrbfRecords.h"
#include "state/SaveFiles.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

const NrbfRecords records;

NrbfRecords::BoardImage Board() {
    NrbfRecords::BoardImage board;
    board.reserve(35);
    for (int i = 0; i < 35; ++i) {
        const int col = i % 5;
        const int row = i / 5;
        board.emplace_back(
            ClsPlayModel::BeadCellData(i, i % 3 == 0 ? -1 : i, i % 9, col, row, 120.0F * static_cast<float>(col),
                                       -130.0F * static_cast<float>(row), i * 10.0, ClsPlayModel::CellState(i % 2)));
    }
    return board;
}

std::vector<GameRankInfo> Ranking() {
    std::vector<GameRankInfo> rows;
    rows.reserve(10);
    for (int i = 0; i < 10; ++i) {
        rows.emplace_back(100 - i, 10000.0 - i * 900, 12 - i, i == 0,
                          DateTime{638'712'864'000'000'000 + i, DateTimeKind::Local});
    }
    return rows;
}

GamePlayInfoS Game() { return {5120, 77, 12, 3, 4, 2, 4, 1, 0, std::vector<double>(23, 3.0)}; }

void EncodeBoard(benchmark::State& state) {
    const auto board = Board();
    for (auto _ : state) {
        benchmark::DoNotOptimize(records.EncodeBoard(board));
    }
}
void DecodeBoard(benchmark::State& state) {
    const auto bytes = records.EncodeBoard(Board());
    for (auto _ : state) {
        benchmark::DoNotOptimize(NrbfRecords::DecodeBoard(bytes));
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
void EncodeRanking(benchmark::State& state) {
    const auto rows = Ranking();
    for (auto _ : state) {
        benchmark::DoNotOptimize(records.EncodeRanking(rows));
    }
}
void DecodeRanking(benchmark::State& state) {
    const auto bytes = records.EncodeRanking(Ranking());
    for (auto _ : state) {
        benchmark::DoNotOptimize(NrbfRecords::DecodeRanking(bytes));
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

// The three files written after every settled turn; state.range(0) is 1 with fsync, 0 without;
// state.range(1) is 1 when they go through the write queue, 0 when written inline; state.range(2)
// is 1 when they are stored together (WriteTurn), 0 for three separate replacements.
void SettledTurnSave(benchmark::State& state) {
    const BenchScratch dir(BenchScratch::Place::DataFolderFileSystem);
    const bool queued = state.range(1) == 1;
    FileWriteQueue queue;
    queue.SetMode(queued ? FileWriteQueue::Mode::Background : FileWriteQueue::Mode::Inline);
    const SaveFiles direct(dir.Path(), state.range(0) == 1);
    const SaveFiles files =
        queued ? direct.Queued(queue, [&state](const std::string& message) { state.SkipWithError(message.c_str()); })
               : direct;
    const auto board = Board();
    const auto game = Game();
    const bool whole = state.range(2) == 1;
    std::chrono::nanoseconds inlineWrites{0};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (whole) {
            files.WriteTurn(board, game, 7);
        } else {
            files.WriteBoardImage(board);
            files.WriteGamePlayCurr(game);
            files.WriteUndoCount(7);
        }
        inlineWrites += std::chrono::steady_clock::now() - start;
        queue.DeliverFailures();
    }
    const auto waited = queued ? queue.WaitedTime() : inlineWrites;
    state.counters["frame_wait_us"] = benchmark::Counter(std::chrono::duration<double, std::micro>(waited).count(),
                                                         benchmark::Counter::kAvgIterations);
    queue.Flush();
}

} // namespace

BENCHMARK(EncodeBoard);
BENCHMARK(DecodeBoard);
BENCHMARK(EncodeRanking);
BENCHMARK(DecodeRanking);
BENCHMARK(SettledTurnSave)
    ->ArgNames({"sync", "queued", "whole"})
    ->Args({1, 0, 1})
    ->Args({1, 0, 0})
    ->Args({0, 0, 1})
    ->Args({1, 1, 1})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
