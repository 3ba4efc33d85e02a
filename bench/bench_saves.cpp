// Cost of the save files: encoding and decoding the two largest shapes, and the three writes of
// one settled turn (board image, game record, undo count) with the sync that makes them survive
// a power cut, and without it for comparison. Run: build/<preset>/bench_saves

#include "state/NrbfRecords.h"
#include "state/SaveFiles.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const NrbfRecords records;

NrbfRecords::BoardImage Board() {
    NrbfRecords::BoardImage board;
    for (int i = 0; i < 35; ++i)
        board.emplace_back(ClsPlayModel::BeadCellData(i, i % 3 == 0 ? -1 : i, i % 9, i % 5, i / 5, 120.0F * (i % 5),
                                                      -130.0F * (i / 5), i * 10.0, ClsPlayModel::CellState(i % 2)));
    return board;
}

std::vector<ClsData::GameRankInfo> Ranking() {
    std::vector<ClsData::GameRankInfo> rows;
    for (int i = 0; i < 10; ++i)
        rows.emplace_back(100 - i, 10000.0 - i * 900, 12 - i, i == 0, DateTime{638'712'864'000'000'000 + i, DateTimeKind::Local});
    return rows;
}

ClsData::GamePlayInfoS Game() { return {5120, 77, 12, 3, 4, 2, 4, 1, 0, std::vector<double>(23, 3.0)}; }

void EncodeBoard(benchmark::State& state) {
    const auto board = Board();
    for (auto _ : state) benchmark::DoNotOptimize(records.EncodeBoard(board));
}
void DecodeBoard(benchmark::State& state) {
    const auto bytes = records.EncodeBoard(Board());
    for (auto _ : state) benchmark::DoNotOptimize(NrbfRecords::DecodeBoard(bytes));
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
void EncodeRanking(benchmark::State& state) {
    const auto rows = Ranking();
    for (auto _ : state) benchmark::DoNotOptimize(records.EncodeRanking(rows));
}
void DecodeRanking(benchmark::State& state) {
    const auto bytes = records.EncodeRanking(Ranking());
    for (auto _ : state) benchmark::DoNotOptimize(NrbfRecords::DecodeRanking(bytes));
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

// The three files written after every settled turn; state.range(0) is 1 with fsync, 0 without.
void SettledTurnSave(benchmark::State& state) {
    const char* base = std::getenv("ZOODROP_BENCH_DIR");
    const auto dir = std::filesystem::path(base != nullptr ? base : std::filesystem::temp_directory_path().string()) /
                     ("zoodrop-bench-" + std::to_string(state.range(0)));
    std::filesystem::create_directories(dir);
    const SaveFiles files(dir.string(), state.range(0) == 1);
    const auto board = Board();
    const auto game = Game();
    for (auto _ : state) {
        files.WriteBoardImage(board);
        files.WriteGamePlayCurr(game);
        files.WriteUndoCount(7);
    }
    std::filesystem::remove_all(dir);
}

} // namespace

BENCHMARK(EncodeBoard);
BENCHMARK(DecodeBoard);
BENCHMARK(EncodeRanking);
BENCHMARK(DecodeRanking);
BENCHMARK(SettledTurnSave)->ArgName("sync")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
