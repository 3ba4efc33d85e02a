# Benchmarks: not tests; run them by hand (see README).
find_package(benchmark REQUIRED)

# Save files: encode/decode of the board image and ranking, and one settled turn's save, inline
# with and without fsync and through the write queue, with the frame loop's wait per turn.
# ZOODROP_BENCH_DIR picks the folder the saves go to (default: the data folder's file system).
add_executable(bench_saves bench/bench_saves.cpp)
target_link_libraries(bench_saves PRIVATE zoodrop_state benchmark::benchmark)
target_include_directories(bench_saves PRIVATE ${CMAKE_SOURCE_DIR}/bench)
zoodrop_set_warnings(bench_saves)

# Start-up: process start to the first presented frame offscreen against a minimal SDL
# program with the same renderer, and peak memory offscreen. Run build/<preset>/bench_startup.
add_executable(bench_startup_minimal bench/bench_startup_minimal.cpp)
target_link_libraries(bench_startup_minimal PRIVATE PkgConfig::SDL2)
zoodrop_set_warnings(bench_startup_minimal)
add_executable(bench_startup bench/bench_startup.cpp)
target_compile_definitions(bench_startup PRIVATE
  ZOODROP_GAME_BINARY="$<TARGET_FILE:zoodrop>"
  ZOODROP_MINIMAL_BINARY="$<TARGET_FILE:bench_startup_minimal>")
add_dependencies(bench_startup zoodrop bench_startup_minimal)
zoodrop_set_warnings(bench_startup)

# Board rules: one settled turn on the simulator's clock (without the turn's saves, and with them
# synced on the data folder's file system, inline and queued) and whole random games per second.
add_executable(bench_board bench/bench_board.cpp)
target_link_libraries(bench_board PRIVATE zoodrop_sim_core benchmark::benchmark)
target_include_directories(bench_board PRIVATE ${CMAKE_SOURCE_DIR}/bench)
zoodrop_set_warnings(bench_board)
