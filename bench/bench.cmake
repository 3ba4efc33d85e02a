# Benchmarks: not tests; run them by hand (see README).
find_package(benchmark REQUIRED)

# Save files: encode/decode of the board image and ranking, and one settled turn's save with and
# without fsync. ZOODROP_BENCH_DIR picks the folder the saves go to (default: the temp folder).
add_executable(bench_saves bench/bench_saves.cpp)
target_link_libraries(bench_saves PRIVATE zoodrop_saves benchmark::benchmark)
zoodrop_set_warnings(bench_saves)

# Board rules: one settled turn on the simulator's clock (with and without the turn's saves) and
# whole random games per second.
add_executable(bench_board bench/bench_board.cpp)
target_link_libraries(bench_board PRIVATE zoodrop_sim_core benchmark::benchmark)
zoodrop_set_warnings(bench_board)
