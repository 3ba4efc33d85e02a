# Benchmarks: not tests; run them by hand (see README).
find_package(benchmark REQUIRED)

# Save files: encode/decode of the board image and ranking, and one settled turn's save with and
# without fsync. ZOODROP_BENCH_DIR picks the folder the saves go to (default: the temp folder).
add_executable(bench_saves bench/bench_saves.cpp)
target_link_libraries(bench_saves PRIVATE zoodrop_saves benchmark::benchmark)
zoodrop_set_warnings(bench_saves)
